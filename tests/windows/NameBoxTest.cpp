#include "RecordedEnds.h"
#include "TopListFileBytes.h"
#include "TopListWindowChecks.h"
#include "TypeText.h"

#include "toplist/TopListFile.h"
#include "windows/FrmTopLista.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using vurmalo::FrmTopLista;
using vurmalo::test::RecordedEnds;

namespace {

// Hand-edited lists with a name of 21 characters on place 1. In the second, place 2 is a bare
// item holding double quotes, which the reader takes as it stands.
const QByteArray handEdited(
    "\"Egy nagyon hossz\xFA n\xE9v\",\"75\",\"B\xE9la\",50,"
    "\"Vexo\",\"30\",\"Vexo\",\"15\",\"Vexo\",\"5\"\r\n");
const QByteArray withQuotes(
    "\"Egy nagyon hossz\xFA n\xE9v\",\"75\",Kiss \"Pisti\",50,"
    "\"Vexo\",\"30\",\"Vexo\",\"15\",\"Vexo\",\"5\"\r\n");
const QString longName = QStringLiteral("Egy nagyon hosszú név");
const QString quotedName = QStringLiteral("Kiss \"Pisti\"");

// The name box the player edits, and what it shows first.
enum class Start {
    Opened,  // the box the total has just opened: empty
    Short,   // "Vexo", in a box an earlier activation opened
    Long,    // the 21-character name, in a box an earlier activation opened
    Quoted,  // the name with quotes, in a box an earlier activation opened
};

}  // namespace

Q_DECLARE_METATYPE(Start)

// The name boxes of the real closing window keep their rules whatever they start from and however
// the text comes in: typed, pasted, dropped, edited. What is saved reads back as the box showed it,
// and every other item of the file stays in its place.
class NameBoxTest : public QObject {
    Q_OBJECT

private:
    [[nodiscard]] QDir dir() const { return QDir(temp_->path()); }

    // Opens the window so that the box of the given start is open for typing, and gives it the
    // focus, as the player's click would.
    [[nodiscard]] QLineEdit* openBox(Start start) {
        struct Way {
            const char* firstTotal;
            int place;
        };
        const Way way = start == Start::Short    ? Way{"20", 4}
                        : start == Start::Quoted ? Way{"60", 2}
                                                 : Way{"100", 1};
        if (!writeTopListBytes(dir(), start == Start::Quoted ? withQuotes : handEdited)) {
            return nullptr;
        }
        total_ = QString::fromLatin1(way.firstTotal);
        const auto totalText = [this] { return total_; };
        window_ = std::make_unique<FrmTopLista>(dir(), totalText, ownRow_, *ends_);
        window_->show();
        if (!QTest::qWaitForWindowActive(window_.get())) {
            return nullptr;
        }
        if (start != Start::Opened) {
            // A total that ranks nowhere: the list is read again as it is, into the open box.
            total_ = QStringLiteral("-100");
            QWidget other;
            other.show();
            other.activateWindow();
            if (!QTest::qWaitForWindowActive(&other)) {
                return nullptr;
            }
            window_->activateWindow();
            if (!QTest::qWaitForWindowActive(window_.get())) {
                return nullptr;
            }
        }
        auto* box = window_->findChild<QLineEdit*>(QStringLiteral("txtTopNev%1").arg(way.place));
        box->setFocus();
        return box;
    }

