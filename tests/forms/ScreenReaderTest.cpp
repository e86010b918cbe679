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

#include <algorithm>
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
    void anAnswerIsToldAgainWhereTheDescriptionStays();
    void aBoxTellsItsTextWhole_data();
    void aBoxTellsItsTextWhole();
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

void ScreenReaderTest::anAnswerIsToldAgainWhereTheDescriptionStays() {
    QWidget window;
    window.resize(200, 120);
    std::array<QWidget*, boxRows.size()> boxes{};
    createControls(window, boxRows, boxes);
    showAndActivate(window);
    boxes[0]->setFocus();
    Announcer announcer(window);

    AccessibleEvents heard;
    // The box with the focus answers each time, the same answer again too; the other box only
    // takes its new description, and tells it as it takes the focus.
    announcer.answer(*boxes[0], QStringLiteral("Már látszik: E."));
    announcer.answer(*boxes[0], QStringLiteral("Már látszik: E."));
    announcer.answer(*boxes[1], QStringLiteral("Nincs beírt betű."));
    announcer.answer(*boxes[1], QStringLiteral("Nincs beírt betű."));
    QCOMPARE(heard.news(),
             (QStringList{QStringLiteral("Már látszik: E."), QStringLiteral("Már látszik: E.")}));
    QCOMPARE(boxes[1]->accessibleDescription(), QStringLiteral("Nincs beírt betű."));
    // A description set without an answer still tells nothing where it stays the same.
    heard.clear();
    announcer.describe(*boxes[0], QStringLiteral("Már látszik: E."));
    QCOMPARE(heard.news(), QStringList{});
}

void ScreenReaderTest::aBoxTellsItsTextWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("a word") << QStringLiteral("Hardware");
    QTest::newRow("accents, a comma and a blank") << QStringLiteral(u"Ország, Város");
    QTest::newRow("a letter outside Latin-1") << QStringLiteral(u"Ő");
    QTest::newRow("nothing") << QString();
}

void ScreenReaderTest::aBoxTellsItsTextWhole() {
    QFETCH(QString, text);
    QWidget window;
    window.resize(200, 120);
    std::array<QWidget*, boxRows.size()> boxes{};
    createControls(window, boxRows, boxes);
    auto* box = static_cast<QLineEdit*>(boxes[1]);
    box->setText(text);
    showAndActivate(window);
    boxes[0]->setFocus(Qt::TabFocusReason);
    box->setFocus(Qt::TabFocusReason);

    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(box);
    QVERIFY(told != nullptr);
    QCOMPARE(told->role(), QAccessible::EditableText);
    QVERIFY(told->state().editable);
    QVERIFY(told->state().focused);
    QCOMPARE(told->text(QAccessible::Value), text);
    QAccessibleTextInterface* textOf = told->textInterface();
    QVERIFY(textOf != nullptr);
    QVERIFY(told->editableTextInterface() != nullptr);
    const auto length = static_cast<int>(text.size());
    QCOMPARE(textOf->characterCount(), length);
    QCOMPARE(textOf->text(0, length), text);
    // A screen reader reads the line as runs of text attributes: at every character the run
    // covers the whole text, the last character too.
    for (int offset = 0; offset < length; ++offset) {
        int start = -1;
        int end = -1;
        QCOMPARE(textOf->attributes(offset, &start, &end), QString());
        QCOMPARE(start, 0);
        QCOMPARE(end, length);
    }
    // Tabbed into, the box selects its whole text, and says so.
    int start = -1;
    int end = -1;
    QCOMPARE(textOf->selectionCount(), text.isEmpty() ? 0 : 1);
    textOf->selection(0, &start, &end);
    QCOMPARE(textOf->text(start, end), text);
    QCOMPARE(textOf->cursorPosition(), length);
    int lineStart = -1;
    int lineEnd = -1;
    QCOMPARE(textOf->textAtOffset(std::max(0, length - 1), QAccessible::LineBoundary, &lineStart,
                                  &lineEnd),
             text);
}

QTEST_MAIN(ScreenReaderTest)
#include "ScreenReaderTest.moc"
