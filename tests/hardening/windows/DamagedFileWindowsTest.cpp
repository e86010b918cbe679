#include "MessageBoxAnswerer.h"
#include "RecordedEnds.h"
#include "TypeText.h"

#include "toplist/Ranking.h"
#include "toplist/TopListFile.h"
#include "windows/FrmTopLista.h"
#include "windows/FrmTopListaMutat.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace vurmalo;
using vurmalo::test::RecordedEnds;
using vurmalo::test::typeText;

namespace {

const QByteArray defaultForm("\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\",5\r\n");
const QStringList defaultTexts{"Vexo", "75", "Vexo", "50", "Vexo", "30", "Vexo", "15", "Vexo", "5"};

// Bytes of every value but the three separators: one long item with a quote and NULs inside.
[[nodiscard]] QByteArray binaryJunk() {
    QByteArray junk;
    for (int round = 0; round < 4; ++round) {
        for (int value = 0; value < 256; ++value) {
            if (value != ',' && value != '\r' && value != '\n') {
                junk.append(static_cast<char>(value));
            }
        }
    }
    return junk;
}

// A stand-in for the file: a directory of that name, or nothing.
enum class Damage { Bytes, Directory };

}  // namespace

Q_DECLARE_METATYPE(Damage)

// Damaged top-list files and awkward names through the real top-list windows.
class DamagedFileWindowsTest : public QObject {
    Q_OBJECT

private:
    [[nodiscard]] QDir dir() const { return QDir(temp_->path()); }
    [[nodiscard]] QString filePath() const {
        return dir().filePath(QStringLiteral("vurmalo.pont"));
    }

