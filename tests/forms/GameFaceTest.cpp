#include "forms/ControlTable.h"
#include "forms/Face.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QTest>
#include <QWidget>

#include <array>

using namespace vurmalo;

namespace {

// One control of each kind that shows a text, and one with a size of its own.
constexpr std::array<ControlRow, 6> rows{{
    {.name = u"label", .kind = Kind::Label, .rect = {0, 0, 3000, 255}, .text = u"Összesen:"},
    {.name = u"display", .kind = Kind::Display, .rect = {0, 300, 3000, 375}, .text = u"15"},
    {.name = u"edit", .kind = Kind::Edit, .rect = {0, 700, 3000, 375}, .text = u"Kőműves"},
    {.name = u"list", .kind = Kind::Combo, .rect = {0, 1100, 3000, 330}, .text = u"Minden"},
    {.name = u"button", .kind = Kind::Button, .rect = {0, 1500, 3000, 375}, .text = u"Mehet!"},
    {.name = u"large",
     .kind = Kind::Display,
     .rect = {0, 1900, 3000, 375},
     .text = u"75",
     .pointSize = largePointSize},
}};

// Counts the events of a type that any object of the application receives while it lives.
class EventCounter final : public QObject {
public:
    explicit EventCounter(QEvent::Type type) : type_(type) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    [[nodiscard]] int count() const { return count_; }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == type_) {
            ++count_;
        }
        return false;
    }

private:
    QEvent::Type type_;
    int count_ = 0;
};

}  // namespace

// The face the windows' texts are set in, and the controls that a window makes in it.
class GameFaceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installGameFace(); }

    void fontNamesTheFaceItGets_data() {
        QTest::addColumn<double>("pointSize");
        QTest::newRow("standard") << standardPointSize;
        QTest::newRow("large") << largePointSize;
    }

    // The font is found under the family it asks for, with no substitution in between, bold and
    // at its size, and its face draws every accented letter of Hungarian itself.
    void fontNamesTheFaceItGets() {
        QFETCH(double, pointSize);
        const QFont font = garamond(pointSize);
        const QFontInfo face(font);
        QCOMPARE(face.family(), font.family());
        QCOMPARE(face.pointSizeF(), pointSize);
        QVERIFY(font.bold());
        if (!QFontDatabase::families().contains(QStringLiteral("Garamond"))) {
            QCOMPARE(font.family(), QStringLiteral("Vurmalo Garamond"));
        }
        const QRawFont raw = QRawFont::fromFont(font);
        for (const QChar letter : QStringView(u"ÁÉÍÓÖŐÚÜŰáéíóöőúüű")) {
            QVERIFY2(raw.supportsCharacter(letter), qPrintable(QString(letter)));
        }
    }

    // Whatever fonts the application has, the controls come out in the window's face (or the
    // game's face at a row's own size), also where their font is used outside them, as on a
    // picture; and making them leaves the application's fonts alone: its own, which message boxes
    // use and which a desktop changes when its settings change, and the fonts a desktop gives
    // kinds of widgets, such as menus.
    void controlsTakeTheWindowsFaceAndLeaveTheApplicationsFonts() {
        QFont menuFont = QApplication::font();
        menuFont.setPointSizeF(menuFont.pointSizeF() + 3);
        QApplication::setFont(menuFont, "QMenu");
        const QFont desktop = QApplication::font();
        // Setting the application font marks it as the program's own choice, which the desktop no
        // longer changes, even when the font set is the one it had; Qt tells of every setting.
        const EventCounter applicationFontSettings(QEvent::ApplicationFontChange);
        QWidget window;
        window.setFont(garamond(standardPointSize));
        std::array<QWidget*, rows.size()> controls{};
        createControls(window, rows, controls);

        QCOMPARE(applicationFontSettings.count(), 0);
        QCOMPARE(QApplication::font(), desktop);
        QCOMPARE(QApplication::font("QMenu"), menuFont);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QFont expected =
                rows[i].pointSize > 0 ? garamond(rows[i].pointSize) : window.font();
            const QFontInfo face(controls[i]->font());
            const QString name = fromView(rows[i].name);
            QVERIFY2(face.family() == QFontInfo(expected).family(), qPrintable(name));
            QVERIFY2(face.pointSizeF() == expected.pointSizeF(), qPrintable(name));
            QVERIFY2(controls[i]->font().bold(), qPrintable(name));
            // A painter takes from its picture's font whatever the font given it does not set;
            // a control's font that names nothing as set comes out in the application's face.
            QPixmap picture(1, 1);
            QPainter painter(&picture);
            painter.setFont(controls[i]->font());
            QVERIFY2(painter.fontInfo().family() == face.family(),
                     qPrintable(name + QStringLiteral(": ") + painter.fontInfo().family()));
            QVERIFY2(painter.fontInfo().bold(), qPrintable(name));
        }
    }
};

QTEST_MAIN(GameFaceTest)
#include "GameFaceTest.moc"
