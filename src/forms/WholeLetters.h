#pragma once

#include <QObject>

class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QWidget;

namespace vurmalo {

// Keeps every letter of a control's text whole, accents and descenders included. The toolkit lays
// a text out in a line as high as the face's ascent and descent, but the accents of capitals (Á,
// Ő, Ű) reach above the ascent of many faces, Garamond's among them, and where the control's
// edge or its clip runs at the line's top they are cut off. Each control is given the room its
// ink needs within its own rectangle, again whenever its font, its size or its style changes.
class WholeLetters final : public QObject {
public:
    // How many pixels the ink of the face's letters reaches beyond its ascent and its descent.
    struct Overhang {
        int above = 0;
        int below = 0;
    };
    [[nodiscard]] static Overhang overhang(const QFont& font);

    // A label: margins above and below the lines it lays its text out in.
    static void keep(QLabel& label);
    // A text box: its line lowered within the box as far as the accents need, where the box
    // would put them above its text area.
    static void keep(QLineEdit& box);
    // A list: its text field as a text box, and the rows of its open list with room for the
    // accents above their line.
    static void keep(QComboBox& list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WholeLetters(QWidget& control);
    void update();

    QWidget& control_;
};

}  // namespace vurmalo
