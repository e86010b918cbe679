#include "toplist/TopListFile.h"

#include "toplist/TopListFormat.h"

#include "TestPrinters.h"
#include "TopListFileBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <ctime>

namespace vurmalo {
namespace {

const QByteArray defaultForm(defaultFormBytes);
const QByteArray savedForm(savedDefaultBytes);

// A fresh temporary directory for each test, with helpers to put and take the file's bytes.
class TopListFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

    [[nodiscard]] QDir dir() const { return QDir(temp_.path()); }
    [[nodiscard]] QString filePath() const {
        return dir().filePath(QStringLiteral("vurmalo.pont"));
    }

    void putFile(const QByteArray& bytes) const {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    [[nodiscard]] QByteArray fileBytes() const {
        QFile file(filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << filePath().toStdString();
        return file.readAll();
    }

    // Only the top-list file may be left in the directory: no temporary file of a save.
    [[nodiscard]] QStringList entries() const {
        return dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir temp_;
};

void expectNamesTheFile(const std::optional<FileError>& error, const QString& reason) {
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->message.contains(QLatin1String("vurmalo.pont")))
        << error->message.toStdString();
    EXPECT_TRUE(error->message.contains(reason)) << error->message.toStdString();
}

TEST_F(TopListFileTest, CheckCreatesTheDefaultFormWhenTheFileIsMissing) {
    EXPECT_FALSE(FileMegletVizsgalat(dir()).has_value());
    EXPECT_EQ(fileBytes(), defaultForm);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vurmalo.pont")});
}

TEST_F(TopListFileTest, CheckLeavesAnyExistingFileUnchanged) {
    const QByteArray contents[] = {QByteArray(), QByteArray("damaged\0\xFF\"", 10), savedForm,
                                   QByteArray("\"only\",\"two\"")};
    for (const QByteArray& bytes : contents) {
        putFile(bytes);
        EXPECT_FALSE(FileMegletVizsgalat(dir()).has_value());
        EXPECT_EQ(fileBytes(), bytes);
    }
}

TEST_F(TopListFileTest, WritersProduceBothFormsThatReadTheSame) {
    EXPECT_FALSE(AlapTopListaKiiras(dir()).has_value());
    EXPECT_EQ(fileBytes(), defaultForm);
    const TopListRead fromDefault = TopListaBeolvasas(dir());
    ASSERT_FALSE(fromDefault.error.has_value());
    EXPECT_EQ(fromDefault.list, defaultTopList());

    // Saving the default list unchanged turns the 50 bytes into the 60-byte saved form.
    EXPECT_FALSE(TopListaFileKiiras(dir(), fromDefault.list).has_value());
    EXPECT_EQ(fileBytes(), savedForm);
    const TopListRead fromSaved = TopListaBeolvasas(dir());
    ASSERT_FALSE(fromSaved.error.has_value());
    EXPECT_EQ(fromSaved.list, fromDefault.list);

    // The reset writes the default form over the saved one.
    EXPECT_FALSE(AlapTopListaKiiras(dir()).has_value());
    EXPECT_EQ(fileBytes(), defaultForm);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vurmalo.pont")});
}

TEST_F(TopListFileTest, SavedListRoundTripsThroughTheFile) {
    TopList list = defaultTopList();
    list[0] = {QStringLiteral("Kiss, Anna"), QStringLiteral("120")};
    list[2] = {QString(), QString()};
    list[4] = {QString::fromUtf8("Kőműves Ő Ű"), QStringLiteral("-3")};
    EXPECT_FALSE(TopListaFileKiiras(dir(), list).has_value());
    EXPECT_EQ(fileBytes(), QByteArray("\"Kiss, Anna\",\"120\",\"Vexo\",\"50\",\"\",\"\",\"Vexo\","
                                      "\"15\",\"K\xF5m\xFBves \xD5 \xDB\",\"-3\"\r\n"));
    const TopListRead read = TopListaBeolvasas(dir());
    ASSERT_FALSE(read.error.has_value());
    EXPECT_EQ(read.list, list);
}

TEST_F(TopListFileTest, ItemsAfterTheTenthAreDroppedByTheNextSave) {
    putFile(defaultForm + "\"Extra\",99\r\n");
    const TopListRead read = TopListaBeolvasas(dir());
    ASSERT_FALSE(read.error.has_value());
    EXPECT_EQ(read.list, defaultTopList());
    EXPECT_FALSE(TopListaFileKiiras(dir(), read.list).has_value());
    EXPECT_EQ(fileBytes(), savedForm);
}

TEST_F(TopListFileTest, UndefinedCodePageBytesSurviveAReadAndASave) {
    const QByteArray bytes(
        "\"\x81\x83\x88\x90\x98\",\"5\",\"\xF5\",\"4\",\"c\",\"3\",\"d\",\"2\","
        "\"e\",\"1\"\r\n");
    putFile(bytes);
    const TopListRead read = TopListaBeolvasas(dir());
    ASSERT_FALSE(read.error.has_value());
    EXPECT_EQ(read.list[0].name, QString::fromUtf16(u"\u0081\u0083\u0088\u0090\u0098"));
    EXPECT_FALSE(TopListaFileKiiras(dir(), read.list).has_value());
    EXPECT_EQ(fileBytes(), bytes);
}

TEST_F(TopListFileTest, UnencodableCharactersAreSavedAsQuestionMarks) {
    TopList list = defaultTopList();
    list[1].name = QString::fromUtf8("Anna😀漢");
    EXPECT_FALSE(TopListaFileKiiras(dir(), list).has_value());
    EXPECT_TRUE(fileBytes().contains("\"Vexo\",\"75\",\"Anna??\",\"50\",")) << fileBytes().data();
}

TEST_F(TopListFileTest, ReadFailuresNameTheFile) {
    expectNamesTheFile(TopListaBeolvasas(dir()).error, QStringLiteral("nem létezik"));

    putFile("\"Vexo\",75,\"Vexo\",50\r\n");
    const TopListRead shortRead = TopListaBeolvasas(dir());
    expectNamesTheFile(shortRead.error, QStringLiteral("tíz tétel helyett 4 tételt"));
    EXPECT_EQ(shortRead.list, TopList{});
}

TEST_F(TopListFileTest, ADirectoryInPlaceOfTheFileIsAnErrorEverywhere) {
    ASSERT_TRUE(dir().mkdir(QStringLiteral("vurmalo.pont")));
    const QString inTheWay = QStringLiteral("mappa");
    expectNamesTheFile(FileMegletVizsgalat(dir()), inTheWay);
    expectNamesTheFile(AlapTopListaKiiras(dir()), inTheWay);
    expectNamesTheFile(TopListaFileKiiras(dir(), defaultTopList()), inTheWay);
    expectNamesTheFile(TopListaBeolvasas(dir()).error, inTheWay);
    EXPECT_TRUE(QFileInfo(filePath()).isDir());
}

TEST_F(TopListFileTest, AFolderThatCannotExistIsAWriteError) {
    // A regular file where the folder should be: no one, root included, can write below it.
    putFile(savedForm);
    const QDir below(filePath());
    const QString notAFolder =
        QStringLiteral("nem írható: nem hozható létre (az útvonal egyik tagja nem mappa)");
    expectNamesTheFile(FileMegletVizsgalat(below), notAFolder);
    expectNamesTheFile(AlapTopListaKiiras(below), notAFolder);
    expectNamesTheFile(TopListaFileKiiras(below, defaultTopList()), notAFolder);
    expectNamesTheFile(TopListaBeolvasas(below).error, QStringLiteral("nem olvasható"));
    EXPECT_EQ(fileBytes(), savedForm);
}

TEST_F(TopListFileTest, AWriteFailingMidwayLeavesTheOldFileWhole) {
    // A file-size limit makes the write of the new content fail after a few bytes, the way a full
    // disk would; it holds for root as well.
    putFile(savedForm);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    tiny.rlim_cur = 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const std::optional<FileError> reset = AlapTopListaKiiras(dir());
    TopList list = defaultTopList();
    list[0].name = QStringLiteral("Új név");
    const std::optional<FileError> save = TopListaFileKiiras(dir(), list);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    const QString tooLarge = QStringLiteral("nem írható: az írás nem sikerült (túl nagy a fájl)");
    expectNamesTheFile(reset, tooLarge);
    expectNamesTheFile(save, tooLarge);
    EXPECT_EQ(fileBytes(), savedForm);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vurmalo.pont")});
}

// Gives the file a time of last change the given time ago.
void age(const QString& path, std::chrono::seconds ago) {
    struct timespec times[2] = {};
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &times[0]), 0);
    times[0].tv_sec -= static_cast<time_t>(ago.count());
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
              0)
        << path.toStdString();
}

