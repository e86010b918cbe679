/*
 * Qt Test suite for the main game window, driven through real key and mouse events. Each test gets
 * its own temporary folder, RecordedEnds and window from init, and every window uses the same
 * FixedRandom member. As the texts checked below show, each test starts on the puzzle "MÚMIA" of
 * category "Filmcím". Modal boxes the game raises are answered by MessageBoxAnswerer, and results
 * are read back from the window's line edits by object name. cleanup destroys the window before
 * its folder, then checks that the program ends recorded match expectedEnds_, which only tests
 * that end the game set.
 */
#include "AnotherApplication.h"
#include "FixedRandom.h"
#include "MessageBoxAnswerer.h"
#include "RecordedEnds.h"
#include "TypeText.h"

#include "forms/Face.h"
#include "windows/FrmFolap.h"
#include "windows/FrmInfo.h"
#include "windows/FrmTopLista.h"
#include "windows/FrmTopListaMutat.h"
#include "windows/GallowsPicture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using namespace vurmalo;
using vurmalo::test::AnotherApplication;
using vurmalo::test::FixedRandom;
using vurmalo::test::MessageBoxAnswerer;
using vurmalo::test::RecordedEnds;
using vurmalo::test::typeText;

namespace {

const QString mumia = QStringLiteral(u"MÚMIA");
// One underscore per letter of the five-letter puzzle, separated by two spaces, which is what the
// puzzle box shows before any letter is found.
const QString mumiaMasked = QStringLiteral("_  _  _  _  _");
const QString wonText = QStringLiteral(u"   S I K E R Ü L T  ! ! !\n\nG R A T U L Á L O K  ! ! !");
const QString lostText = QStringLiteral(
    u"Sajnos ez most nem sikerült.\n\n      Talán a következő.\n\nA Helyes megfejtés: MÚMIA");

// A top list in the saved form, Anna 30, Béla 25, Csaba -5, Dóra -6, Elek -7, where the total -3
// of a lost round takes place 3; and the list with "Ödön" saved on that place.
constexpr char roomBeforeOdon[] =
    "\"Anna\",\"30\",\"B\xE9la\",\"25\",\"Csaba\",\"-5\",\"D\xF3ra\",\"-6\",\"Elek\",\"-7\"\r\n";
// The literal is split after the \xD6 escape because a hex escape runs on through following hex
// digits, and "\xD6d" would be read as one escape.
constexpr char roomWithOdon[] =
    "\"Anna\",\"30\",\"B\xE9la\",\"25\",\"\xD6"
    "d\xF6n\",\"-3\",\"Csaba\",\"-5\",\"D\xF3ra\",\"-6\"\r\n";
}  // namespace

// Qt Test runs the private slots in declaration order, each wrapped by init and cleanup, so no
// test depends on another's window or folder.
class FrmFolapTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test, so all windows are built with the game's face and the font
    // checks in controlsStandWhereTheyBelong see it.
    void initTestCase();
    void init();
    void cleanup();

    void controlsStandWhereTheyBelong_data();
    void controlsStandWhereTheyBelong();
    void windowIsFixedTealAndTitled();
    void labelsAndOutlinesHaveTheirColours();
    void categoryListHoldsTheEightNamesAndAddsNothing();
    void arrowKeysMoveFromTheNameShown_data();
    void arrowKeysMoveFromTheNameShown();
    void letterBoxTakesOneWholeCharacter();
    void topListFileIsCreatedAtConstruction();
    void failedTopListCheckIsReportedAndEndsTheProgram();
    void enterAnywhereRunsTheLetterGuessOnce_data();
    void enterAnywhereRunsTheLetterGuessOnce();
    void activationPutsTheFocusIntoTheLetterBox();
    void comingBackFromAnotherApplicationLeavesTheFocus();
    void roundLostInEightErrors();
    void roundsWon_data();
    void roundsWon();
    void unknownCategoryIsRefused();
    void knownCategoryStartsAFreshRound();
    void galleryFollowsTheErrors();
    void accessKeysClickTheirButtons_data();
    void accessKeysClickTheirButtons();
    void otherWindowsOpenAtMostOnce();
    void closingWindowOpenedAgain_data();
    void closingWindowOpenedAgain();
    void tabWalksTheControlsInOrder();

private:
    [[nodiscard]] FrmFolap& window() { return *window_; }
    // Looks a child up by object name and type, searching the whole tree under the window.
    template <class Widget>
    [[nodiscard]] Widget* control(const QString& name) {
        auto* widget = window_->findChild<Widget*>(name);
        // qFatal ends the whole run, so callers may use the result without a null check; a wrong
        // name or type therefore stops every test, not only this one.
        if (widget == nullptr) {
            qFatal("no control %s", qPrintable(name));
        }
        return widget;
    }
    // Only for QLineEdit controls; any other name or type reaches the qFatal above.
    [[nodiscard]] QString textOf(const QString& name) { return control<QLineEdit>(name)->text(); }
    void showAndActivate();
    void guessLetter(const QString& letter);
    // "Kilépés": the closing window, once it is active.
    [[nodiscard]] FrmTopLista* openClosingWindow();

    // Pointers, so that init can make a fresh folder and tracker for each test and cleanup can
    // drop them in a chosen order.
    std::unique_ptr<QTemporaryDir> dir_;
    // A plain member, kept across tests and passed by address to every window init builds.
    FixedRandom random_;
    std::unique_ptr<RecordedEnds> ends_;
    std::unique_ptr<FrmFolap> window_;
    // The program's ends a test expects, in order.
    QList<int> expectedEnds_;
};

void FrmFolapTest::initTestCase() {
    installGameFace();
}

// The tracker is made before the window because the window keeps a reference to it. Constructing
// the window also creates the top-list file in the new folder, as
// topListFileIsCreatedAtConstruction checks.
void FrmFolapTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    ends_ = std::make_unique<RecordedEnds>();
    expectedEnds_.clear();
    window_ = std::make_unique<FrmFolap>(QDir(dir_->path()), *ends_, &random_);
}

// The window goes first, so it is destroyed while its folder and tracker still exist. The ends are
// compared only after that, so ends recorded during destruction count too. A failing compare
// returns before ends_.reset(), and the next init replaces the tracker anyway.
void FrmFolapTest::cleanup() {
    window_.reset();
    dir_.reset();
    QCOMPARE(ends_->codes(), expectedEnds_);
    ends_.reset();
}

