#include "MessageBoxAnswerer.h"
#include "RecordedEnds.h"
#include "TopListFileBytes.h"
#include "TopListWindowChecks.h"

#include "toplist/TopListFile.h"
#include "windows/FrmTopLista.h"
#include "windows/FrmTopListaMutat.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace vurmalo;
using vurmalo::test::RecordedEnds;

namespace {

const QByteArray defaultForm(defaultFormBytes);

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

// What stands in the place of the file: damaged bytes, a directory of that name, or nothing.
enum class Damage { Bytes, Directory, Missing };

}  // namespace

Q_DECLARE_METATYPE(Damage)

// Damaged top-list files through the real top-list windows.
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
        if (kind == Damage::Bytes) {
            putBytes(bytes);
            return;
        }
        QVERIFY(QFile::remove(filePath()));
        if (kind == Damage::Directory) {
            QVERIFY(dir().mkdir(QStringLiteral("vurmalo.pont")));
        }
    }

    [[nodiscard]] QByteArray fileBytes() const {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    [[nodiscard]] static QStringList texts(const TopList& list) {
        QStringList all;
        for (const TopListEntry& entry : list) {
            all << entry.name << entry.score;
        }
        return all;
    }

    // The last of the boxes shown is the error report of the file with its reason, and the
    // program end was asked for once.
    void expectErrorReportAndEnd(const QString& reason, std::size_t boxes = 1) {
        QCOMPARE(closer_->seen().size(), boxes);
        verifyFileErrorEnded(*closer_, ends_->codes());
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY2(closer_->last().text.contains(reason), qPrintable(closer_->last().text));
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
        QTest::newRow("missing") << Damage::Missing << QByteArray()
                                 << QStringLiteral("nem olvasható");
        QTest::newRow("empty") << Damage::Bytes << QByteArray() << tooFew + " 0 ";
        QTest::newRow("four items")
            << Damage::Bytes << QByteArray("\"Vexo\",75,\"Vexo\",50\r\n") << tooFew + " 4 ";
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
    // end of the program and leave what is on disk as it was; the viewer does not come up.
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
            QCOMPARE(topListBoxTexts(closing), QStringList(10, QString()));
        }
        if (kind == Damage::Directory) {
            QVERIFY(QFileInfo(filePath()).isDir());
        } else if (kind == Damage::Missing) {
            QVERIFY(!QFileInfo::exists(filePath()));
        } else {
            QCOMPARE(fileBytes(), bytes);
        }
    }

    void resetWithYesRepairs_data() { damagedFileStopsBothWindows_data(); }

    // The viewer is open when the file is damaged or removed under it: the reset answered with Yes
    // writes the 50-byte default form and shows it. A directory cannot be written over: that is
    // reported.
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
        QCOMPARE(topListBoxTexts(viewer), defaultListTexts());
    }

    void readableDamageIsShownAndSavedAsRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The place the empty total (worth 0) takes: the first whose score is worth 0 or less; 0
        // for none.
        QTest::addColumn<int>("place");

        // Scores "7", NUL, "5" (worth 7), then a NUL (worth 0).
        QTest::newRow("NUL bytes in ten items")
            << QByteArrayLiteral("\"Ve\0xo\",7\0005,\0,\"\0\",,\"\",\"a\",1,\"b\",2\r\n") << 2;
        // Scores 1 to 5.
        QTest::newRow("junk after closing quotes and blanks")
            << QByteArray("  \"a\"junk ,1  ,\"b\"\x01\x02,2,c,3,d,4,e,5 \n\"tail") << 0;
        // The first score is a control character, worth 0.
        QTest::newRow("control and high bytes")
            << QByteArray("\x01\x02,\x7f,\x81\x83,\x88\x90,\x98\xff,\xa0,\xad,\xfe,\x1a,\x1b\r\n")
            << 1;
    }

    // A file that still holds ten items reads without an error however odd its bytes: the viewer
    // shows what the reader gives, and the closing window saves it so that it reads back the same.
    void readableDamageIsShownAndSavedAsRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, place);
        putBytes(bytes);
        const TopListRead read = TopListaBeolvasas(dir());
        QVERIFY(!read.error.has_value());

        {
            FrmTopListaMutat viewer(dir(), *ends_);
            viewer.show();
            QCOMPARE(topListBoxTexts(viewer), texts(read.list));
        }
        // The closing window ranks the empty total as it always does: the entries from its place
        // on move down one place, the last drops out, and its place gets no name and the empty
        // score.
        QStringList ranked = texts(read.list);
        if (place != 0) {
            const auto at = static_cast<qsizetype>(2 * (place - 1));
            ranked.insert(at, 2, QString());
            ranked.resize(10);
        }
        const auto totalText = [] { return QString(); };
        std::optional<OwnRow> ownRow;
        FrmTopLista closing(dir(), totalText, ownRow, *ends_);
        closing.show();
        QVERIFY(QTest::qWaitForWindowActive(&closing));
        QCOMPARE(topListBoxTexts(closing), ranked);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(ends_->codes(), QList<int>{0});
        QVERIFY(closer_->seen().empty());
        const TopListRead again = TopListaBeolvasas(dir());
        QVERIFY(!again.error.has_value());
        QCOMPARE(texts(again.list), ranked);
    }
};

QTEST_MAIN(DamagedFileWindowsTest)
#include "DamagedFileWindowsTest.moc"
