#include "forms/ControlTable.h"
#include "forms/Face.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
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

    // Whatever font the application has, the controls come out in the window's face (or the game's
    // face at a row's own size), and the application keeps its font, which message boxes use.
    void controlsTakeTheWindowsFaceAndLeaveTheApplicationsFont() {
        const QFont desktop = QApplication::font();
        QWidget window;
        window.setFont(garamond(standardPointSize));
        std::array<QWidget*, rows.size()> controls{};
        createControls(window, rows, controls);

        QCOMPARE(QApplication::font(), desktop);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QFont expected =
                rows[i].pointSize > 0 ? garamond(rows[i].pointSize) : window.font();
            const QFontInfo face(controls[i]->font());
            const QString name = fromView(rows[i].name);
            QVERIFY2(face.family() == QFontInfo(expected).family(), qPrintable(name));
            QVERIFY2(face.pointSizeF() == expected.pointSizeF(), qPrintable(name));
            QVERIFY2(controls[i]->font().bold(), qPrintable(name));
        }
    }
};

QTEST_MAIN(GameFaceTest)
#include "GameFaceTest.moc"
