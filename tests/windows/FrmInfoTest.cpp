/*
 * Checks the information window FrmInfo under Qt Test, once the game face has been installed in
 * initTestCase. A data-driven test compares each fixed label's text, geometry, wrapping, alignment
 * and bold 9.75-point font with the standard Garamond font. Other tests check the window's fixed
 * size, title, icon and title-bar buttons, and that Esc, Return and Enter neither click the close
 * button nor hide the window. They also check that the close button deletes a window marked
 * WA_DeleteOnClose, and that the window shows up centred again after it was moved and closed. Each
 * test builds its own window, so nothing passes between tests except the installed face.
 */
#include "forms/Face.h"
#include "windows/FrmInfo.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using vurmalo::FrmInfo;

// The information window: its texts and layout, its button, and keys that must do nothing.
class FrmInfoTest : public QObject {
    Q_OBJECT

private:
    // Whether the window stands in the middle of the screen, to the pixel.
    [[nodiscard]] static bool isCentred(const QWidget& window) {
        // Compares the centre of the outer frame, title bar included, with the centre of the
        // screen's available area; e.g. a frame centred at (961, 540) on an area centred at (960,
        // 540) gives the offset (1, 0).
        const QPoint offset =
            window.frameGeometry().center() - window.screen()->availableGeometry().center();
        // manhattanLength adds the absolute x and y offsets, so one pixel of rounding on one axis
        // still counts as centred, while one pixel on both axes (sum 2) does not.
        return offset.manhattanLength() <= 1;
    }

private slots:
    // Qt Test runs this once before all test functions, so every window built below uses the
    // installed face.
    void initTestCase() { vurmalo::installGameFace(); }

    // One row per fixed label: the object name findChild looks for, the geometry in parent
    // coordinates, and the exact text.
    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");