// Key clicks and focus checks need an active window, so tests that type or read the focus call
// this first.
void FrmFolapTest::showAndActivate() {
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

// The letter box is cleared after every guess (see enterAnywhereRunsTheLetterGuessOnce), so each
// call types into an empty box, and its one-character limit keeps only the first character typed.
void FrmFolapTest::guessLetter(const QString& letter) {
    auto* box = control<QLineEdit>(QStringLiteral("txtEgyBetu"));
    box->setFocus();
    typeText(box, letter);
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdEgyBetuOK")), Qt::LeftButton);
}

// One row per control, with the object name as the data tag; the test reads the tag back to find
// the control.
void FrmFolapTest::controlsStandWhereTheyBelong_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("alignment");

    // Alignment is compared only for labels and line edits, so the other rows pass 0. Text and
    // read-only flags likewise only matter for the classes that check them.
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int centre = Qt::AlignCenter;
    const int labelLeft = Qt::AlignLeft | Qt::AlignTop;
    const int labelRight = Qt::AlignRight | Qt::AlignTop;
    const auto row = [](const char* name, const char* className, QRect rect, const QString& text,
                        bool enabled, bool readOnly, int alignment) {
        QTest::newRow(name) << QString::fromLatin1(className) << rect << text << enabled << readOnly
                            << alignment;
    };
    // Pixels at 15 twips each; the texts are those right after the first puzzle, "MÚMIA".
    row("pboxRajz", "vurmalo::GallowsPicture", {8, 8, 225, 201}, {}, true, false, 0);
    row("Label2", "QLabel", {248, 8, 185, 17}, QStringLiteral(u"Ezeket  a betüket már próbáltad"),
        true, false, labelLeft);
    row("txtEzMarVolt", "QLineEdit", {248, 32, 201, 25}, {}, false, true, left);
    row("Label5", "QLabel", {248, 72, 169, 17}, QStringLiteral(u"Összesen elért pontszám:"), true,
        false, labelLeft);
    row("txtOsszesPontszam", "QLineEdit", {440, 72, 41, 21}, {}, false, true, right);
    row("Label6", "QLabel", {248, 104, 185, 17}, QStringLiteral(u"Aktuálisan elérhető pontszám:"),
        true, false, labelLeft);
    // Each round starts with 10 points to gain.
    row("txtAktualisPontszam", "QLineEdit", {440, 104, 41, 21}, QStringLiteral("10"), false, true,
        right);
    row("cmdOpenInfo", "QPushButton", {264, 136, 89, 25}, QStringLiteral(u"&Információ"), true,
        false, 0);
    row("cmdKilepes", "QPushButton", {376, 152, 89, 33}, QStringLiteral(u"&Kilépés"), true, false,
        0);
    row("cmdOpenTopList", "QPushButton", {264, 176, 89, 25}, QStringLiteral("&Top Lista"), true,
        false, 0);
    row("Shape2", "QFrame", {48, 216, 401, 41}, {}, true, false, 0);
    row("Label7", "QLabel", {56, 232, 97, 17}, QStringLiteral(u"Műfaj választó:"), true, false,
        labelLeft);
    row("txtMufajValaszto", "QComboBox", {160, 224, 177, 22}, QStringLiteral("Minden"), true, false,
        0);
    row("cmdMufajValasztas", "QPushButton", {352, 224, 89, 25}, QStringLiteral("Mehet!"), true,
        false, 0);
    row("Shape1", "QFrame", {8, 264, 481, 73}, {}, true, false, 0);
    row("Label3", "QLabel", {16, 280, 257, 17},
        QStringLiteral(u"A megfejtendő feladvány és annak műfaja"), true, false, labelLeft);
    row("txtMufaj", "QLineEdit", {304, 272, 177, 25}, QStringLiteral(u"Filmcím"), true, false,
        left);
    // The only centred, disabled, read-only box with a text: the masked puzzle.
    row("txtTitok", "QLineEdit", {16, 304, 465, 25}, mumiaMasked, false, true, centre);
    row("Label4", "QLabel", {8, 352, 153, 17}, QStringLiteral(u"A teljes megfejtés"), true, false,
        labelLeft);
    row("txtMegfejtes", "QLineEdit", {8, 368, 369, 25}, {}, true, false, left);
    row("cmdMegfejtésOK", "QPushButton", {392, 368, 97, 25}, QStringLiteral("Megfejtem !!!"), true,
        false, 0);
    row("Label1", "QLabel", {16, 400, 153, 17}, QStringLiteral(u"Egy betü kipróbálása"), true,
        false, labelRight);
    row("txtEgyBetu", "QLineEdit", {184, 400, 25, 25}, {}, true, false, centre);
    row("cmdEgyBetuOK", "QPushButton", {224, 400, 153, 25}, QStringLiteral("Kipróbálom (ENTER)"),
        true, false, 0);
}

void FrmFolapTest::controlsStandWhereTheyBelong() {
    QFETCH(QString, className);
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, readOnly);
    QFETCH(int, alignment);

    // The data tag is the control's object name.
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    auto* widget = control<QWidget>(name);
    QCOMPARE(widget->parentWidget(), &window());
    // The failure message is the control's real class name, so a mismatch shows what was found.
    QVERIFY2(widget->inherits(className.toLatin1()), widget->metaObject()->className());
    QCOMPARE(widget->geometry(), rect);
    QCOMPARE(widget->isEnabled(), enabled);
    // Compares the families actually resolved by the font system, not the requested names, so a
    // substituted face on either side still has to match.
    QCOMPARE(QFontInfo(widget->font()).family(), QFontInfo(garamond(standardPointSize)).family());
    QVERIFY(widget->font().bold());
    QCOMPARE(widget->font().pointSizeF(), 9.75);

    // At most one branch applies. The picture and the two frames get only the common checks above.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(static_cast<int>(label->alignment()), alignment);
        QVERIFY(label->wordWrap());
    } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(box->text(), text);
        QCOMPARE(box->isReadOnly(), readOnly);
        QCOMPARE(static_cast<int>(box->alignment()), alignment);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QCOMPARE(combo->currentText(), text);
        QVERIFY(combo->isEditable());
    }
}

