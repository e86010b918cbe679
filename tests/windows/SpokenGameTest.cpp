#include "AccessibleEvents.h"
#include "FixedRandom.h"
#include "MessageBoxAnswerer.h"
#include "RecordedEnds.h"
#include "TypeText.h"
#include "forms/Face.h"
#include "windows/FrmFolap.h"
#include "windows/FrmTopLista.h"
#include "windows/GameSpeech.h"

#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace vurmalo;
using vurmalo::test::AccessibleEvents;
using vurmalo::test::FixedRandom;
using vurmalo::test::MessageBoxAnswerer;
using vurmalo::test::RecordedEnds;
using vurmalo::test::typeText;

namespace {

// The rows whose moves end a round.
const QStringList roundEnds{QStringLiteral("the right solution"),
                            QStringLiteral("the last letter")};

}  // namespace

// What a player who cannot see the main window is told after each move, with "MÚMIA", the first
// puzzle of "Minden", which FixedRandom draws: what the move did and the round as it stands, in
// the description of the letter box. Qt tells screen readers nothing on the
// offscreen platform, so the test runs with an accessibility bus, as a screen reader has it.
class SpokenGameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachMoveIsTold_data();
    void eachMoveIsTold();
    void closingWindowTellsThePlaceTaken();
    void puzzleCellsAreNamed_data();
    void puzzleCellsAreNamed();

private:
    template <class Widget>
    [[nodiscard]] Widget* control(const QString& name) const {
        auto* widget = window_->findChild<Widget*>(name);
        if (widget == nullptr) {
            qFatal("no control %s", qPrintable(name));
        }
        return widget;
    }
    // Runs a move written as "L:letter" (typed, then Enter in the letter box), "S:solution"
    // (typed into its box, then its button) or "C:category" (typed into the list, then
    // "Mehet!").
    void play(const QString& move);

    std::unique_ptr<QTemporaryDir> dir_;
    FixedRandom random_;
    std::unique_ptr<RecordedEnds> ends_;
    std::unique_ptr<FrmFolap> window_;
};

void SpokenGameTest::initTestCase() {
    installGameFace();
    // Qt switches its accessibility on once it has found the accessibility bus.
    QVERIFY(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
}

void SpokenGameTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    ends_ = std::make_unique<RecordedEnds>();
    window_ = std::make_unique<FrmFolap>(QDir(dir_->path()), *ends_, &random_);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void SpokenGameTest::cleanup() {
    window_.reset();
    dir_.reset();
    ends_.reset();
}

void SpokenGameTest::play(const QString& move) {
    const QString typed = move.mid(2);
    if (move.startsWith(u"L:")) {
        auto* letter = control<QLineEdit>(QStringLiteral("txtEgyBetu"));
        letter->setFocus();
        typeText(letter, typed);
        QTest::keyClick(letter, Qt::Key_Return);
    } else if (move.startsWith(u"S:")) {
        auto* solution = control<QLineEdit>(QStringLiteral("txtMegfejtes"));
        solution->setFocus();
        typeText(solution, typed);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdMegfejtésOK")), Qt::LeftButton);
    } else {
        QLineEdit* list = control<QComboBox>(QStringLiteral("txtMufajValaszto"))->lineEdit();
        list->selectAll();
        typeText(list, typed);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdMufajValasztas")),
                          Qt::LeftButton);
    }
}