        QTest::newRow("Label3") << "Label3" << QRect(8, 8, 153, 17)
                                << QStringLiteral("Játékleírás");
        QTest::newRow("Label8")
            << "Label8" << QRect(8, 40, 377, 57)
            << QStringLiteral(
                   "Egy feladványkor elérhető maximális pontszám 10 pont. Minden rontott "
                   "betü vagy megfejtés után az elérhető pontszám egyel csökken. Egy "
                   "feladvány alkalmával 8 hibát lehet véteni. Sikertelen megfejtés "
                   "esetén 3 pont levonódik a végeredményből.");
        QTest::newRow("Label6") << "Label6" << QRect(8, 104, 385, 17)
                                << QStringLiteral(
                                       "!!! A feladványokban ékezetes betük is használhatók !!!");
        QTest::newRow("Label5") << "Label5" << QRect(272, 184, 97, 17)
                                << QStringLiteral("Jó szórakozást !!!");
        QTest::newRow("Label1") << "Label1" << QRect(8, 216, 185, 17)
                                << QStringLiteral("A programot készítette:");
    }

    // Runs once per row of labels_data; QFETCH copies the row's columns into locals of the named
    // types.
    void labels() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);

        FrmInfo window;
        const auto* label = window.findChild<QLabel*>(name);
        // Stops the row if the label is missing, before the pointer is dereferenced below.
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->geometry(), geometry);
        QVERIFY(label->wordWrap());
        // Masks off the vertical flags so that only the horizontal alignment is compared.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // Both sides go through QFontInfo, so the families actually matched on this system are
        // compared, not the requested names.
        QCOMPARE(QFontInfo(label->font()).family(),
                 QFontInfo(vurmalo::garamond(vurmalo::standardPointSize)).family());
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pointSizeF(), 9.75);
    }

    // Checks the two labels whose texts belong to this program only by geometry and non-empty
    // text, then checks that every label's text fits when a complete Garamond face is present.
    void ownTextsAndTheFitOfEveryText() {
        FrmInfo window;
        // The lines about the program and its makers are this program's own.
        const QList<std::pair<QString, QRect>> ownLabels{{"Label4", QRect(8, 136, 377, 33)},
                                                         {"Label2", QRect(8, 240, 185, 17)}};
        for (const auto& [name, geometry] : ownLabels) {
            const auto* label = window.findChild<QLabel*>(name);
            QVERIFY(label != nullptr);
            QVERIFY(!label->text().isEmpty());
            QCOMPARE(label->geometry(), geometry);
            QVERIFY(label->wordWrap());
        }

        // The fit is measured only where one Garamond face draws every letter of the texts; where
        // accented letters come from a fallback font the widths say nothing about the program.
        const QFont& font = window.findChild<QLabel*>(QStringLiteral("Label8"))->font();
        const QString family = QFontInfo(font).family();
        // The raw font is the face that QFont resolved to, so its glyph coverage shows whether the
        // accented letters come from the face itself.
        const QRawFont face = QRawFont::fromFont(font);
        const QString letters = QStringLiteral("áéíóöőúüűÁÉÍÓÖŐÚÜŰ");
        // Runs over the 18 accented letters; a single missing glyph makes complete false.
        const bool complete = std::all_of(letters.begin(), letters.end(), [&](QChar letter) {
            return face.supportsCharacter(letter);
        });
        // QSKIP ends the test as skipped, not failed, and puts the family found into the message.
        if (!family.contains(QStringLiteral("Garamond")) || !complete) {
            QSKIP(qPrintable(QStringLiteral("no complete Garamond face (got %1): the fit of the "
                                            "texts is not measured")
                                 .arg(family)));
        }
        // With a Garamond face every text fits its label, wrapped where it is long.
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            // heightForWidth gives the height the wrapped text needs at the label's own width;
            // e.g. if Label8 needs 60 pixels at width 377, then 60 > 57 fails and the object name
            // is reported.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(label->objectName()));
        }
    }

    void windowAndButton() {
        FrmInfo window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Információ"));
        QCOMPARE(window.size(), QSize(404, 272));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QCOMPARE(window.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        const auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdBezar"));
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), QStringLiteral("Bezár"));
        QCOMPARE(button->geometry(), QRect(336, 232, 57, 25));
        QCOMPARE(button->font().pointSizeF(), 9.75);
        QVERIFY(button->font().bold());
        // A default or autoDefault button can be clicked by Return or Enter in a dialog, so both
        // are checked off.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }

    // Keys are stored as int and cast back to Qt::Key in keysDoNothing.
    void keysDoNothing_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    void keysDoNothing() {
        QFETCH(int, key);

        FrmInfo window;
        window.show();
        // Waits for the window system to activate the window, so that the key events below reach a
        // focused widget.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdBezar"));
        // Focus has to start on the button, so the first key press tests the button's own key
        // handling.
        QCOMPARE(QApplication::focusWidget(), button);
        QSignalSpy clicks(button, &QPushButton::clicked);
        QTest::keyClick(button, static_cast<Qt::Key>(key));
        // The key is sent again to the window, which covers shortcuts or key handling on the
        // window itself.
        QTest::keyClick(&window, static_cast<Qt::Key>(key));
        // A key that clicked the button at once shows in the count; one that started Qt's
        // animated click holds the button down until the click comes.
        QCoreApplication::processEvents();
        // An animated click started by a key leaves isDown true until the click comes, so a
        // delayed click also fails here.
        QVERIFY(!button->isDown());
        QVERIFY(window.isVisible());
        QCOMPARE(clicks.count(), 0);
    }

    void buttonUnloadsTheWindow() {
        // The QPointer becomes null when the window is deleted, which is how the deletion is
        // observed.
        QPointer<FrmInfo> window = new FrmInfo;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdBezar")),
                          Qt::LeftButton);
        // With WA_DeleteOnClose, close deletes through deleteLater, so the test waits for the
        // event loop instead of checking at once.
        QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }));
    }

    void opensCentredEveryTime() {
        // Also when its creator keeps it instead of having it deleted on close.
        FrmInfo window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(isCentred(window));
        // A move of 57 + 31 = 88 pixels in Manhattan length is far beyond the one-pixel tolerance,
        // so the window is surely off centre before it is closed.
        window.move(window.pos() + QPoint(57, 31));
        QVERIFY(!isCentred(window));

        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdBezar")),
                          Qt::LeftButton);
        // Without WA_DeleteOnClose the click only hides the window on the stack, so the same
        // object can be shown again.
        QVERIFY(!window.isVisible());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The second show must centre the window again instead of keeping the moved position.
        QVERIFY(isCentred(window));
        QCOMPARE(QApplication::focusWidget(),
                 window.findChild<QPushButton*>(QStringLiteral("cmdBezar")));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test.
QTEST_MAIN(FrmInfoTest)
#include "FrmInfoTest.moc"