void FrmFolapTest::windowIsFixedTealAndTitled() {
    QCOMPARE(window().objectName(), QStringLiteral("frmFolap"));
    QCOMPARE(window().windowTitle(), QStringLiteral("Vurmalo V1.1"));
    // Equal size, minimum and maximum together make the window fixed: it cannot be resized.
    QCOMPARE(window().size(), QSize(495, 435));
    QCOMPARE(window().minimumSize(), QSize(495, 435));
    QCOMPARE(window().maximumSize(), QSize(495, 435));
    const Qt::WindowFlags flags = window().windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(window().windowIcon().pixmap(32, 32).toImage().pixelColor(3, 0), QColor(0, 255, 255));

    // Two pixels just inside opposite corners of the 495 by 435 window, away from every control,
    // show the painted background.
    const QImage shot = window().grab().toImage();
    QCOMPARE(shot.pixelColor(2, 2), QColor(0, 128, 128));
    QCOMPARE(shot.pixelColor(492, 432), QColor(0, 128, 128));
}

void FrmFolapTest::labelsAndOutlinesHaveTheirColours() {
    const QImage shot = window().grab().toImage();
    for (const char* name :
         {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"}) {
        auto* label = control<QLabel>(QString::fromLatin1(name));
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->palette().color(QPalette::Window), QColor(0, 128, 128));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 255, 255));
        // The whole caption is drawn in cyan inside the label: some pixel of it is cyan.
        const QImage drawn = label->grab().toImage();
        bool cyanSeen = false;
        // Both loops stop at the first cyan pixel found, so a label passes as soon as any part of
        // its caption is drawn.
        for (int y = 0; y < drawn.height() && !cyanSeen; ++y) {
            for (int x = 0; x < drawn.width() && !cyanSeen; ++x) {
                cyanSeen = drawn.pixelColor(x, y) == QColor(0, 255, 255);
            }
        }
        QVERIFY2(cyanSeen, name);
    }
    // The outlines are one red pixel wide, not filled, and lie beneath the controls within.
    const QColor red(255, 0, 0);
    for (const char* name : {"Shape1", "Shape2"}) {
        const QRect rect = control<QWidget>(QString::fromLatin1(name))->geometry();
        // Red at both corners and background colour one pixel diagonally inside means the outline
        // is one pixel wide and its inside is not filled.
        QCOMPARE(shot.pixelColor(rect.topLeft()), red);
        QCOMPARE(shot.pixelColor(rect.bottomRight()), red);
        QCOMPARE(shot.pixelColor(rect.left() + 1, rect.top() + 1), QColor(0, 128, 128));
    }
    // Shape1 lies over the puzzle controls, so it must let mouse clicks through to them.
    QVERIFY(control<QWidget>(QStringLiteral("Shape1"))
                ->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Qt stacks sibling widgets in the order of the children list, with later ones painted over
    // earlier ones. This order puts the outline below the caption and the caption below the puzzle
    // box.
    const QList<QObject*> stack = window().children();
    QVERIFY(stack.indexOf(control<QWidget>(QStringLiteral("Shape1"))) <
            stack.indexOf(control<QWidget>(QStringLiteral("Label3"))));
    QVERIFY(stack.indexOf(control<QWidget>(QStringLiteral("Label3"))) <
            stack.indexOf(control<QWidget>(QStringLiteral("txtTitok"))));
}