void SpokenGameTest::eachMoveIsTold_data() {
    QTest::addColumn<QStringList>("moves");
    // What the player hears at once, the focus staying where it was.
    QTest::addColumn<QStringList>("heard");
    // The letter box's description after the moves, which a screen reader reads when the box
    // takes the focus; %1 stands for the category shown.
    QTest::addColumn<QString>("description");

    const QString missQ = QStringLiteral(
        "Nincs benne: Q. Feladvány, 1 szó, 5 betű: üres, üres, üres, üres, üres. Még 7 pont "
        "szerezhető, 1 hiba a 8-ból. Rossz tippek: Q. Műfaj: %1. Összesen még nincs pont.");
    const QString hitM = QStringLiteral(
        "Talált: M. Feladvány, 1 szó, 5 betű: M, üres, M, üres, üres. Még 10 pont szerezhető, 0 "
        "hiba a 8-ból. Rossz tipp még nincs. Műfaj: %1. Összesen még nincs pont.");
    const QString hitAccented = QStringLiteral(
        "Talált: Ú. Feladvány, 1 szó, 5 betű: M, Ú, M, üres, üres. Még 10 pont szerezhető, 0 "
        "hiba a 8-ból. Rossz tipp még nincs. Műfaj: %1. Összesen még nincs pont.");
    const QString start = QStringLiteral(
        "Feladvány, 1 szó, 5 betű: üres, üres, üres, üres, üres. Még 10 pont szerezhető, 0 hiba "
        "a 8-ból. Rossz tipp még nincs. Műfaj: %1. Összesen még nincs pont.");

    QTest::newRow("a miss") << QStringList{QStringLiteral("L:q")} << QStringList{missQ} << missQ;
    QTest::newRow("hits in lower case, accented too")
        << QStringList{QStringLiteral("L:m"), QStringLiteral("L:ú")}
        << QStringList{hitM, hitAccented} << hitAccented;
    const QString missBlank = QStringLiteral(
        "Nincs benne: szóköz. Feladvány, 1 szó, 5 betű: üres, üres, üres, üres, üres. Még 7 pont "
        "szerezhető, 1 hiba a 8-ból. Rossz tippek: szóköz. Műfaj: %1. Összesen még nincs pont.");
    QTest::newRow("a blank tried as the letter is named")
        << QStringList{QStringLiteral("L: ")} << QStringList{missBlank} << missBlank;
    // A letter guess that changes nothing is answered all the same, every time, also where the
    // answer is word for word the last one.
    QTest::newRow("Enter with nothing typed tells nothing")
        << QStringList{QStringLiteral("L:")} << QStringList{} << start;
    QTest::newRow("Enter with nothing typed keeps what the last move did")
        << QStringList{QStringLiteral("L:q"), QStringLiteral("L:")} << QStringList{missQ} << missQ;
    const QString shownM = QStringLiteral(
        "Már látszik: M. Feladvány, 1 szó, 5 betű: M, üres, M, üres, üres. Még 10 pont "
        "szerezhető, 0 hiba a 8-ból. Rossz tipp még nincs. Műfaj: %1. Összesen még nincs pont.");
    QTest::newRow("a letter found before, twice, in either case")
        << QStringList{QStringLiteral("L:m"), QStringLiteral("L:M"), QStringLiteral("L:m")}
        << QStringList{hitM, shownM, shownM} << shownM;
    // The solution's button has the focus, which goes back to the letter box: the box is read
    // out as it takes it.
    QTest::newRow("a wrong solution")
        << QStringList{QStringLiteral("L:q"), QStringLiteral("S:mama")} << QStringList{missQ}
        << QStringLiteral(
               "Rossz megfejtés. Feladvány, 1 szó, 5 betű: üres, üres, üres, üres, üres. Még 6 "
               "pont szerezhető, 2 hiba a 8-ból. Rossz tippek: Q, hibás megfejtés. Műfaj: %1. "
               "Összesen még nincs pont.");
    // The round's message box says how it ended; the letter box then tells the next puzzle.
    QTest::newRow("the right solution")
        << QStringList{QStringLiteral("L:q"), QStringLiteral("S:múmia")} << QStringList{missQ}
        << QStringLiteral(
               "Új feladvány. Feladvány, 1 szó, 5 betű: üres, üres, üres, üres, üres. Még 10 pont "
               "szerezhető, 0 hiba a 8-ból. Rossz tipp még nincs. Műfaj: %1. Összesen 7 pont.");
    QTest::newRow("the last letter")
        << QStringList{QStringLiteral("L:m"), QStringLiteral("L:ú"), QStringLiteral("L:i"),
                       QStringLiteral("L:a")}
        << QStringList{hitM, hitAccented,
                       QStringLiteral("Talált: I. Feladvány, 1 szó, 5 betű: M, Ú, M, I, üres. Még "
                                      "10 pont szerezhető, 0 hiba a 8-ból. Rossz tipp még nincs. "
                                      "Műfaj: %1. Összesen még nincs pont.")}
        << QStringLiteral(
               "Új feladvány. Feladvány, 1 szó, 5 betű: üres, üres, üres, üres, üres. Még 10 pont "
               "szerezhető, 0 hiba a 8-ból. Rossz tipp még nincs. Műfaj: %1. Összesen 10 pont.");
    // "BILLENTYŰZET", the first of "Hardware". The focus stays on "Mehet!".
    const QString hardware = QStringLiteral(
        "Új feladvány. Feladvány, 1 szó, 12 betű: üres, üres, üres, üres, üres, üres, üres, üres, "
        "üres, üres, üres, üres. Még 10 pont szerezhető, 0 hiba a 8-ból. Rossz tipp még nincs. "
        "Műfaj: %1. Összesen még nincs pont.");
    QTest::newRow("a new category")
        << QStringList{QStringLiteral("C:Hardware")} << QStringList{hardware} << hardware;
    QTest::newRow("an unknown category tells nothing")
        << QStringList{QStringLiteral("C:Semmi")} << QStringList{} << start;
}

