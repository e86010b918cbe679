#include "AccessibleEvents.h"
#include "forms/AccessibleRole.h"
#include "forms/Announcer.h"
#include "forms/ControlTable.h"

#include <QAccessible>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <array>

using namespace vurmalo;
using vurmalo::test::AccessibleEvents;

namespace {

// Two boxes, nothing written into either: the player tabs from the first to the second.
constexpr std::array<ControlRow, 2> boxRows{{
    {.name = u"first", .kind = Kind::Edit, .rect = {120, 120, 1500, 375}},
    {.name = u"second", .kind = Kind::Edit, .rect = {120, 600, 1500, 375}},
}};

void showAndActivate(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

// What the kit tells screen readers beyond what Qt tells of each control by itself.
class ScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newsIsToldInOrderAndChangesNothingOnScreen();
    void aBoxTakingTheFocusFirstTellsNoCursorMove();
    void aWidgetIsAnnouncedByTheRoleGivenIt();
};

void ScreenReaderTest::initTestCase() {
    // Qt switches its accessibility on once it has found the accessibility bus.
    QVERIFY(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
}

void ScreenReaderTest::newsIsToldInOrderAndChangesNothingOnScreen() {
    QWidget window;
    window.resize(240, 120);
    auto* label = new QLabel(QStringLiteral("Felirat"), &window);
    label->move(10, 10);
    auto* box = new QLineEdit(&window);
    box->move(10, 50);
    showAndActivate(window);
    box->setFocus();
    const QImage before = window.grab().toImage();

    AccessibleEvents heard;
    Announcer announcer(window);
    announcer.announce(QStringLiteral("Talált: E."));
    announcer.announce(QStringLiteral("Nincs benne: Ő."));
    announcer.announce(QStringLiteral("Nincs benne: Ő."));

    // Each piece of news is told, the same one again too, and in the order it came.
    QCOMPARE(heard.news(),
             (QStringList{QStringLiteral("Talált: E."), QStringLiteral("Nincs benne: Ő."),
                          QStringLiteral("Nincs benne: Ő.")}));
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(window.grab().toImage(), before);
}

void ScreenReaderTest::aBoxTakingTheFocusFirstTellsNoCursorMove() {
    QWidget window;
    window.resize(200, 120);
    std::array<QWidget*, boxRows.size()> boxes{};
    createControls(window, boxRows, boxes);
    showAndActivate(window);
    boxes[0]->setFocus(Qt::TabFocusReason);

    AccessibleEvents heard;
    boxes[1]->setFocus(Qt::TabFocusReason);
    // Orca takes a box whose cursor moves just before it takes the focus for the focus, and then
    // never announces it: the focus must be the first thing the box tells.
    bool focusTold = false;
    for (const AccessibleEvents::Event& event : heard.events()) {
        if (event.objectName != u"second") {
            continue;
        }
        if (event.type == QAccessible::Focus) {
            focusTold = true;
            break;
        }
        QVERIFY2(event.type != QAccessible::TextCaretMoved,
                 "the box told a cursor move before its focus");
    }
    QVERIFY(focusTold);
}

void ScreenReaderTest::aWidgetIsAnnouncedByTheRoleGivenIt() {
    QWidget window;
    auto* picture = new QFrame(&window);
    setAccessibleRole(*picture, QAccessible::Graphic);
    auto* plain = new QFrame(&window);
    QCOMPARE(QAccessible::queryAccessibleInterface(picture)->role(), QAccessible::Graphic);
    // A frame without a role given is left to Qt, which takes it for a window's border.
    QCOMPARE(QAccessible::queryAccessibleInterface(plain)->role(), QAccessible::Border);
}

QTEST_MAIN(ScreenReaderTest)
#include "ScreenReaderTest.moc"
