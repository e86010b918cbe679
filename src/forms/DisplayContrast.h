#pragma once

#include <QColor>
#include <QObject>

class QLineEdit;

namespace vurmalo {

// Keeps the text of a display (a disabled, read-only text box) readable. The toolkit draws
// disabled text faintly (light grey on light grey in its default palette, 1.6 : 1); a display's
// disabled text colour is moved towards black or white, as little as needed, until it stands out
// from the box's disabled background by at least minimumContrast, the WCAG AA ratio for text.
// The box stays disabled and keeps its background; every palette change, of the box, its window
// or the application, chooses the colour again.
class DisplayContrast final : public QObject {
public:
    static constexpr double minimumContrast = 4.5;

    // Watches the box for the rest of its life.
    static void keepReadable(QLineEdit& box);

    // The WCAG contrast ratio of two colours, from 1 (equal luminance) to 21 (black on white).
    [[nodiscard]] static double contrast(const QColor& first, const QColor& second);
    // The text colour itself when it reaches minimumContrast on the background, otherwise the
    // nearest colour on its way to black or white (whichever stands out more) that does.
    [[nodiscard]] static QColor readableOn(const QColor& background, const QColor& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DisplayContrast(QLineEdit& box);
    void update();

    QLineEdit& box_;
    bool updating_ = false;
};

}  // namespace vurmalo