void FrmFolapTest::categoryListHoldsTheEightNamesAndAddsNothing() {
    showAndActivate();
    auto* list = control<QComboBox>(QStringLiteral("txtMufajValaszto"));
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items.append(list->itemText(i));
    }
    const QStringList expected{
        QStringLiteral(u"Filmcím"),       QStringLiteral("Fogalom"),
        QStringLiteral("Hardware"),       QStringLiteral("Minden"),
        QStringLiteral(u"Növény, Állat"), QStringLiteral(u"Ország, Város"),
        QStringLiteral(u"Tárgy"),         QStringLiteral("Zene"),
    };
    // The order matters: the arrow-key tests step through this exact sequence.
    QCOMPARE(items, expected);
    QCOMPARE(list->insertPolicy(), QComboBox::NoInsert);

    // Typed text is taken as typed: no completion to a listed name, and Enter adds no item.
    list->setFocus();
    list->lineEdit()->selectAll();
    typeText(list, QStringLiteral("zen"));
    // "zen" is a prefix of "Zene" and stays as typed, so there is no inline completion.
    QCOMPARE(list->currentText(), QStringLiteral("zen"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(list->count(), 8);
    list->lineEdit()->selectAll();
    typeText(list, QStringLiteral("Valami"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(list->count(), 8);
    // The unlisted text stays in the edit field, but the item count is still eight, so Enter
    // inserts nothing.
    QCOMPARE(list->currentText(), QStringLiteral("Valami"));
}

void FrmFolapTest::letterBoxTakesOneWholeCharacter() {
    showAndActivate();
    auto* box = control<QLineEdit>(QStringLiteral("txtEgyBetu"));
    box->setFocus();
    typeText(box, QStringLiteral("ab"));
    // The box holds one character, so the second typed character is dropped.
    QCOMPARE(box->text(), QStringLiteral("a"));

    // A character outside the Basic Multilingual Plane arrives as two UTF-16 units; it is taken
    // whole, and nothing more fits beside it.
    const QString grin = QString::fromUcs4(U"\U0001F600");
    box->clear();
    // One key event carries both UTF-16 units of the character, the way a platform delivers it.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, grin, Qt::NoModifier);
    QCOMPARE(box->text(), grin);
    typeText(box, QStringLiteral("b"));
    QCOMPARE(box->text(), grin);

    // Text put in at once is refused unless it is a single character: never half of a pair.
    box->clear();
    // Three inserts: two characters are refused, a lone high surrogate is refused, and one
    // accented character is accepted.
    box->insert(grin + QStringLiteral("b"));
    QCOMPARE(box->text(), QString());
    box->insert(grin.left(1));
    QCOMPARE(box->text(), QString());
    box->insert(QStringLiteral(u"é"));
    QCOMPARE(box->text(), QStringLiteral(u"é"));
}

// The constructor in init has already written the file, so it exists before the window is shown.
void FrmFolapTest::topListFileIsCreatedAtConstruction() {
    const QFileInfo file(QDir(dir_->path()).filePath(QStringLiteral("vurmalo.pont")));
    QVERIFY(file.isFile());
    QCOMPARE(file.size(), 50);
    // Closing the main window saves nothing and does not delete it.
    const QDateTime written = file.lastModified();
    showAndActivate();
    QVERIFY(window().close());
    QVERIFY(!window().isVisible());
    // An unchanged modification time and the same 50-byte size show the file was not rewritten on
    // close.
    QCOMPARE(QFileInfo(file.filePath()).lastModified(), written);
    QCOMPARE(QFileInfo(file.filePath()).size(), 50);
}

void FrmFolapTest::failedTopListCheckIsReportedAndEndsTheProgram() {
    // A directory in the place of the file: no ordinary file is there, and none can be written.
    QTemporaryDir blocked;
    // A directory with the file's name means the check fails while the window is being
    // constructed.
    QVERIFY(QDir(blocked.path()).mkdir(QStringLiteral("vurmalo.pont")));
    RecordedEnds ends;

    MessageBoxAnswerer answerer;
    // Built after the answerer exists, because the error box appears during construction and must
    // be answered there.
    const FrmFolap failing(QDir(blocked.path()), ends, &random_);

    // main asks the end after building the main window, and returns its code.
    QCOMPARE(ends.codes(), QList<int>{1});
    QVERIFY(ends.requested());
    QCOMPARE(ends.exitCode(), 1);
    QCOMPARE(answerer.seen().size(), std::size_t{1});
    QCOMPARE(answerer.seen().front().title, QStringLiteral("Vurmalo"));
    QCOMPARE(answerer.seen().front().icon, QMessageBox::Critical);
    QVERIFY(answerer.seen().front().text.contains(QStringLiteral("vurmalo.pont")));
}

// keyTaker names the box whose returnPressed shows that the Enter key reached it. The two buttons
// and the picture have no such signal, so their rows leave it empty.
void FrmFolapTest::enterAnywhereRunsTheLetterGuessOnce_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keyTaker");  // the box whose returnPressed shows the key arrived

    QTest::newRow("letter box") << "txtEgyBetu"
                                << ""
                                << "txtEgyBetu";
    QTest::newRow("solution box") << "txtMegfejtes" << QStringLiteral(u"múmi") << "txtMegfejtes";
    QTest::newRow("category list") << "txtMufajValaszto"
                                   << ""
                                   << "txtMufajValaszto";
    QTest::newRow("puzzle category box") << "txtMufaj"
                                         << "x"
                                         << "txtMufaj";
    QTest::newRow("letter button") << "cmdEgyBetuOK"
                                   << ""
                                   << "";
    QTest::newRow("category button") << "cmdMufajValasztas"
                                     << ""
                                     << "";
    QTest::newRow("picture") << "pboxRajz"
                             << ""
                             << "";
}

void FrmFolapTest::enterAnywhereRunsTheLetterGuessOnce() {
    QFETCH(QString, focused);
    QFETCH(QString, typed);
    QFETCH(QString, keyTaker);
    showAndActivate();

    auto* target = control<QWidget>(focused);
    auto* letterBox = control<QLineEdit>(QStringLiteral("txtEgyBetu"));
    const QString categoryBefore =
        control<QComboBox>(QStringLiteral("txtMufajValaszto"))->currentText();
    target->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return target->hasFocus(); }));
    // Typing first gives the focused control some content, so Enter is not handled as if the
    // control were empty.
    typeText(target, typed);
    // Set directly so that Enter guesses B, a letter not in "MÚMIA", whatever the focused control
    // did with the typed text.
    letterBox->setText(QStringLiteral("b"));

    // When the key reaches the control after the guess, a second letter is put in the box: were
    // the guess run again on the key's way up the window, it would be counted as well.
    QLineEdit* taker = nullptr;
    if (!keyTaker.isEmpty()) {
        auto* combo = qobject_cast<QComboBox*>(control<QWidget>(keyTaker));
        taker = combo != nullptr ? combo->lineEdit() : control<QLineEdit>(keyTaker);
    }
    int keysArrived = 0;
    if (taker != nullptr) {
        // Writes "c" when the key arrives. If the guess ran after this, the "c" would be cleared
        // or guessed as well; seeing "c" and a single arrival means the guess ran once and before
        // the key reached the control.
        connect(taker, &QLineEdit::returnPressed, letterBox, [&] {
            ++keysArrived;
            letterBox->setText(QStringLiteral("c"));
        });
    }

    // Sent to whatever holds the focus now, the way a real Enter press arrives.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(textOf(QStringLiteral("txtEzMarVolt")), QStringLiteral(" B;"));
    // A worked number: the first wrong letter takes the points from 10 to 7, and each later one
    // removes one more. Seven errors leave 1, as roundLostInEightErrors checks.
    QCOMPARE(textOf(QStringLiteral("txtAktualisPontszam")), QStringLiteral("7"));
    QCOMPARE(textOf(QStringLiteral("txtTitok")), mumiaMasked);
    QCOMPARE(QApplication::focusWidget(), letterBox);
    if (taker != nullptr) {
        QCOMPARE(keysArrived, 1);
        QCOMPARE(letterBox->text(), QStringLiteral("c"));
    } else {
        // Without a taker, nothing refilled the box, so the guess has emptied it.
        QCOMPARE(letterBox->text(), QString());
    }
    if (focused == QStringLiteral("txtMegfejtes")) {
        // The solution typed stays in its box: Enter is not the full-solution guess.
        QCOMPARE(textOf(focused), QStringLiteral(u"múmi"));
    }
    // Enter on the category button does not apply the category.
    QCOMPARE(control<QComboBox>(QStringLiteral("txtMufajValaszto"))->currentText(), categoryBefore);
}

void FrmFolapTest::activationPutsTheFocusIntoTheLetterBox() {
    showAndActivate();
    auto* letterBox = control<QLineEdit>(QStringLiteral("txtEgyBetu"));
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == letterBox; }));

    auto* solutionBox = control<QLineEdit>(QStringLiteral("txtMegfejtes"));
    solutionBox->setFocus();
    QCOMPARE(QApplication::focusWidget(), solutionBox);

    // Away to the information window and back.
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdOpenInfo")), Qt::LeftButton);
    // Takes the last FrmInfo among the top-level windows; otherWindowsOpenAtMostOnce checks that
    // only one is ever open.
    FrmInfo* info = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<FrmInfo*>(top)) {
            info = candidate;
        }
    }
    QVERIFY(info != nullptr);
    info->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(info));
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    QCOMPARE(QApplication::focusWidget(), letterBox);

    // Each guess, even one that changes nothing, ends in the letter box.
    solutionBox->setFocus();
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdMegfejtésOK")), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), letterBox);
    solutionBox->setFocus();
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdEgyBetuOK")), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), letterBox);
    // Both guesses ran with empty boxes and recorded nothing, yet the focus still moved to the
    // letter box.
    QCOMPARE(textOf(QStringLiteral("txtEzMarVolt")), QString());
}

