// The yardstick of the window benchmarks: a bare Qt Widgets program with one window of the main
// window's size, 495 x 435 pixels, holding a few labels and line edits and nothing else.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <array>

namespace {

constexpr int windowWidth = 495;
constexpr int windowHeight = 435;

struct Row {
    const char* caption;
    int top;
};

constexpr std::array<Row, 4> rows{{
    {"Name:", 20},
    {"Score:", 60},
    {"Category:", 100},
    {"Letter:", 140},
}};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(windowWidth, windowHeight);
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.caption), &window);
        label->setGeometry(20, row.top, 120, 25);
        auto* edit = new QLineEdit(&window);
        edit->setGeometry(150, row.top, 200, 25);
    }
    window.show();
    return QApplication::exec();
}
