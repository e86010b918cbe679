/*
 * Tests the top list's file operations in the cases that POSIX decides: a regular file standing
 * where the folder should be, a file-size limit that cuts a write short, temporary files left by
 * other saves, missing permission bits, and a named pipe. Each test lays out the folder through
 * TopListFolderTest's helpers, calls checks, resets, saves or reads, and compares the Hungarian
 * error text with expectNamesTheFile. Where a write is refused, it also checks that the old file's
 * bytes are unchanged and that no stray file is left.
 */
#include "toplist/TopListFile.h"

#include "toplist/TopListFormat.h"

#include "TestPrinters.h"
#include "TopListFolderTest.h"

#include <QFile>
#include <QFileInfo>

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

// The file operations where POSIX rights, limits, links and pipes decide.
using PosixListFileTest = TopListFolderTest;

TEST_F(PosixListFileTest, AFolderThatCannotExistIsAWriteError) {
    // A regular file where the folder should be: no one, root included, can write below it.
    putFile(savedForm);
    // The path runs through the list file itself, so every operation below it meets a path
    // component that is not a directory (ENOTDIR).
    const QDir below(filePath());
    const QString notAFolder =
        QStringLiteral("nem írható: nem hozható létre (az útvonal egyik tagja nem mappa)");
    expectNamesTheFile(FileMegletVizsgalat(below), notAFolder);
    expectNamesTheFile(AlapTopListaKiiras(below), notAFolder);
    expectNamesTheFile(TopListaFileKiiras(below, defaultTopList()), notAFolder);
    expectNamesTheFile(TopListaBeolvasas(below).error, QStringLiteral("nem olvasható"));
    EXPECT_EQ(fileBytes(), savedForm);
}

TEST_F(PosixListFileTest, AWriteFailingMidwayLeavesTheOldFileWhole) {
    // A file-size limit makes the write of the new content fail after a few bytes, the way a full
    // disk would; it holds for root as well.
    putFile(savedForm);
    // The old limit and signal handler are kept so both can be put back. With SIGXFSZ ignored, a
    // write beyond 20 bytes fails with EFBIG instead of killing the test process.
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
    // The limit is per process, so it is lifted straight after the two writes, before the fixture
    // reads the file back or later tests run.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    const QString tooLarge = QStringLiteral("nem írható: az írás nem sikerült (túl nagy a fájl)");
    expectNamesTheFile(reset, tooLarge);
    expectNamesTheFile(save, tooLarge);
    EXPECT_EQ(fileBytes(), savedForm);
    // Only the list is left: the failed saves removed their partly written temporary files.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vurmalo.pont")});
}

// Sets both the access time and the modification time to now minus ago. With AT_SYMLINK_NOFOLLOW,
// a link would have its own times changed, not its target's.
void age(const QString& path, std::chrono::seconds ago) {
    struct timespec times[2] = {};
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &times[0]), 0);
    times[0].tv_sec -= static_cast<time_t>(ago.count());
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
              0)
        << path.toStdString();
}

TEST_F(PosixListFileTest, AKilledSavesTemporaryFileIsRemovedByALaterSave) {
    putFile(savedForm);
    // The leftovers carry the list's name, thirteen lower-case letters or digits, and ".tmp". Each
    // kept name differs from that in one way; the last two have matching names but are a symlink
    // and a folder.
    const QStringList leftovers = {QStringLiteral("vurmalo.pont.0a1b2c3d4e5f6.tmp"),
                                   QStringLiteral("vurmalo.pont.zzzzzzzzzzzzz.tmp")};
    const QStringList kept = {QStringLiteral("vurmalo.pont.bak"),
                              QStringLiteral("vurmalo.pont.0a1b2c3d4e5f6.tmp.old"),
                              QStringLiteral("vurmalo.pont.0A1B2C3D4E5F6.tmp"),
                              QStringLiteral("vurmalo.pont.0a1b2c3d4e5f.tmp"),
                              QStringLiteral("masik.pont.0a1b2c3d4e5f6.tmp"),
                              QStringLiteral("vurmalo.pont.1111111111111.tmp"),
                              QStringLiteral("vurmalo.pont.2222222222222.tmp")};
    // Only the first five kept names are made as files, each with 30 bytes of content and an hour
    // old; kept[5] and kept[6] are made just below.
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
    // Both lists are sorted because entries() gives the names in no fixed order.
    QStringList expected = kept + live + QStringList{QStringLiteral("vurmalo.pont")};
    QStringList left = entries();
    expected.sort();
    left.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(PosixListFileTest, MissingRightsKeepTheOldFileAndStopTheRead) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root: permission bits do not stop root from writing";
    }
    // A folder that takes no new file and a file that takes no write: no way to save is left.
    putFile(savedForm);
    // The file takes no write and the folder takes no new name, so the list can neither be
    // replaced nor rewritten in place.
    ASSERT_EQ(chmod(QFile::encodeName(filePath()).constData(), 0444), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dir().path()).constData(), 0555), 0);
    const std::optional<FileError> error = AlapTopListaKiiras(dir());
    // The folder is made writable again at once, so the rest of the test works in a normal folder.
    chmod(QFile::encodeName(dir().path()).constData(), 0755);
    expectNamesTheFile(error,
                       QStringLiteral("nem írható: nem módosítható (nincs hozzá jogosultság)"));
    EXPECT_EQ(fileBytes(), savedForm);

    // Mode 0 makes opening the file for reading fail with EACCES.
    ASSERT_EQ(chmod(QFile::encodeName(filePath()).constData(), 0), 0);
    expectNamesTheFile(TopListaBeolvasas(dir()).error,
                       QStringLiteral("nem olvasható: nem nyitható meg (nincs hozzá jogosultság)"));
}

TEST_F(PosixListFileTest, APipeOfThatNameIsRefusedWithoutWaiting) {
    // Opening a FIFO for reading blocks until a writer appears, so this test only finishes if the
    // read refuses the pipe without opening it that way.
    ASSERT_EQ(mkfifo(QFile::encodeName(filePath()).constData(), 0644), 0);
    expectNamesTheFile(TopListaBeolvasas(dir()).error, QStringLiteral("nem közönséges"));
}

}  // namespace
}  // namespace vurmalo