void FrmFolapTest::comingBackFromAnotherApplicationLeavesTheFocus() {
    showAndActivate();
    auto* letterBox = control<QLineEdit>(QStringLiteral("txtEgyBetu"));
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == letterBox; }));
    auto* category = control<QComboBox>(QStringLiteral("txtMufajValaszto"));

    // The player switches to another program and comes back with a click into the category
    // list: the activation leaves the focus there, and the category typed goes into the list.
    AnotherApplication browser;
    QVERIFY(browser.activate());
    QVERIFY(!window().isActiveWindow());
    // The click reaches the edit field while the game is not active, so the focus it sets is the
    // one the activation must keep.
    QTest::mouseClick(category->lineEdit(), Qt::LeftButton);
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    QCOMPARE(QApplication::focusWidget(), category);
    category->lineEdit()->selectAll();
    // The keys go to the widget holding the focus, so landing in the list's text proves the focus
    // stayed there.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hardware"));
    QCOMPARE(category->currentText(), QStringLiteral("Hardware"));
    QCOMPARE(textOf(QStringLiteral("txtEgyBetu")), QString());
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdMufajValasztas")), Qt::LeftButton);
    QCOMPARE(textOf(QStringLiteral("txtMufaj")), QStringLiteral("Hardware"));

    // The last window of the game the player used is the information window, closed since;
    // after a visit to another program the player comes back to the main window: that is a
    // return from another window of the game, so the letter box takes the focus.
    auto* solutionBox = control<QLineEdit>(QStringLiteral("txtMegfejtes"));
    solutionBox->setFocus();
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdOpenInfo")), Qt::LeftButton);
    QPointer<QWidget> info;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<FrmInfo*>(top) != nullptr) {
            info = top;
        }
    }
    QVERIFY(info);
    QVERIFY(QTest::qWaitForWindowActive(info));
    info->close();
    // The information window is deleted when closed, which nulls the QPointer.
    QVERIFY(QTest::qWaitFor([&] { return info.isNull(); }));
    QVERIFY(browser.activate());
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    QCOMPARE(QApplication::focusWidget(), letterBox);
}

void FrmFolapTest::roundLostInEightErrors() {
    showAndActivate();
    auto* picture = control<GallowsPicture>(QStringLiteral("pboxRajz"));
    const QString wrong = QStringLiteral("BCDEFGHJ");
    // Seven wrong letters, B to H; the eighth error comes separately below so the box it raises
    // can be answered.
    for (int i = 0; i < 7; ++i) {
        guessLetter(wrong.mid(i, 1));
    }
    QCOMPARE(textOf(QStringLiteral("txtEzMarVolt")), QStringLiteral(" B; C; D; E; F; G; H;"));
    QCOMPARE(textOf(QStringLiteral("txtAktualisPontszam")), QStringLiteral("1"));

    QString titokWhileOpen;
    QString pointsWhileOpen;
    QImage pictureWhileOpen;
    // The callback runs while the lost-round box is still shown, so it captures the window's state
    // before the box is closed and the next round is set up.
    MessageBoxAnswerer answerer(QMessageBox::Ok, [&] {
        titokWhileOpen = textOf(QStringLiteral("txtTitok"));
        pointsWhileOpen = textOf(QStringLiteral("txtAktualisPontszam"));
        pictureWhileOpen = picture->image();
    });
    // Lower case counts the same as J, so this is the eighth error and loses the round.
    guessLetter(QStringLiteral("j"));

    QCOMPARE(answerer.seen().size(), std::size_t{1});
    QCOMPARE(answerer.seen().front().title, QStringLiteral("Vurmalo"));
    QCOMPARE(answerer.seen().front().text, lostText);
    QCOMPARE(answerer.seen().front().icon, QMessageBox::NoIcon);
    QCOMPARE(titokWhileOpen, QStringLiteral(u"M  Ú  M  I  A"));
    QCOMPARE(pointsWhileOpen, QStringLiteral("0"));
    // The whole figure is up while the box is shown: the right foot is the last stroke.
    const double ratio = pictureWhileOpen.devicePixelRatio();
    // Integer division happens before scaling: 2200/15 is 146 and 2400/15 is 160, so at a device
    // pixel ratio of 2 the pixel read is (292, 320).
    QCOMPARE(pictureWhileOpen.pixelColor(static_cast<int>(2200 / 15 * ratio),
                                         static_cast<int>(2400 / 15 * ratio)),
             QColor(Qt::black));

    // After the box is closed, the lost round costs the total 3 points and a fresh round starts on
    // the same puzzle.
    QCOMPARE(textOf(QStringLiteral("txtOsszesPontszam")), QStringLiteral("-3"));
    QCOMPARE(textOf(QStringLiteral("txtAktualisPontszam")), QStringLiteral("10"));
    QCOMPARE(textOf(QStringLiteral("txtEzMarVolt")), QString());
    QCOMPARE(textOf(QStringLiteral("txtTitok")), mumiaMasked);
    QCOMPARE(textOf(QStringLiteral("txtEgyBetu")), QString());
    const QImage cleared = picture->image();
    // Every pixel is the background yellow: the whole figure has been wiped.
    for (int y = 0; y < cleared.height(); ++y) {
        for (int x = 0; x < cleared.width(); ++x) {
            QCOMPARE(cleared.pixelColor(x, y), QColor(255, 255, 0));
        }
    }
    // The letter box is the window's focus, taken up again when the window is active once more
    // (the offscreen platform gives nothing back the activation a closed box had).
    QCOMPARE(window().focusWidget(), control<QLineEdit>(QStringLiteral("txtEgyBetu")));
}

// Each row's total follows the points rule: no error keeps 10; one error (O) leaves 7; three
// errors (x, y, z) leave 5.
void FrmFolapTest::roundsWon_data() {
    QTest::addColumn<QStringList>("letters");
    QTest::addColumn<QString>("solution");  // typed and sent with its button when not empty
    QTest::addColumn<QString>("total");

    QTest::newRow("every letter, small and accented")
        << QStringList{"m", QStringLiteral(u"ú"), "I", "a"} << ""
        << "10";
    QTest::newRow("solution after three errors")
        << QStringList{"x", "m", "y", "z"} << QStringLiteral(u"múmia") << "5";
    QTest::newRow("last letter after one error")
        << QStringList{"O", "M", QStringLiteral(u"Ú"), "I", "A"} << ""
        << "7";
}

