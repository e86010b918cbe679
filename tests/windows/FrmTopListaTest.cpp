#include "AnotherApplication.h"
#include "EntrySaveCases.h"
#include "MessageBoxAnswerer.h"
#include "OwnRowCases.h"
#include "RankingCases.h"
#include "RecordedEnds.h"
#include "TopListFileBytes.h"
#include "TopListWindowChecks.h"
#include "TypeText.h"

#include "toplist/TopListFile.h"
#include "toplist/TopListFormat.h"
#include "windows/FrmTopLista.h"
#include "windows/FrmTopListaMutat.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using vurmalo::FrmTopLista;
using vurmalo::listOf;
using vurmalo::test::AnotherApplication;
using vurmalo::test::EntrySaveCase;
using vurmalo::test::entrySaveCases;
using vurmalo::test::OwnRowCase;
using vurmalo::test::ownRowCases;
using vurmalo::test::RankingCase;
using vurmalo::test::rankingCases;
using vurmalo::test::RecordedEnds;
using vurmalo::test::typeText;

// The closing window over a temporary directory whose top-list file starts as the default list.
// The row a save at the session's save request wrote is the game's, held here as the main window
// holds it, so that a window opened again after a title-bar close is given it too.
class FrmTopListaTest : public QObject {
    Q_OBJECT

private:
    [[nodiscard]] QDir dir() const { return QDir(dir_->path()); }

    // Creates the window and shows it; a window open before is gone.
    void open() {
        window_.reset();
        const auto totalText = [this] { return total_; };
        window_ = std::make_unique<FrmTopLista>(dir(), totalText, ownRow_, *ends_);
        window_->show();
    }

    // Opens the window with the given total and waits until its first activation has run.
    [[nodiscard]] bool openWithTotal(const QString& total) {
        total_ = total;
        open();
        return QTest::qWaitForWindowActive(window_.get());
    }

    [[nodiscard]] QLineEdit* box(const QString& name) const {
        return window_->findChild<QLineEdit*>(name);
    }

    [[nodiscard]] QStringList boxTexts() const { return topListBoxTexts(*window_); }

    // The places whose name box is open for typing; every other box must be shut.
    [[nodiscard]] QList<int> editablePlaces() const {
        QList<int> places;
        for (int place = 1; place <= 5; ++place) {
            const QLineEdit* name = box(QStringLiteral("txtTopNev%1").arg(place));
            if (name->isEnabled() && !name->isReadOnly()) {
                places << place;
            }
            const QLineEdit* score = box(QStringLiteral("txtTopPont%1").arg(place));
            if (score->isEnabled() || !score->isReadOnly()) {
                places << -place;
            }
        }
        return places;
    }

    // The texts of the ten boxes for a list.
    [[nodiscard]] static QStringList textsOf(const vurmalo::TopList& list) {
        QStringList texts;
        for (const vurmalo::TopListEntry& entry : list) {
            texts << entry.name << entry.score;
        }
        return texts;
    }

    // The closing window over Anna 30, Béla 25, Csaba -5, Dóra -6, Elek -7 with the total -3:
    // "Ödön" typed on place 3 and saved at the session manager's save request.
    void saveOdonBeforeTheSessionEnds() {
        QVERIFY(writeTopListBytes(dir(), vurmalo::formatSaved(vurmalo::test::roomBeforeOdon())));
        QVERIFY(openWithTotal(QString::fromUtf8(vurmalo::test::odonTotal)));
        QCOMPARE(QApplication::focusWidget(), box(QStringLiteral("txtTopNev3")));
        typeText(QApplication::focusWidget(), QStringLiteral("Ödön"));
        window_->saveBeforeSessionEnd();
        QCOMPARE(readTopListBytes(dir()), vurmalo::formatSaved(vurmalo::test::roomWithOdon()));
        QVERIFY(ends_->codes().isEmpty());
    }

