// The fairer yardstick of the window benchmarks: a plain Qt Widgets program with a window of the
// main window's size holding the same 24 controls at the same places with the same captions and
// the same list, all in Qt's default face, palette and style. What the game costs beyond it is
// the cost of its own choices: its face, colours, readable displays and its game.

#include "catalogue/Categories.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <array>

namespace {

constexpr int windowWidth = 495;
constexpr int windowHeight = 435;

enum class Kind { Picture, Label, Display, Edit, Combo, Button, Shape };

struct Row {
    Kind kind;
    QRect rect;
    const char16_t* text;
};

// The main window's controls, top to bottom, in pixels.
const std::array<Row, 24> rows{{
    {Kind::Picture, {8, 8, 225, 201}, u""},
    {Kind::Label, {248, 8, 185, 17}, u"Ezeket  a betüket már próbáltad"},
    {Kind::Display, {248, 32, 201, 25}, u""},
    {Kind::Label, {248, 72, 169, 17}, u"Összesen elért pontszám:"},
    {Kind::Display, {440, 72, 41, 21}, u""},
    {Kind::Label, {248, 104, 185, 17}, u"Aktuálisan elérhető pontszám:"},
    {Kind::Display, {440, 104, 41, 21}, u""},
    {Kind::Button, {264, 136, 89, 25}, u"&Információ"},
    {Kind::Button, {376, 152, 89, 33}, u"&Kilépés"},
    {Kind::Button, {264, 176, 89, 25}, u"&Top Lista"},
    {Kind::Shape, {48, 216, 401, 41}, u""},
    {Kind::Label, {56, 232, 97, 17}, u"Műfaj választó:"},
    {Kind::Combo, {160, 224, 177, 22}, u"Minden"},
    {Kind::Button, {352, 224, 89, 25}, u"Mehet!"},
    {Kind::Shape, {8, 264, 481, 73}, u""},
    {Kind::Label, {16, 280, 257, 17}, u"A megfejtendő feladvány és annak műfaja"},
    {Kind::Edit, {304, 272, 177, 25}, u""},
    {Kind::Display, {16, 304, 465, 25}, u""},
    {Kind::Label, {8, 352, 153, 17}, u"A teljes megfejtés"},
    {Kind::Edit, {8, 368, 369, 25}, u""},
    {Kind::Button, {392, 368, 97, 25}, u"Megfejtem !!!"},
    {Kind::Label, {16, 400, 153, 17}, u"Egy betü kipróbálása"},
    {Kind::Edit, {184, 400, 25, 25}, u""},
    {Kind::Button, {224, 400, 153, 25}, u"Kipróbálom (ENTER)"},
}};

QWidget* create(const Row& row, QWidget& window) {
    const QString text = QString::fromUtf16(row.text);
    switch (row.kind) {
        case Kind::Picture: {
            auto* picture = new QFrame(&window);
            picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            return picture;
        }
        case Kind::Label:
            return new QLabel(text, &window);
        case Kind::Display: {
            auto* display = new QLineEdit(text, &window);
            display->setReadOnly(true);
            display->setEnabled(false);
            return display;
        }
        case Kind::Edit:
            return new QLineEdit(text, &window);
        case Kind::Combo: {
            auto* combo = new QComboBox(&window);
            combo->setEditable(true);
            QStringList names;
            for (const vurmalo::Category& category : vurmalo::categories) {
                names.append(category.name.toString());
            }
            names.sort(Qt::CaseSensitive);
            combo->addItems(names);
            combo->setCurrentText(text);
            return combo;
        }
        case Kind::Button:
            return new QPushButton(text, &window);
        case Kind::Shape: {
            auto* shape = new QFrame(&window);
            shape->setFrameStyle(QFrame::Box | QFrame::Plain);
            return shape;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Controls window"));
    window.setFixedSize(windowWidth, windowHeight);
    for (const Row& row : rows) {
        create(row, window)->setGeometry(row.rect);
    }
    window.show();
    return QApplication::exec();
}