void FrmFolapTest::roundsWon() {
    QFETCH(QStringList, letters);
    QFETCH(QString, solution);
    QFETCH(QString, total);
    showAndActivate();

    // Answers the single win box, whose text is then compared.
    MessageBoxAnswerer answerer;
    for (const QString& letter : letters) {
        guessLetter(letter);
    }
    if (!solution.isEmpty()) {
        typeText(control<QLineEdit>(QStringLiteral("txtMegfejtes")), solution);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdMegfejtésOK")), Qt::LeftButton);
    }
    QCOMPARE(answerer.seen().size(), std::size_t{1});
    QCOMPARE(answerer.seen().front().text, wonText);
    QCOMPARE(textOf(QStringLiteral("txtOsszesPontszam")), total);
    QCOMPARE(textOf(QStringLiteral("txtAktualisPontszam")), QStringLiteral("10"));
    QCOMPARE(textOf(QStringLiteral("txtTitok")), mumiaMasked);
    QCOMPARE(textOf(QStringLiteral("txtMegfejtes")), QString());
    QCOMPARE(textOf(QStringLiteral("txtEzMarVolt")), QString());
}

// The list order is Filmcím, Fogalom, Hardware, Minden, Növény Állat, Ország Város, Tárgy, Zene.
// Starting from "Minden" (index 3), Down gives index 4 and Up gives index 2. From "Zene", the last
// item, Down stays put. "Valami" matches no item, so the move starts from the last name shown,
// "Minden". A refused "zene" is replaced by "Filmcím", from which Down gives "Fogalom".
void FrmFolapTest::arrowKeysMoveFromTheNameShown_data() {
    // What is typed into the list ("" for nothing), whether "Mehet!" then applies it, the key
    // pressed in the list, and the text it shows then.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Down from the text at start")
        << QString() << false << int{Qt::Key_Down} << QStringLiteral(u"Növény, Állat");
    QTest::newRow("Up from the text at start")
        << QString() << false << int{Qt::Key_Up} << QStringLiteral("Hardware");
    QTest::newRow("Up from a typed name")
        << QStringLiteral("Zene") << false << int{Qt::Key_Up} << QStringLiteral(u"Tárgy");
    QTest::newRow("Down from a typed name with accents")
        << QStringLiteral(u"Ország, Város") << false << int{Qt::Key_Down}
        << QStringLiteral(u"Tárgy");
    QTest::newRow("Down from a typed name at the end stays")
        << QStringLiteral("Zene") << false << int{Qt::Key_Down} << QStringLiteral("Zene");
    QTest::newRow("Down from the name written back for an unknown category")
        << QStringLiteral("zene") << true << int{Qt::Key_Down} << QStringLiteral("Fogalom");
    QTest::newRow("a text that is no name moves from the last name shown")
        << QStringLiteral("Valami") << false << int{Qt::Key_Down}
        << QStringLiteral(u"Növény, Állat");
}

void FrmFolapTest::arrowKeysMoveFromTheNameShown() {
    QFETCH(QString, typed);
    QFETCH(bool, applied);
    QFETCH(int, key);
    QFETCH(QString, shown);
    showAndActivate();
    auto* list = control<QComboBox>(QStringLiteral("txtMufajValaszto"));
    list->setFocus();
    if (!typed.isEmpty()) {
        list->lineEdit()->selectAll();
        typeText(list, typed);
    }
    if (applied) {
        // "MÚMIA" is in play: the unknown name gives way to its category, "Filmcím".
        const MessageBoxAnswerer answerer;
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdMufajValasztas")),
                          Qt::LeftButton);
        QCOMPARE(answerer.seen().size(), std::size_t{1});
        QCOMPARE(list->currentText(), QStringLiteral(u"Filmcím"));
        // The click moved the focus away, so it is set back on the list before the key is sent.
        list->setFocus();
    }
    QTest::keyClick(list, static_cast<Qt::Key>(key));
    QCOMPARE(list->currentText(), shown);
    // The current index must agree with the text shown, not only the edit field.
    QCOMPARE(list->itemText(list->currentIndex()), shown);
}

void FrmFolapTest::unknownCategoryIsRefused() {
    showAndActivate();
    guessLetter(QStringLiteral("B"));
    auto* list = control<QComboBox>(QStringLiteral("txtMufajValaszto"));
    list->setFocus();
    list->lineEdit()->selectAll();
    typeText(list, QStringLiteral("zene"));

    MessageBoxAnswerer answerer;
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdMufajValasztas")), Qt::LeftButton);
    QCOMPARE(answerer.seen().size(), std::size_t{1});
    QCOMPARE(answerer.seen().front().title, QStringLiteral("Vurmalo"));
    QCOMPARE(answerer.seen().front().text, QStringLiteral(u"Ismeretlen műfajt adott meg!!!"));
    QCOMPARE(answerer.seen().front().icon, QMessageBox::Critical);
    // The list falls back to the category in play, and the round goes on.
    QCOMPARE(list->currentText(), QStringLiteral(u"Filmcím"));
    // The refused category leaves the round untouched: one error recorded and 7 points.
    QCOMPARE(textOf(QStringLiteral("txtEzMarVolt")), QStringLiteral(" B;"));
    QCOMPARE(textOf(QStringLiteral("txtAktualisPontszam")), QStringLiteral("7"));
}

void FrmFolapTest::knownCategoryStartsAFreshRound() {
    showAndActivate();
    guessLetter(QStringLiteral("B"));
    guessLetter(QStringLiteral("C"));
    typeText(control<QLineEdit>(QStringLiteral("txtMegfejtes")), QStringLiteral("félig"));
    auto* list = control<QComboBox>(QStringLiteral("txtMufajValaszto"));
    // Choosing from the list rather than typing avoids any question of what typed text counts as
    // the category.
    list->setCurrentIndex(list->findText(QStringLiteral("Hardware")));

    MessageBoxAnswerer answerer;
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdMufajValasztas")), Qt::LeftButton);
    // A known category raises no box.
    QVERIFY(answerer.seen().empty());
    QCOMPARE(textOf(QStringLiteral("txtMufaj")), QStringLiteral("Hardware"));
    // Draw number 1401, "BILLENTYŰZET".
    QCOMPARE(textOf(QStringLiteral("txtTitok")),
             QStringLiteral("_  _  _  _  _  _  _  _  _  _  _  _"));
    QCOMPARE(textOf(QStringLiteral("txtEzMarVolt")), QString());
    QCOMPARE(textOf(QStringLiteral("txtAktualisPontszam")), QStringLiteral("10"));
    // The new round starts with an empty total, and the half-typed solution is kept.
    QCOMPARE(textOf(QStringLiteral("txtOsszesPontszam")), QString());
    QCOMPARE(textOf(QStringLiteral("txtMegfejtes")), QStringLiteral(u"félig"));
    QCOMPARE(window().game().state().Rejtveny, QStringLiteral(u"BILLENTYŰZET"));
    const QImage picture = control<GallowsPicture>(QStringLiteral("pboxRajz"))->image();
    QVERIFY(picture.allGray() == false);
    // Before the switch, the two errors drew the ground line; this point on it is yellow again, so
    // the picture was cleared.
    QCOMPARE(picture.pixelColor(static_cast<int>(1650 / 15 * picture.devicePixelRatio()),
                                static_cast<int>(2700 / 15 * picture.devicePixelRatio())),
             QColor(255, 255, 0));
}