void SpokenGameTest::eachMoveIsTold() {
    QFETCH(QStringList, moves);
    QFETCH(QStringList, heard);
    QFETCH(QString, description);
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    const MessageBoxAnswerer answerer;
    AccessibleEvents events;
    for (const QString& move : moves) {
        play(move);
    }
    // The category shown at the end is the one of every puzzle told in a row.
    const QString category = control<QLineEdit>(QStringLiteral("txtMufaj"))->text();
    QStringList expected;
    for (const QString& told : heard) {
        expected.append(told.arg(category));
    }
    // After the message box of a round's end, the letter box is read out as the focus comes
    // back to it. Qt 6.8 also tells the box's new description as it changes while Qt's focus
    // is back on the box already; Orca, still on the message box then, leaves it unsaid.
    QStringList told = events.news();
    if (roundEnds.contains(row) && told.size() == expected.size() + 1 &&
        told.back() == description.arg(category)) {
        told.removeLast();
    }
    QCOMPARE(told, expected);
    QAccessibleInterface* letterBox =
        QAccessible::queryAccessibleInterface(control<QLineEdit>(QStringLiteral("txtEgyBetu")));
    QCOMPARE(letterBox->text(QAccessible::Description), description.arg(category));
    // The puzzle is never read out as its marks.
    QVERIFY(!letterBox->text(QAccessible::Description).contains(u'_'));
}

void SpokenGameTest::closingWindowTellsThePlaceTaken() {
    window_.reset();
    QFile file(dir_->filePath(QStringLiteral("vurmalo.pont")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "\"Anna\",\"100\",\"Bela\",\"-20\",\"Cili\",\"-30\",\"Dani\",\"-40\",\"Emil\","
        "\"-50\"\r\n");
    file.close();
    AccessibleEvents heard;
    const auto totalText = [] { return QStringLiteral("4"); };
    std::optional<vurmalo::OwnRow> ownRow;
    FrmTopLista closing(QDir(dir_->path()), totalText, ownRow, *ends_);
    closing.show();
    QVERIFY(QTest::qWaitForWindowActive(&closing));

    const QString told = QStringLiteral(
        "Bekerültél a toplistára: 2. hely, 4 pont. Írd be a neved, és nyomd meg az Entert.");
    QCOMPARE(heard.news(), QStringList{told});
    auto* name = closing.findChild<QLineEdit*>(QStringLiteral("txtTopNev2"));
    QVERIFY(name != nullptr);
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Description), told);
}

void SpokenGameTest::puzzleCellsAreNamed_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("hidden and found")
        << QStringLiteral("K_Ő_") << QStringLiteral("K, üres, Ő, üres");
    QTest::newRow("two words") << QStringLiteral("A_ _B")
                               << QStringLiteral("A, üres, szóköz, üres, B");
    QTest::newRow("hyphen") << QStringLiteral("_-_") << QStringLiteral("üres, kötőjel, üres");
    QTest::newRow("comma") << QStringLiteral("_, _")
                           << QStringLiteral("üres, vessző, szóköz, üres");
    QTest::newRow("full stops") << QStringLiteral("_._.")
                                << QStringLiteral("üres, pont, üres, pont");
    QTest::newRow("slash and digits") << QStringLiteral("1/_") << QStringLiteral("1, perjel, üres");
}

void SpokenGameTest::puzzleCellsAreNamed() {
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    const QList<uint> cells = shown.toUcs4();
    QCOMPARE(spokenPuzzle(std::u32string(cells.begin(), cells.end())), spoken);
}

QTEST_MAIN(SpokenGameTest)
#include "SpokenGameTest.moc"
