#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <vector>

namespace vurmalo {

// The picture area pboxRajz: a yellow drawing inside a thin sunken frame that keeps what the
// gallows stages drew in an off-screen image, so the drawing survives being covered.
class GallowsPicture : public QFrame {
    Q_OBJECT

public:
    explicit GallowsPicture(QWidget* parent = nullptr);

    // Draws the primitives of stage 1 to 8 on top of what the picture already shows.
    void Hibarajz(int stage);
    // Clears the whole picture to its background colour.
    void Rajztorles();

    // What a screen reader says of the picture with the given number of stages drawn.
    [[nodiscard]] static QString describe(int drawnStages);

    // The drawing inside the frame, at the screen's device pixel ratio.
    [[nodiscard]] QImage image() const;

    [[nodiscard]] static QColor backgroundColour() { return {255, 255, 0}; }
    [[nodiscard]] static QColor penColour() { return Qt::black; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Makes the off-screen image match the area's size and device pixel ratio; a new image is
    // drawn again from the stages drawn so far.
    void ensureImage() const;
    void drawStage(QPixmap& target, int stage) const;
    // Puts the number of stages drawn into the description that screen readers read.
    void updateDescription();

    mutable QPixmap image_;
    std::vector<int> drawnStages_;
};

}  // namespace vurmalo