// A save killed between naming its temporary file and renaming it leaves the name; a later save
// under the lock file removes every such file of the list that was last written long before, and
// nothing else: not a file of another name that looks alike, not a link or a folder of such a
// name, and not the temporary file of another game that is saving beside this one right now (a
// game under the record lock alone, on a folder without unnamed files).
TEST_F(TopListFileTest, AKilledSavesTemporaryFileIsRemovedByALaterSave) {
    putFile(savedForm);
    const QStringList leftovers = {QStringLiteral("vurmalo.pont.0a1b2c3d4e5f6.tmp"),
                                   QStringLiteral("vurmalo.pont.zzzzzzzzzzzzz.tmp")};
    const QStringList kept = {QStringLiteral("vurmalo.pont.bak"),
                              QStringLiteral("vurmalo.pont.0a1b2c3d4e5f6.tmp.old"),
                              QStringLiteral("vurmalo.pont.0A1B2C3D4E5F6.tmp"),
                              QStringLiteral("vurmalo.pont.0a1b2c3d4e5f.tmp"),
                              QStringLiteral("masik.pont.0a1b2c3d4e5f6.tmp"),
                              QStringLiteral("vurmalo.pont.1111111111111.tmp"),
                              QStringLiteral("vurmalo.pont.2222222222222.tmp")};
    for (const QString& name : leftovers + kept.mid(0, 5)) {
        QFile file(dir().filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        ASSERT_EQ(file.write(savedForm.left(30)), 30);
        file.close();
        age(file.fileName(), std::chrono::hours(1));
    }
    ASSERT_EQ(symlink("vurmalo.pont", QFile::encodeName(dir().filePath(kept[5])).constData()), 0);
    ASSERT_TRUE(dir().mkdir(kept[6]));
    // The other game's save: its temporary file made and being written, or written a while ago
    // and waiting for the disk's sync.
    const QStringList live = {QStringLiteral("vurmalo.pont.live000000000.tmp"),
                              QStringLiteral("vurmalo.pont.syncing000000.tmp")};
    QFile writing(dir().filePath(live[0]));
    ASSERT_TRUE(writing.open(QIODevice::WriteOnly));
    ASSERT_EQ(writing.write(defaultForm.left(20)), 20);
    ASSERT_TRUE(writing.flush());
    QFile syncing(dir().filePath(live[1]));
    ASSERT_TRUE(syncing.open(QIODevice::WriteOnly));
    ASSERT_EQ(syncing.write(defaultForm), defaultForm.size());
    ASSERT_TRUE(syncing.flush());
    age(syncing.fileName(), std::chrono::minutes(1));

    ASSERT_FALSE(TopListaFileKiiras(dir(), defaultTopList()).has_value());
    EXPECT_EQ(fileBytes(), savedForm);
    QStringList expected = kept + live + QStringList{QStringLiteral("vurmalo.pont")};
    QStringList left = entries();
    expected.sort();
    left.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(TopListFileTest, MissingRightsKeepTheOldFileAndStopTheRead) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root: permission bits do not stop root from writing";
    }
    // A folder that takes no new file and a file that takes no write: no way to save is left.
    putFile(savedForm);
    ASSERT_EQ(chmod(QFile::encodeName(filePath()).constData(), 0444), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dir().path()).constData(), 0555), 0);
    const std::optional<FileError> error = AlapTopListaKiiras(dir());
    chmod(QFile::encodeName(dir().path()).constData(), 0755);
    expectNamesTheFile(error,
                       QStringLiteral("nem írható: nem módosítható (nincs hozzá jogosultság)"));
    EXPECT_EQ(fileBytes(), savedForm);

    ASSERT_EQ(chmod(QFile::encodeName(filePath()).constData(), 0), 0);
    expectNamesTheFile(TopListaBeolvasas(dir()).error,
                       QStringLiteral("nem olvasható: nem nyitható meg (nincs hozzá jogosultság)"));
}

TEST_F(TopListFileTest, ReadsUpToTheSizeLimitAndRefusesLargerFiles) {
    putFile(defaultForm);
    {
        QFile file(filePath());
        ASSERT_TRUE(file.resize(maxTopListFileSize));
    }
    const TopListRead atLimit = TopListaBeolvasas(dir());
    ASSERT_FALSE(atLimit.error.has_value()) << atLimit.error->message.toStdString();
    EXPECT_EQ(atLimit.list, defaultTopList());
    {
        QFile file(filePath());
        ASSERT_TRUE(file.resize(maxTopListFileSize + 1));
    }
    expectNamesTheFile(TopListaBeolvasas(dir()).error, QStringLiteral("túl nagy"));
}

TEST_F(TopListFileTest, APipeOfThatNameIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo(QFile::encodeName(filePath()).constData(), 0644), 0);
    expectNamesTheFile(TopListaBeolvasas(dir()).error, QStringLiteral("nem közönséges"));
}

}  // namespace
}  // namespace vurmalo