    // Replaces the text of a name box as a player does: select all, then type.
    static void retype(QLineEdit* name, const QString& text) {
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Delete);
        typeText(name, text);
    }

    // Activates another window of the program and then the closing window again.
    void leaveAndComeBack() {
        QWidget other;
        other.setWindowTitle(QStringLiteral("other"));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    // Closes the window by its title bar and opens a new one, as the main window's exit button
    // does, and waits until its first activation has run.
    void closeAndOpenAgain() {
        QVERIFY(window_->close());
        open();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::optional<vurmalo::OwnRow> ownRow_;
    std::unique_ptr<FrmTopLista> window_;
    QString total_;
    std::unique_ptr<RecordedEnds> ends_;

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(writeTopListBytes(dir(), defaultFormBytes));
        total_.clear();
        ownRow_.reset();
        ends_ = std::make_unique<RecordedEnds>();
    }

    void cleanup() {
        window_.reset();
        ends_.reset();
        dir_.reset();
    }

    void ranksTheTotalOnActivation_data() {
        QTest::addColumn<int>("row");
        const std::vector<RankingCase>& cases = rankingCases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            QTest::newRow(cases[i].name) << static_cast<int>(i);
        }
    }

    void ranksTheTotalOnActivation() {
        QFETCH(int, row);
        const RankingCase& ranking = rankingCases().at(static_cast<std::size_t>(row));
        // The default list stays in its default form; any other goes in through a save.
        if (ranking.before != vurmalo::defaultTopList()) {
            QVERIFY(!vurmalo::TopListaFileKiiras(dir(), ranking.before));
        }
        const QByteArray file = readTopListBytes(dir());

        QVERIFY(openWithTotal(QString::fromUtf8(ranking.total)));

        QStringList texts;
        for (const vurmalo::TopListEntry& entry : ranking.after) {
            texts << entry.name << entry.score;
        }
        QCOMPARE(boxTexts(), texts);
        const QList<int> expectedOpen = ranking.place ? QList<int>{*ranking.place} : QList<int>{};
        QCOMPARE(editablePlaces(), expectedOpen);
        const QString focused = ranking.place ? QStringLiteral("txtTopNev%1").arg(*ranking.place)
                                              : QStringLiteral("cmdKilepes");
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // Ranking alone writes nothing.
        QCOMPARE(readTopListBytes(dir()), file);
        QVERIFY(ends_->codes().isEmpty());
    }

    void nameBoxTakesFifteenCharacters() {
        QVERIFY(openWithTotal(QStringLiteral("75")));
        QLineEdit* name = box(QStringLiteral("txtTopNev1"));
        QCOMPARE(QApplication::focusWidget(), name);

        typeText(name, QStringLiteral("ŐŰőűÁÉÍÓÖÚÜáéíó"));
        QCOMPARE(name->text(), QStringLiteral("ŐŰőűÁÉÍÓÖÚÜáéíó"));
        typeText(name, QStringLiteral("x"));
        QCOMPARE(name->text(), QStringLiteral("ŐŰőűÁÉÍÓÖÚÜáéíó"));
        // Room again after a backspace.
        QTest::keyClick(name, Qt::Key_Backspace);
        typeText(name, QStringLiteral("x"));
        QCOMPARE(name->text(), QStringLiteral("ŐŰőűÁÉÍÓÖÚÜáéíx"));
    }

    void nameBoxRefusesWhatTheFileCannotHold_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("double quote") << QStringLiteral("\"") << false;
        QTest::newRow("emoji") << QStringLiteral("\U0001F600") << false;
        QTest::newRow("Cyrillic") << QStringLiteral("Ж") << false;
        QTest::newRow("CJK") << QStringLiteral("中") << false;
        QTest::newRow("euro sign") << QStringLiteral("€") << true;
        QTest::newRow("o double acute") << QStringLiteral("ő") << true;
        QTest::newRow("u double acute") << QStringLiteral("ű") << true;
        QTest::newRow("O double acute") << QStringLiteral("Ő") << true;
        QTest::newRow("U double acute") << QStringLiteral("Ű") << true;
        QTest::newRow("comma") << QStringLiteral(",") << true;
    }

    void nameBoxRefusesWhatTheFileCannotHold() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);

        QVERIFY(openWithTotal(QStringLiteral("75")));
        QLineEdit* name = box(QStringLiteral("txtTopNev1"));
        typeText(name, QStringLiteral("Ab"));
        typeText(name, typed);
        QCOMPARE(name->text(), accepted ? QStringLiteral("Ab") + typed : QStringLiteral("Ab"));
    }

    void enterOrTheButtonSavesAndEnds_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");  // 0: a mouse click on the button
        QTest::addColumn<QByteArray>("saved");

        QTest::newRow("Enter on the button, nothing ranked")
            << ""
            << "" << int(Qt::Key_Return) << QByteArray(savedDefaultBytes);
        QTest::newRow("Enter in the name box, accented name")
            << "75" << QStringLiteral("Győző Űr") << int(Qt::Key_Return)
            << QByteArray(
                   "\"Gy\xF5z\xF5 \xDBr\",\"75\",\"Vexo\",\"75\",\"Vexo\",\"50\","
                   "\"Vexo\",\"30\",\"Vexo\",\"15\"\r\n");
        QTest::newRow("keypad Enter")
            << "16" << QStringLiteral("Anna") << int(Qt::Key_Enter)
            << QByteArray(
                   "\"Vexo\",\"75\",\"Vexo\",\"50\",\"Vexo\",\"30\",\"Anna\",\"16\","
                   "\"Vexo\",\"15\"\r\n");
        QTest::newRow("empty name saved empty")
            << "5"
            << "" << int(Qt::Key_Return)
            << QByteArray(
                   "\"Vexo\",\"75\",\"Vexo\",\"50\",\"Vexo\",\"30\",\"Vexo\",\"15\","
                   "\"\",\"5\"\r\n");
        QTest::newRow("click of the button") << "50" << QStringLiteral("Zsófi, a nagy") << 0
                                             << QByteArray(
                                                    "\"Vexo\",\"75\",\"Zs\xF3"
                                                    "fi, a nagy\",\"50\",\"Vexo\",\"50\","
                                                    "\"Vexo\",\"30\",\"Vexo\",\"15\"\r\n");
    }

    void enterOrTheButtonSavesAndEnds() {
        QFETCH(QString, total);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QByteArray, saved);

        QVERIFY(openWithTotal(total));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        typeText(focused, typed);
        QVERIFY(ends_->codes().isEmpty());
        if (key == 0) {
            QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("cmdKilepes")),
                              Qt::LeftButton);
        } else {
            QTest::keyClick(focused, static_cast<Qt::Key>(key));
        }

        QCOMPARE(readTopListBytes(dir()), saved);
        QCOMPARE(ends_->codes(), QList<int>{0});
    }

    // Another game saves or resets while the window is open: Enter saves into the list the file
    // holds by then, and the window shows what it showed until the program has ended.
    void savesIntoTheListTheFileHoldsNow_data() {
        QTest::addColumn<int>("row");
        const std::vector<EntrySaveCase>& cases = entrySaveCases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // A name box left open by an earlier activation is the core tests' matter.
            if (cases[i].firstBox == nullptr) {
                QTest::newRow(cases[i].name) << static_cast<int>(i);
            }
        }
    }

    void savesIntoTheListTheFileHoldsNow() {
        QFETCH(int, row);
        const EntrySaveCase& save = entrySaveCases().at(static_cast<std::size_t>(row));
        QVERIFY(writeTopListBytes(dir(), save.atRead));
        QVERIFY(openWithTotal(QString::fromUtf8(save.total)));
        typeText(QApplication::focusWidget(), QString::fromUtf8(save.typed));
        const QStringList shown = boxTexts();
        QVERIFY(writeTopListBytes(dir(), save.atSave));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(readTopListBytes(dir()), vurmalo::formatSaved(save.after));
        QCOMPARE(ends_->codes(), QList<int>{0});
        QCOMPARE(boxTexts(), shown);
    }

    // The session manager's save request at a logout saves the entry and lets the program run
    // on; should the session go on, the window shows what was written, and Enter then saves the
    // same list again.
    void aSaveBeforeTheSessionEndsKeepsTheEntryOnce() {
        QVERIFY(openWithTotal(QStringLiteral("16")));
        typeText(QApplication::focusWidget(), QStringLiteral("Anna"));
        const QByteArray anotherGame = vurmalo::formatSaved(
            listOf({"Ádám", "Vexo", "Vexo", "Vexo", "Vexo"}, {"20", "75", "50", "30", "15"}));
        QVERIFY(writeTopListBytes(dir(), anotherGame));
        const QByteArray merged = vurmalo::formatSaved(
            listOf({"Ádám", "Vexo", "Vexo", "Vexo", "Anna"}, {"20", "75", "50", "30", "16"}));

        window_->saveBeforeSessionEnd();
        QCOMPARE(readTopListBytes(dir()), merged);
        QVERIFY(ends_->codes().isEmpty());
        QCOMPARE(boxTexts(), QStringList({QStringLiteral("Ádám"), "20", "Vexo", "75", "Vexo", "50",
                                          "Vexo", "30", "Anna", "16"}));
        // Only the entry's own name is saved from now on: the box of place 4 is shut.
        QCOMPARE(editablePlaces(), QList<int>({5}));
        QCOMPARE(QApplication::focusWidget(), box(QStringLiteral("txtTopNev5")));

        QTest::keyClick(box(QStringLiteral("txtTopNev5")), Qt::Key_Return);
        QCOMPARE(readTopListBytes(dir()), merged);
        QCOMPARE(ends_->codes(), QList<int>{0});
    }

    // After the session's save the player comes back to the window, or closes it by its title bar
    // and opens it again, once other games have saved or reset the list: the total is not ranked
    // again, the row it saved opens where it stands now with the name the file holds, and Enter
    // renames only that row; a row that is gone leaves the file as it is.
    void afterTheSessionSaveOnlyTheOwnRowIsRenamed_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("reopened");
        const std::vector<OwnRowCase>& cases = ownRowCases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // Another row or no row at all is the core tests' matter.
            if (cases[i].row.entry == vurmalo::test::odonsRow().entry &&
                cases[i].row.place == vurmalo::test::odonsRow().place) {
                QTest::addRow("%s, back", cases[i].name) << static_cast<int>(i) << false;
                QTest::addRow("%s, reopened", cases[i].name) << static_cast<int>(i) << true;
            }
        }
    }

    void afterTheSessionSaveOnlyTheOwnRowIsRenamed() {
        QFETCH(int, row);
        QFETCH(bool, reopened);
        const OwnRowCase& rename = ownRowCases().at(static_cast<std::size_t>(row));
        saveOdonBeforeTheSessionEnds();
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(writeTopListBytes(dir(), rename.atSave));
        const vurmalo::TopListRead now = vurmalo::TopListaBeolvasas(dir());
        QVERIFY(!now.error);

        if (reopened) {
            closeAndOpenAgain();
        } else {
            leaveAndComeBack();
        }
        QCOMPARE(boxTexts(), textsOf(now.list));
        const QList<int> expectedOpen = rename.found ? QList<int>{*rename.found} : QList<int>{};
        QCOMPARE(editablePlaces(), expectedOpen);
        if (rename.found) {
            QLineEdit* name = box(QStringLiteral("txtTopNev%1").arg(*rename.found));
            QCOMPARE(QApplication::focusWidget(), name);
            QCOMPARE(name->text(), QStringLiteral("Ödön"));
            retype(name, QString::fromUtf8(rename.typed));
        } else {
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdKilepes"));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        QCOMPARE(readTopListBytes(dir()),
                 rename.after ? vurmalo::formatSaved(*rename.after) : rename.atSave);
        QCOMPARE(ends_->codes(), QList<int>{0});
    }

    // The player goes on playing after the session's save: the grown total is not ranked, a
    // second save request renames the same row, and so does Enter after another game's save.
    void afterTheSessionSaveTheRowIsKeptWhateverFollows() {
        saveOdonBeforeTheSessionEnds();
        if (QTest::currentTestFailed()) {
            return;
        }
        const QStringList written = textsOf(vurmalo::test::roomWithOdon());
        QLineEdit* odon = box(QStringLiteral("txtTopNev3"));
        QCOMPARE(boxTexts(), written);
        QCOMPARE(editablePlaces(), QList<int>{3});

        total_ = QStringLiteral("75");
        leaveAndComeBack();
        QCOMPARE(boxTexts(), written);
        QCOMPARE(editablePlaces(), QList<int>{3});
        QCOMPARE(QApplication::focusWidget(), odon);

        typeText(odon, QStringLiteral(" Kiss"));
        window_->saveBeforeSessionEnd();
        const vurmalo::TopList renamed =
            listOf({"Anna", "Béla", "Ödön Kiss", "Csaba", "Dóra"}, {"30", "25", "-3", "-5", "-6"});
        QCOMPARE(readTopListBytes(dir()), vurmalo::formatSaved(renamed));
        QCOMPARE(boxTexts(), textsOf(renamed));
        QVERIFY(ends_->codes().isEmpty());

        QVERIFY(writeTopListBytes(
            dir(), vurmalo::formatSaved(listOf({"Gábor", "Anna", "Béla", "Ödön Kiss", "Csaba"},
                                               {"40", "30", "25", "-3", "-5"}))));
        leaveAndComeBack();
        QCOMPARE(editablePlaces(), QList<int>{4});
        QLineEdit* moved = box(QStringLiteral("txtTopNev4"));
        QCOMPARE(QApplication::focusWidget(), moved);
        QCOMPARE(moved->text(), QStringLiteral("Ödön Kiss"));
        retype(moved, QStringLiteral("Ödön K."));
        QTest::keyClick(moved, Qt::Key_Return);
        QCOMPARE(readTopListBytes(dir()),
                 vurmalo::formatSaved(listOf({"Gábor", "Anna", "Béla", "Ödön K.", "Csaba"},
                                             {"40", "30", "25", "-3", "-5"})));
        QCOMPARE(ends_->codes(), QList<int>{0});
    }

    // A rename that cannot write is reported and ends the program, as any failed save does.
    void aFailedRenameIsReportedAndEnds() {
        saveOdonBeforeTheSessionEnds();
        if (QTest::currentTestFailed()) {
            return;
        }
        typeText(box(QStringLiteral("txtTopNev3")), QStringLiteral(" Kiss"));
        QVERIFY(QFile::remove(topListPath(dir())));
        QVERIFY(dir().mkdir(QStringLiteral("vurmalo.pont")));

        vurmalo::test::MessageBoxAnswerer answerer(QMessageBox::Ok);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!answerer.seen().empty());
        verifyFileErrorEnded(answerer, ends_->codes());
    }

    void otherKeysGoToTheFocusedControl() {
        QVERIFY(openWithTotal(QStringLiteral("30")));
        QLineEdit* name = box(QStringLiteral("txtTopNev3"));
        typeText(name, QStringLiteral("Kata"));
        QTest::keyClick(name, Qt::Key_Left);
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(name->text(), QStringLiteral("Kaa"));
        QVERIFY(ends_->codes().isEmpty());
        QCOMPARE(readTopListBytes(dir()), QByteArray(defaultFormBytes));
    }

    void failedSaveIsReportedAndEnds() {
        QVERIFY(openWithTotal(QStringLiteral("75")));
        // A directory now stands where the file has to go.
        QVERIFY(QFile::remove(topListPath(dir())));
        QVERIFY(dir().mkdir(QStringLiteral("vurmalo.pont")));

        vurmalo::test::MessageBoxAnswerer answerer(QMessageBox::Ok);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!answerer.seen().empty());
        verifyFileErrorEnded(answerer, ends_->codes());
    }

    void damagedFileIsReportedAndEnds_data() {
        QTest::addColumn<std::optional<QByteArray>>("content");

        QTest::newRow("missing") << std::optional<QByteArray>();
        QTest::newRow("fewer than ten items")
            << std::optional<QByteArray>("\"Vexo\",75,\"Vexo\",50,\"Vexo\",30\r\n");
        QTest::newRow("empty") << std::optional<QByteArray>("");
    }

    void damagedFileIsReportedAndEnds() {
        QFETCH(std::optional<QByteArray>, content);

        QVERIFY(QFile::remove(topListPath(dir())));
        if (content) {
            QVERIFY(writeTopListBytes(dir(), *content));
        }
        total_ = QStringLiteral("75");
        vurmalo::test::MessageBoxAnswerer answerer(QMessageBox::Ok);
        open();
        QVERIFY(QTest::qWaitFor([&] { return !answerer.seen().empty(); }));
        verifyFileErrorEnded(answerer, ends_->codes());
        if (QTest::currentTestFailed()) {
            return;
        }
        // Nothing was ranked and nothing written.
        QCOMPARE(boxTexts(), QStringList(10, QString()));
        QCOMPARE(editablePlaces(), QList<int>{});
        QCOMPARE(QFile::exists(topListPath(dir())), content.has_value());
        if (content) {
            QCOMPARE(readTopListBytes(dir()), *content);
        }
    }

    void everyActivationRereadsAndRanksAgain() {
        QVERIFY(openWithTotal(QStringLiteral("50")));
        typeText(box(QStringLiteral("txtTopNev2")), QStringLiteral("Anna"));
        QCOMPARE(box(QStringLiteral("txtTopNev2"))->text(), QStringLiteral("Anna"));

        // Back again: the typed name is gone with the first insertion, and the list comes from
        // the file as it is now.
        QVERIFY(writeTopListBytes(dir(),
                                  "\"B\xE9la\",\"60\",\"Vexo\",\"40\",\"Vexo\",\"30\",\"Vexo\","
                                  "\"15\",\"Vexo\",\"5\"\r\n"));
        leaveAndComeBack();
        QCOMPARE(boxTexts(), (QStringList{QStringLiteral("Béla"), "60", "", "50", "Vexo", "40",
                                          "Vexo", "30", "Vexo", "15"}));
        QCOMPARE(editablePlaces(), QList<int>{2});
        QCOMPARE(QApplication::focusWidget(), box(QStringLiteral("txtTopNev2")));

        // The total has grown meanwhile: place 1 opens and place 2 stays open with its name.
        total_ = QStringLiteral("75");
        leaveAndComeBack();
        QCOMPARE(boxTexts(), (QStringList{"", "75", QStringLiteral("Béla"), "60", "Vexo", "40",
                                          "Vexo", "30", "Vexo", "15"}));
        QCOMPARE(editablePlaces(), (QList<int>{1, 2}));
        QCOMPARE(QApplication::focusWidget(), box(QStringLiteral("txtTopNev1")));

        // A total that ranks nowhere inserts nothing and shuts no box.
        total_ = QStringLiteral("-3");
        leaveAndComeBack();
        QCOMPARE(boxTexts(), (QStringList{QStringLiteral("Béla"), "60", "Vexo", "40", "Vexo", "30",
                                          "Vexo", "15", "Vexo", "5"}));
        QCOMPARE(editablePlaces(), (QList<int>{1, 2}));
        QVERIFY(ends_->codes().isEmpty());
    }

    void comingBackFromAnotherApplicationKeepsTheTypedName() {
        QVERIFY(openWithTotal(QStringLiteral("50")));
        QLineEdit* name = box(QStringLiteral("txtTopNev2"));
        typeText(name, QStringLiteral("Anna"));
        const QStringList typed = boxTexts();
        QCOMPARE(typed.mid(2, 2), (QStringList{"Anna", "50"}));

        // The player asks in a chat how the name is spelt, the file changes meanwhile, and the
        // player comes back, twice: the window stays as it was left and reads nothing.
        QVERIFY(writeTopListBytes(dir(), savedDefaultBytes));
        AnotherApplication chat;
        for (int round = 0; round < 2; ++round) {
            QVERIFY(chat.activate());
            window_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window_.get()));
            QCOMPARE(boxTexts(), typed);
            QCOMPARE(editablePlaces(), QList<int>{2});
            QCOMPARE(QApplication::focusWidget(), name);
        }
        typeText(name, QStringLiteral(" Kiss"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(ends_->codes(), QList<int>{0});
        QCOMPARE(readTopListBytes(dir()),
                 QByteArray("\"Vexo\",\"75\",\"Anna Kiss\",\"50\",\"Vexo\",\"50\",\"Vexo\","
                            "\"30\",\"Vexo\",\"15\"\r\n"));
    }

    void anotherApplicationBetweenTwoGameWindowsStillRanksAgain() {
        QVERIFY(openWithTotal(QStringLiteral("50")));
        typeText(box(QStringLiteral("txtTopNev2")), QStringLiteral("Anna"));

        // Away to another window of the game, from there to another application, and straight
        // back to the closing window: the game's active window changed, so the list is read
        // and the total inserted again, once.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        AnotherApplication chat;
        QVERIFY(chat.activate());
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QCOMPARE(boxTexts(),
                 (QStringList{"Vexo", "75", "", "50", "Vexo", "50", "Vexo", "30", "Vexo", "15"}));
        QCOMPARE(QApplication::focusWidget(), box(QStringLiteral("txtTopNev2")));
    }

    void longNamesFromTheFileAreKeptWhole() {
        // Only typing is limited to 15 characters; a longer name already in the file is shown
        // and saved whole, also in a box that an earlier activation opened.
        QVERIFY(writeTopListBytes(dir(),
                                  "\"Vexo\",\"75\",\"Egy nagyon hossz\xFA n\xE9v, vessz\xF5vel\","
                                  "\"50\",\"Vexo\",\"30\",\"Vexo\",\"15\",\"Vexo\",\"5\"\r\n"));
        QVERIFY(openWithTotal(QStringLiteral("60")));
        QCOMPARE(box(QStringLiteral("txtTopNev3"))->text(),
                 QStringLiteral("Egy nagyon hosszú név, vesszővel"));
        total_ = QStringLiteral("40");
        leaveAndComeBack();
        QCOMPARE(editablePlaces(), (QList<int>{2, 3}));
        QCOMPARE(box(QStringLiteral("txtTopNev2"))->text(),
                 QStringLiteral("Egy nagyon hosszú név, vesszővel"));
        typeText(box(QStringLiteral("txtTopNev3")), QStringLiteral("Ede"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(readTopListBytes(dir()),
                 QByteArray("\"Vexo\",\"75\",\"Egy nagyon hossz\xFA n\xE9v, vessz\xF5vel\",\"50\","
                            "\"Ede\",\"40\",\"Vexo\",\"30\",\"Vexo\",\"15\"\r\n"));
        QCOMPARE(ends_->codes(), QList<int>{0});
    }

    // Closed by its title bar before any save, the window saves nothing, and the one opened
    // after it reads the list and ranks the total afresh: the name typed before is gone.
    void closingByTheTitleBarSavesNothing() {
        QVERIFY(openWithTotal(QStringLiteral("75")));
        typeText(box(QStringLiteral("txtTopNev1")), QStringLiteral("Anna"));
        QVERIFY(window_->close());
        QCOMPARE(readTopListBytes(dir()), QByteArray(defaultFormBytes));
        QVERIFY(ends_->codes().isEmpty());

        open();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QCOMPARE(boxTexts(),
                 (QStringList{"", "75", "Vexo", "75", "Vexo", "50", "Vexo", "30", "Vexo", "15"}));
        QCOMPARE(editablePlaces(), QList<int>{1});
        QCOMPARE(QApplication::focusWidget(), box(QStringLiteral("txtTopNev1")));
        typeText(QApplication::focusWidget(), QStringLiteral("Béla"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(readTopListBytes(dir()),
                 QByteArray("\"B\xE9la\",\"75\",\"Vexo\",\"75\",\"Vexo\",\"50\",\"Vexo\","
                            "\"30\",\"Vexo\",\"15\"\r\n"));
        QCOMPARE(ends_->codes(), QList<int>{0});
    }

    // A closing window opened after the session's save and asked to save before its first
    // activation has no name typed for the row: the row keeps the name it was saved with, and the
    // window then shows it with its name box open.
    void aWindowOpenedAfterTheSessionSaveKeepsTheNameBeforeItsActivation() {
        saveOdonBeforeTheSessionEnds();
        if (QTest::currentTestFailed()) {
            return;
        }
        const QByteArray withOdon = vurmalo::formatSaved(vurmalo::test::roomWithOdon());
        const auto total = [this] { return total_; };
        for (const bool ending : {false, true}) {
            QVERIFY(window_->close());
            window_ = std::make_unique<FrmTopLista>(dir(), total, ownRow_, *ends_);
            if (ending) {
                window_->saveAndEnd();
                QCOMPARE(ends_->codes(), QList<int>{0});
            } else {
                window_->saveBeforeSessionEnd();
                QCOMPARE(boxTexts(), textsOf(vurmalo::test::roomWithOdon()));
                QCOMPARE(editablePlaces(), QList<int>{3});
                QCOMPARE(box(QStringLiteral("txtTopNev3"))->text(), QStringLiteral("Ödön"));
                QVERIFY(ends_->codes().isEmpty());
            }
            QCOMPARE(readTopListBytes(dir()), withOdon);
        }
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("pointSize");

        QTest::newRow("Label1") << "Label1" << QRect(8, 8, 297, 25) << "Vurmalo Top Lista" << 12.0;
        QTest::newRow("Label2") << "Label2" << QRect(8, 48, 25, 25) << "1." << 12.0;
        QTest::newRow("Label6") << "Label6" << QRect(8, 176, 25, 25) << "5." << 12.0;
        QTest::newRow("txtTopNev1") << "txtTopNev1" << QRect(40, 48, 201, 26) << "" << 12.0;
        QTest::newRow("txtTopNev3") << "txtTopNev3" << QRect(40, 112, 201, 26) << "" << 12.0;
        QTest::newRow("txtTopPont2") << "txtTopPont2" << QRect(248, 80, 57, 26) << "" << 12.0;
        QTest::newRow("txtTopPont5") << "txtTopPont5" << QRect(248, 176, 57, 26) << "" << 12.0;
        QTest::newRow("cmdKilepes") << "cmdKilepes" << QRect(88, 216, 161, 25)
                                    << QStringLiteral("Köszönöm a játékot") << 9.75;
    }

    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(double, pointSize);

        const auto totalText = [] { return QString(); };
        window_ = std::make_unique<FrmTopLista>(dir(), totalText, ownRow_, *ends_);
        QWidget* control = window_->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        verifyTopListControl(*control, geometry, caption, pointSize);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (const auto* edit = qobject_cast<QLineEdit*>(control)) {
            // Shut until a total ranks into its place.
            QVERIFY(!edit->isEnabled());
            QVERIFY(edit->isReadOnly());
        }
    }

    void window() {
        const auto totalText = [] { return QString(); };
        window_ = std::make_unique<FrmTopLista>(dir(), totalText, ownRow_, *ends_);
        verifyTopListWindow(*window_, QSize(312, 249));
        if (QTest::currentTestFailed()) {
            return;
        }
        // One 32 x 32 icon, the same as the viewer's.
        QCOMPARE(window_->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
        const vurmalo::FrmTopListaMutat viewer(dir(), *ends_);
        QCOMPARE(window_->windowIcon().pixmap(32).toImage(),
                 viewer.windowIcon().pixmap(32).toImage());

        // Tab order: the button, then name 1, score 1, name 2, ... score 5.
        QStringList expected{QStringLiteral("cmdKilepes")};
        for (int place = 1; place <= 5; ++place) {
            expected << QStringLiteral("txtTopNev%1").arg(place)
                     << QStringLiteral("txtTopPont%1").arg(place);
        }
        QStringList chain;
        QWidget* const start = window_->findChild<QWidget*>(QStringLiteral("cmdKilepes"));
        QWidget* widget = start;
        do {
            if (expected.contains(widget->objectName())) {
                chain << widget->objectName();
            }
            widget = widget->nextInFocusChain();
        } while (widget != start);
        QCOMPARE(chain, expected);
    }
};

QTEST_MAIN(FrmTopListaTest)
#include "FrmTopListaTest.moc"