    // One step of the player: "type:TEXT", "paste:TEXT" (the clipboard and Ctrl+V), "drop:TEXT"
    // (a drop at the cursor), or a key: "End", "Home", "Backspace", "Delete", "SelectAll", "Undo".
    static void play(QLineEdit* box, const QString& step) {
        const QString text = step.section(u':', 1);
        if (step.startsWith(QLatin1String("type:"))) {
            vurmalo::test::typeText(box, text);
        } else if (step.startsWith(QLatin1String("paste:"))) {
            QGuiApplication::clipboard()->setText(text);
            QCOMPARE(QGuiApplication::clipboard()->text(), text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else if (step.startsWith(QLatin1String("drop:"))) {
            QMimeData data;
            data.setText(text);
            // A drop goes to the widget that took the drag when it entered.
            const QPoint at = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &drop);
            QVERIFY(drop.isAccepted());
        } else if (step == QLatin1String("End")) {
            QTest::keyClick(box, Qt::Key_End);
        } else if (step == QLatin1String("Home")) {
            QTest::keyClick(box, Qt::Key_Home);
        } else if (step == QLatin1String("Backspace")) {
            QTest::keyClick(box, Qt::Key_Backspace);
        } else if (step == QLatin1String("Delete")) {
            QTest::keyClick(box, Qt::Key_Delete);
        } else if (step == QLatin1String("SelectAll")) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        } else if (step == QLatin1String("Undo")) {
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    std::unique_ptr<QTemporaryDir> temp_;
    std::optional<vurmalo::OwnRow> ownRow_;
    std::unique_ptr<FrmTopLista> window_;
    QString total_;
    std::unique_ptr<RecordedEnds> ends_;

private slots:
    void init() {
        temp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(temp_->isValid());
        ends_ = std::make_unique<RecordedEnds>();
    }

    void cleanup() {
        window_.reset();
        ends_.reset();
        temp_.reset();
    }

    void keepsItsRulesAndSavesWhatItShows_data() {
        QTest::addColumn<Start>("start");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        // The name read back from the saved file, where it differs from the one shown.
        QTest::addColumn<QString>("readBack");

        const QString nothing;
        // An empty box, as the total opened it.
        QTest::newRow("opened, quote typed")
            << Start::Opened << QStringList{"type:\""} << "" << nothing;
        QTest::newRow("opened, a\"b pasted")
            << Start::Opened << QStringList{"paste:a\"b"} << "ab" << nothing;
        QTest::newRow("opened, őжx pasted")
            << Start::Opened << QStringList{QStringLiteral("paste:őжx")} << QStringLiteral("őx")
            << nothing;
        QTest::newRow("opened, a\"b dropped")
            << Start::Opened << QStringList{"drop:a\"b"} << "ab" << nothing;
        QTest::newRow("opened, őжx dropped")
            << Start::Opened << QStringList{QStringLiteral("drop:őжx")} << QStringLiteral("őx")
            << nothing;
        QTest::newRow("opened, a name with quotes typed")
            << Start::Opened << QStringList{QStringLiteral("type:Kovács \"Kovi\" Ödön")}
            << QStringLiteral("Kovács Kovi Ödö") << nothing;
        QTest::newRow("opened, 21 characters pasted")
            << Start::Opened << QStringList{QStringLiteral("paste:ÁrvíztűrőTükörfúrógép")}
            << QStringLiteral("ÁrvíztűrőTükörf") << nothing;
        QTest::newRow("opened, nothing typed") << Start::Opened << QStringList{} << "" << nothing;
        QTest::newRow("opened, an emoji typed")
            << Start::Opened << QStringList{QStringLiteral("type:Anna\U0001F600!")} << "Anna!"
            << nothing;
        QTest::newRow("opened, Cyrillic typed")
            << Start::Opened << QStringList{QStringLiteral("type:Иван Ivan")} << " Ivan" << nothing;
        QTest::newRow("opened, CJK typed")
            << Start::Opened << QStringList{QStringLiteral("type:中文Li")} << "Li" << nothing;
        QTest::newRow("opened, 18 accented characters typed")
            << Start::Opened << QStringList{QStringLiteral("type:ÁÉÍÓÖŐÚÜŰáéíóöőúüű")}
            << QStringLiteral("ÁÉÍÓÖŐÚÜŰáéíóöő") << nothing;
        QTest::newRow("opened, commas and spaces typed")
            << Start::Opened << QStringList{"type: Kiss, Anna "} << " Kiss, Anna " << nothing;

        // A short name from the file.
        QTest::newRow("short, a\"b pasted at the end")
            << Start::Short << QStringList{"End", "paste:a\"b"} << "Vexoab" << nothing;
        QTest::newRow("short, quote typed at the start")
            << Start::Short << QStringList{"Home", "type:\""} << "Vexo" << nothing;
        QTest::newRow("short, őжx pasted at the start")
            << Start::Short << QStringList{"Home", QStringLiteral("paste:őжx")}
            << QStringLiteral("őxVexo") << nothing;
        QTest::newRow("short, 20 characters pasted over two")
            << Start::Short << QStringList{"Home", "Delete", "Delete", "paste:ABCDEFGHIJKLMNOPQRST"}
            << "ABCDEFGHIJKLMxo" << nothing;

        // The name of 21 characters: shown and saved whole, it can be shortened but not grow.
        const QString fifteen = longName.left(15);
        QTest::newRow("long, left alone") << Start::Long << QStringList{} << longName << nothing;
        QTest::newRow("long, quote typed")
            << Start::Long << QStringList{"End", "type:\""} << longName << nothing;
        QTest::newRow("long, letter typed at the end")
            << Start::Long << QStringList{"End", "type:x"} << longName << nothing;
        QTest::newRow("long, letter typed at the start")
            << Start::Long << QStringList{"Home", "type:x"} << longName << nothing;
        QTest::newRow("long, a\"b pasted")
            << Start::Long << QStringList{"End", "paste:a\"b"} << longName << nothing;
        QTest::newRow("long, őжx dropped")
            << Start::Long << QStringList{"End", QStringLiteral("drop:őжx")} << longName << nothing;
        QTest::newRow("long, first letter deleted")
            << Start::Long << QStringList{"Home", "Delete"} << longName.mid(1) << nothing;
        QTest::newRow("long, shortened to 15, a letter refused")
            << Start::Long
            << QStringList{"End",       "Backspace", "Backspace", "Backspace",
                           "Backspace", "Backspace", "Backspace", QStringLiteral("type:ú")}
            << fifteen << nothing;
        QTest::newRow("long, shortened to 14, then typed to 15")
            << Start::Long << QStringList{"End",       "Backspace", "Backspace",
                                          "Backspace", "Backspace", "Backspace",
                                          "Backspace", "Backspace", QStringLiteral("type:ú!?")}
            << longName.left(14) + QStringLiteral("ú") << nothing;
        QTest::newRow("long, replaced by a long paste")
            << Start::Long << QStringList{"SelectAll", "paste:a\"bcdefghijklmnopqrstuvwxyz"}
            << "abcdefghijklmno" << nothing;
        QTest::newRow("long, one of two deletions undone, then a quote typed")
            << Start::Long
            << QStringList{"End", "Backspace", "Home", "Delete", "Undo", "type:\"", "type:x"}
            << longName.left(20) << nothing;

        // The name with quotes from the file: left alone it is saved as it stands, and the file,
        // which has no escape for a quote, gives back what stands before the first one. The
        // player's first change drops the quotes, and what the player makes reads back as shown.
        QTest::newRow("quoted, left alone")
            << Start::Quoted << QStringList{} << quotedName << QStringLiteral("Kiss ");
        QTest::newRow("quoted, quote typed") << Start::Quoted << QStringList{"End", "type:\""}
                                             << quotedName << QStringLiteral("Kiss ");
        QTest::newRow("quoted, letter typed")
            << Start::Quoted << QStringList{"End", "type:x"} << "Kiss Pistix" << nothing;
        QTest::newRow("quoted, last character deleted")
            << Start::Quoted << QStringList{"End", "Backspace"} << "Kiss Pisti" << nothing;
        QTest::newRow("quoted, a comma and quotes pasted")
            << Start::Quoted << QStringList{"End", "paste:, a \"nagy\""} << "Kiss Pisti, a n"
            << nothing;
    }

    void keepsItsRulesAndSavesWhatItShows() {
        QFETCH(Start, start);
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(QString, readBack);

        QLineEdit* box = openBox(start);
        QVERIFY(box != nullptr);
        QVERIFY(box->isEnabled() && !box->isReadOnly());
        for (const QString& step : steps) {
            play(box, step);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        QCOMPARE(box->text(), shown);

        QStringList expected = topListBoxTexts(*window_);
        if (!readBack.isNull()) {
            const int place = box->objectName().back().digitValue();
            expected[2 * (place - 1)] = readBack;
        }
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(ends_->codes(), QList<int>{0});
        const vurmalo::TopListRead read = vurmalo::TopListaBeolvasas(dir());
        QVERIFY(!read.error.has_value());
        QStringList items;
        for (const vurmalo::TopListEntry& entry : read.list) {
            items << entry.name << entry.score;
        }
        QCOMPARE(items, expected);
    }
};

QTEST_MAIN(NameBoxTest)
#include "NameBoxTest.moc"