void FrmFolapTest::galleryFollowsTheErrors() {
    showAndActivate();
    auto* picture = control<GallowsPicture>(QStringLiteral("pboxRajz"));
    // Divides by 15.0 so no integer rounding happens before scaling: 1650 and 2700 map to (110,
    // 180) at a device pixel ratio of 1.
    const auto pixel = [picture](int x, int y) {
        const QImage image = picture->image();
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(static_cast<int>(x / 15.0 * ratio),
                                static_cast<int>(y / 15.0 * ratio));
    };
    const QColor black(Qt::black);
    // A point on the ground line, and the top of the head (where the rope ends).
    QVERIFY(pixel(1650, 2700) != black);
    guessLetter(QStringLiteral("B"));
    // The first error draws the ground line.
    QCOMPARE(pixel(1650, 2700), black);
    guessLetter(QStringLiteral("C"));
    guessLetter(QStringLiteral("D"));
    QVERIFY(pixel(1800, 1100) != black);  // the bottom of the head is not there yet
    guessLetter(QStringLiteral("E"));
    QCOMPARE(pixel(1800, 1100), black);
    // Displays follow the points table.
    QCOMPARE(textOf(QStringLiteral("txtAktualisPontszam")), QStringLiteral("4"));
}

// The key matches the letter after the & in each button's text.
void FrmFolapTest::accessKeysClickTheirButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("Alt+I") << int(Qt::Key_I) << "cmdOpenInfo";
    QTest::newRow("Alt+K") << int(Qt::Key_K) << "cmdKilepes";
    QTest::newRow("Alt+T") << int(Qt::Key_T) << "cmdOpenTopList";
}

void FrmFolapTest::accessKeysClickTheirButtons() {
    QFETCH(int, key);
    QFETCH(QString, button);
    showAndActivate();
    // One spy per push button, keyed by object name, so every other button can be checked for no
    // click.
    std::map<QString, std::unique_ptr<QSignalSpy>> clicks;
    for (QPushButton* each : window().findChildren<QPushButton*>()) {
        clicks[each->objectName()] = std::make_unique<QSignalSpy>(each, &QPushButton::clicked);
    }
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), Qt::AltModifier);
    // An access key clicks its button with the short animation of a press, so the click comes
    // a moment later.
    QVERIFY(QTest::qWaitFor([&] { return clicks.at(button)->count() == 1; }));
    for (const auto& [name, spy] : clicks) {
        QCOMPARE(spy->count(), name == button ? 1 : 0);
    }
    // The letter box, which had the focus, did not take the letter.
    QCOMPARE(textOf(QStringLiteral("txtEgyBetu")), QString());
}

void FrmFolapTest::otherWindowsOpenAtMostOnce() {
    showAndActivate();
    // Counts only visible windows of each kind; each true comparison adds 1.
    const auto count = [] {
        struct Counts {
            int info = 0, closing = 0, viewer = 0;
        } counts;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            counts.info += qobject_cast<FrmInfo*>(top) != nullptr && top->isVisible();
            counts.closing += qobject_cast<FrmTopLista*>(top) != nullptr && top->isVisible();
            counts.viewer += qobject_cast<FrmTopListaMutat*>(top) != nullptr && top->isVisible();
        }
        return std::array{counts.info, counts.closing, counts.viewer};
    };
    const auto click = [this](const char* name) {
        QTest::mouseClick(control<QPushButton>(QString::fromUtf8(name)), Qt::LeftButton);
    };
    click("cmdOpenInfo");
    click("cmdKilepes");
    click("cmdOpenTopList");
    QCOMPARE(count(), (std::array{1, 1, 1}));
    // Each opens in the middle of the screen.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The main window and any message box are skipped. Allowing one pixel of Manhattan
        // distance absorbs the rounding when a size is odd.
        if (top != window_.get() && top->isVisible() && !top->inherits("QMessageBox")) {
            const QPoint offset =
                top->frameGeometry().center() - top->screen()->availableGeometry().center();
            QVERIFY2(offset.manhattanLength() <= 1, qPrintable(top->objectName()));
        }
    }
    // Clicking again brings no second copy of any of the three windows.
    click("cmdOpenInfo");
    click("cmdKilepes");
    click("cmdOpenTopList");
    QCOMPARE(count(), (std::array{1, 1, 1}));

    // The closing window reads the main window's total; the main window stays usable meanwhile.
    guessLetter(QStringLiteral("B"));
    QCOMPARE(textOf(QStringLiteral("txtEzMarVolt")), QStringLiteral(" B;"));

    // A closed window is gone; the next click opens a new one.
    QPointer<QWidget> info;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<FrmInfo*>(top) != nullptr) {
            info = top;
        }
    }
    QVERIFY(info);
    info->close();
    QVERIFY(QTest::qWaitFor([&] { return info.isNull(); }));
    QCOMPARE(count(), (std::array{0, 1, 1}));
    click("cmdOpenInfo");
    QCOMPARE(count(), (std::array{1, 1, 1}));

    // The main window takes the ones still open with it.
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(count(), (std::array{0, 0, 0}));
}

// Returns the first visible closing window only once it is active, because the tests type into its
// focused box; it returns null if none appears or it never becomes active.
FrmTopLista* FrmFolapTest::openClosingWindow() {
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdKilepes")), Qt::LeftButton);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* closing = qobject_cast<FrmTopLista*>(top);
            closing != nullptr && closing->isVisible()) {
            return QTest::qWaitForWindowActive(closing) ? closing : nullptr;
        }
    }
    return nullptr;
}