    void putBytes(const QByteArray& bytes) const {
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    void damage(Damage kind, const QByteArray& bytes) const {
        if (kind == Damage::Directory) {
            QVERIFY(QFile::remove(filePath()));
            QVERIFY(dir().mkdir(QStringLiteral("vurmalo.pont")));
        } else {
            putBytes(bytes);
        }
    }

    [[nodiscard]] QByteArray fileBytes() const {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    [[nodiscard]] static QStringList boxTexts(const QWidget& window) {
        QStringList texts;
        for (int place = 1; place <= 5; ++place) {
            texts
                << window.findChild<QLineEdit*>(QStringLiteral("txtTopNev%1").arg(place))->text()
                << window.findChild<QLineEdit*>(QStringLiteral("txtTopPont%1").arg(place))->text();
        }
        return texts;
    }

    [[nodiscard]] static QStringList texts(const TopList& list) {
        QStringList all;
        for (const TopListEntry& entry : list) {
            all << entry.name << entry.score;
        }
        return all;
    }

    // The last of the boxes shown is the error report of the file, and the program end was asked
    // for once.
    void expectErrorReportAndEnd(const QString& reason, std::size_t boxes = 1) {
        QCOMPARE(closer_->seen().size(), boxes);
        const test::MessageBoxAnswerer::SeenBox& box = closer_->seen().back();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Vurmalo"));
        QVERIFY2(box.text.contains(QStringLiteral("vurmalo.pont")) && box.text.contains(reason),
                 qPrintable(box.text));
        QCOMPARE(ends_->codes(), QList<int>{1});
    }

    // A fresh start for the next window: no end asked for yet, no box seen.
    void restart() {
        ends_ = std::make_unique<RecordedEnds>();
        closer_->forget();
    }

    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<test::MessageBoxAnswerer> closer_;
    std::unique_ptr<RecordedEnds> ends_;

private slots:
    void init() {
        temp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(temp_->isValid());
        putBytes(defaultForm);
        closer_ = std::make_unique<test::MessageBoxAnswerer>(QMessageBox::No);
        restart();
    }

    void cleanup() {
        closer_.reset();
        ends_.reset();
        temp_.reset();
    }

    void damagedFileStopsBothWindows_data() {
        QTest::addColumn<Damage>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");

        const QString tooFew = QStringLiteral("tíz tétel helyett");
        QTest::newRow("empty") << Damage::Bytes << QByteArray() << tooFew + " 0 ";
        QTest::newRow("nine items")
            << Damage::Bytes << QByteArray("\"a\",1,\"b\",2,\"c\",3,\"d\",4,\"e\"\r\n")
            << tooFew + " 9 ";
        QTest::newRow("unclosed quote")
            << Damage::Bytes << QByteArray("\"Vexo\",75,\"Vexo,50,Vexo,30,Vexo,15,Vexo,5\r\n")
            << tooFew + " 3 ";
        QTest::newRow("NUL bytes")
            << Damage::Bytes << QByteArrayLiteral("\"Ve\0xo\",75,\0\0\0,\"\0\"\r\n\0")
            << tooFew + " 5 ";
        QTest::newRow("binary junk") << Damage::Bytes << binaryJunk() << tooFew + " 1 ";
        QTest::newRow("directory named vurmalo.pont")
            << Damage::Directory << QByteArray() << QStringLiteral("mappa");
    }

    // Opening the viewer and activating the closing window each report the damage, ask for the
    // end of the program and leave what is on disk as it was.
    void damagedFileStopsBothWindows() {
        QFETCH(Damage, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        damage(kind, bytes);

        {
            FrmTopListaMutat viewer(dir(), *ends_);
            viewer.show();
            expectErrorReportAndEnd(reason);
            QVERIFY(!viewer.isVisible());
        }
        restart();
        {
            const auto totalText = [] { return QStringLiteral("75"); };
            std::optional<OwnRow> ownRow;
            FrmTopLista closing(dir(), totalText, ownRow, *ends_);
            closing.show();
            QVERIFY(QTest::qWaitFor([&] { return !closer_->seen().empty(); }));
            expectErrorReportAndEnd(reason);
            QCOMPARE(boxTexts(closing), QStringList(10, QString()));
        }
        if (kind == Damage::Directory) {
            QVERIFY(QFileInfo(filePath()).isDir());
        } else {
            QCOMPARE(fileBytes(), bytes);
        }
    }

    void resetWithYesRepairs_data() { damagedFileStopsBothWindows_data(); }

    // The viewer is open when the file is damaged under it: the reset answered with Yes writes the
    // 50-byte default form and shows it. A directory cannot be written over: that is reported.
    void resetWithYesRepairs() {
        QFETCH(Damage, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);

        FrmTopListaMutat viewer(dir(), *ends_);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        damage(kind, bytes);
        closer_->setAnswer(QMessageBox::Yes);
        QTest::mouseClick(viewer.findChild<QPushButton*>(QStringLiteral("cmdTopListaTorles")),
                          Qt::LeftButton);

        QVERIFY(!closer_->seen().empty());
        QCOMPARE(closer_->seen().front().text, QStringLiteral("Biztos hogy törlöd a Toplistát ?"));
        if (kind == Damage::Directory) {
            expectErrorReportAndEnd(reason, 2);
            QVERIFY(QFileInfo(filePath()).isDir());
            return;
        }
        QCOMPARE(closer_->seen().size(), std::size_t{1});
        QVERIFY(ends_->codes().isEmpty());
        QCOMPARE(fileBytes(), defaultForm);
        QCOMPARE(boxTexts(viewer), defaultTexts);
    }

    void readableDamageIsShownAndSavedAsRead_data() {
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("NUL bytes in ten items")
            << QByteArrayLiteral("\"Ve\0xo\",7\0005,\0,\"\0\",,\"\",\"a\",1,\"b\",2\r\n");
        QTest::newRow("junk after closing quotes and blanks")
            << QByteArray("  \"a\"junk ,1  ,\"b\"\x01\x02,2,c,3,d,4,e,5 \n\"tail");
        QTest::newRow("control and high bytes")
            << QByteArray("\x01\x02,\x7f,\x81\x83,\x88\x90,\x98\xff,\xa0,\xad,\xfe,\x1a,\x1b\r\n");
    }

    // A file that still holds ten items reads without an error however odd its bytes: the viewer
    // shows what the reader gives, and the closing window saves it so that it reads back the same.
    void readableDamageIsShownAndSavedAsRead() {
        QFETCH(QByteArray, bytes);
        putBytes(bytes);
        const TopListRead read = TopListaBeolvasas(dir());
        QVERIFY(!read.error.has_value());

        {
            FrmTopListaMutat viewer(dir(), *ends_);
            viewer.show();
            QCOMPARE(boxTexts(viewer), texts(read.list));
        }
        // The closing window ranks the empty total (worth 0) as it always does.
        TopList ranked = read.list;
        static_cast<void>(TopListaBeszuras(ranked, QString()));
        const auto totalText = [] { return QString(); };
        std::optional<OwnRow> ownRow;
        FrmTopLista closing(dir(), totalText, ownRow, *ends_);
        closing.show();
        QVERIFY(QTest::qWaitForWindowActive(&closing));
        QCOMPARE(boxTexts(closing), texts(ranked));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(ends_->codes(), QList<int>{0});
        QVERIFY(closer_->seen().empty());
        const TopListRead again = TopListaBeolvasas(dir());
        QVERIFY(!again.error.has_value());
        QCOMPARE(texts(again.list), texts(ranked));
    }

    void typedNamesReadBackAsShown_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("double quote")
            << QStringLiteral("Kiss \"Pista\"") << QStringLiteral("Kiss Pista");
        QTest::newRow("emoji") << QStringLiteral("Anna\U0001F600!") << QStringLiteral("Anna!");
        QTest::newRow("Cyrillic") << QStringLiteral("Иван Ivan") << QStringLiteral(" Ivan");
        QTest::newRow("CJK") << QStringLiteral("中文Li") << QStringLiteral("Li");
        QTest::newRow("15 accented characters")
            << QStringLiteral("ÁÉÍÓÖŐÚÜŰáéíóöőúüű") << QStringLiteral("ÁÉÍÓÖŐÚÜŰáéíóöő");
        QTest::newRow("empty name") << QString() << QString();
        QTest::newRow("commas and spaces")
            << QStringLiteral(" Kiss, Anna ") << QStringLiteral(" Kiss, Anna ");
    }

    // Whatever is typed, the boxes show only what the file can hold, and the saved file reads
    // back to exactly the ten texts the boxes showed.
    void typedNamesReadBackAsShown() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);

        const auto totalText = [] { return QStringLiteral("75"); };
        std::optional<OwnRow> ownRow;
        FrmTopLista closing(dir(), totalText, ownRow, *ends_);
        closing.show();
        QVERIFY(QTest::qWaitForWindowActive(&closing));
        auto* name = closing.findChild<QLineEdit*>(QStringLiteral("txtTopNev1"));
        QCOMPARE(QApplication::focusWidget(), name);
        typeText(name, typed);
        QCOMPARE(name->text(), shown);
        const QStringList before = boxTexts(closing);
        QTest::keyClick(name, Qt::Key_Return);

        QCOMPARE(ends_->codes(), QList<int>{0});
        QVERIFY(closer_->seen().empty());
        const TopListRead read = TopListaBeolvasas(dir());
        QVERIFY(!read.error.has_value());
        QCOMPARE(texts(read.list), before);
    }
};

QTEST_MAIN(DamagedFileWindowsTest)
#include "DamagedFileWindowsTest.moc"