void FrmFolapTest::closingWindowOpenedAgain_data() {
    QTest::addColumn<bool>("saveRequest");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("typedAgain");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray withOdon(roomWithOdon);
    // After a save request the window opened again shows the row saved, with its name.
    QTest::newRow("saved at the request, Enter")
        << true << QStringLiteral("Ödön") << QString() << withOdon;
    QTest::newRow("saved at the request, renamed")
        << true << QStringLiteral("Ödön") << QStringLiteral("Ödön Kiss")
        << QByteArray(
               "\"Anna\",\"30\",\"B\xE9la\",\"25\",\"\xD6"
               "d\xF6n Kiss\",\"-3\",\"Csaba\",\"-5\",\"D\xF3ra\",\"-6\"\r\n");
    // Before any save the window opened again ranks the total afresh; the name is typed again.
    QTest::newRow("nothing saved, ranked afresh")
        << false << QString() << QStringLiteral("Ödön") << withOdon;
}

// The total -3 of a lost round takes place 3 of Anna 30, Béla 25, Csaba -5, Dóra -6, Elek -7 and
// "Ödön" is typed; the closing window is then closed by its title bar, with or without a save at
// the session manager's save request in between, and "Kilépés" opens it again. Whatever happened,
// Enter leaves the total in the list once.
void FrmFolapTest::closingWindowOpenedAgain() {
    QFETCH(bool, saveRequest);
    QFETCH(QString, shownName);
    QFETCH(QString, typedAgain);
    QFETCH(QByteArray, saved);

    QFile file(QDir(dir_->path()).filePath(QStringLiteral("vurmalo.pont")));
    // Opens and closes the file on each call, so every read sees what is on disk now; a file that
    // cannot be opened reads as empty.
    const auto fileBytes = [&file] {
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        return bytes;
    };
    // Replaces the list the constructor wrote with a known one, before the window is shown.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // sizeof counts the terminating NUL, which is not written.
    QVERIFY(file.write(roomBeforeOdon) == qsizetype{sizeof roomBeforeOdon - 1});
    file.close();
    showAndActivate();
    {
        // Scoped, so this answerer is gone before the closing window opens; it only answers the
        // lost-round box.
        const MessageBoxAnswerer answerer(QMessageBox::Ok);
        // Eight wrong letters lose the round, leaving a total of -3.
        for (const QChar letter : QStringLiteral("BCDEFGHJ")) {
            guessLetter(letter);
        }
        QCOMPARE(answerer.seen().size(), std::size_t{1});
    }
    QCOMPARE(textOf(QStringLiteral("txtOsszesPontszam")), QStringLiteral("-3"));

    QPointer<FrmTopLista> first = openClosingWindow();
    QVERIFY(first);
    // -3 ranks below Béla 25 and above Csaba -5, so the name box of place 3 takes the focus.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtTopNev3"));
    typeText(QApplication::focusWidget(), QStringLiteral("Ödön"));
    if (saveRequest) {
        window().saveBeforeSessionEnd();
        QCOMPARE(fileBytes(), QByteArray(roomWithOdon));
    } else {
        QCOMPARE(fileBytes(), QByteArray(roomBeforeOdon));
    }
    QVERIFY(first->close());
    QVERIFY(QTest::qWaitFor([&] { return first.isNull(); }));
    // Closing through the title bar does not end the program.
    QVERIFY(ends_->codes().isEmpty());

    FrmTopLista* again = openClosingWindow();
    QVERIFY(again != nullptr);
    QStringList shown;
    for (const char* text : {"Anna", "30", "Béla", "25", "", "-3", "Csaba", "-5", "Dóra", "-6"}) {
        shown << QString::fromUtf8(text);
    }
    // Place 3's name is shown only when the first window saved it; otherwise it is empty and must
    // be typed again.
    shown[4] = shownName;
    QStringList boxes;
    for (int place = 1; place <= 5; ++place) {
        boxes << again->findChild<QLineEdit*>(QStringLiteral("txtTopNev%1").arg(place))->text()
              << again->findChild<QLineEdit*>(QStringLiteral("txtTopPont%1").arg(place))->text();
    }
    QCOMPARE(boxes, shown);
    auto* name = again->findChild<QLineEdit*>(QStringLiteral("txtTopNev3"));
    QCOMPARE(QApplication::focusWidget(), name);
    QVERIFY(name->isEnabled() && !name->isReadOnly());
    if (!typedAgain.isEmpty()) {
        name->selectAll();
        typeText(name, typedAgain);
    }
    // Enter saves the list and ends the program with code 0. The file then holds the total exactly
    // once, whether or not it was saved before.
    QTest::keyClick(name, Qt::Key_Return);

    QCOMPARE(fileBytes(), saved);
    // Set so that the comparison in cleanup also expects this one end.
    expectedEnds_ = {0};
    QCOMPARE(ends_->codes(), expectedEnds_);
}

void FrmFolapTest::tabWalksTheControlsInOrder() {
    showAndActivate();
    // The list starts and ends on cmdKilepes, so it also checks that Tab wraps round from the last
    // control to the first.
    const QStringList order{
        "cmdKilepes",
        "cmdOpenInfo",
        "pboxRajz",
        "txtMegfejtes",
        "txtEgyBetu",
        "cmdEgyBetuOK",
        QStringLiteral(u"cmdMegfejtésOK"),
        "cmdOpenTopList",
        "txtMufajValaszto",
        "txtMufaj",
        "cmdMufajValasztas",
        "cmdKilepes",
    };
    const auto focusedName = [] {
        QWidget* focus = QApplication::focusWidget();
        // The list's own edit field stands for the list.
        if (focus != nullptr && qobject_cast<QComboBox*>(focus->parentWidget()) != nullptr) {
            focus = focus->parentWidget();
        }
        return focus != nullptr ? focus->objectName() : QString();
    };
    control<QWidget>(order.front())->setFocus();
    QCOMPARE(focusedName(), order.front());
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedName(), order[i]);
    }
    // Starts at the next-to-last entry, because Shift+Tab from the wrapped cmdKilepes steps back
    // to cmdMufajValasztas; it then walks down to index 0.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), order[i]);
    }
}

// Creates the application object the widgets need and runs every slot above in order.
QTEST_MAIN(FrmFolapTest)
#include "FrmFolapTest.moc"
