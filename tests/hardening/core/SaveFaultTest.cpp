#include "toplist/TopListFile.h"
#include "toplist/TopListFormat.h"
#include "toplist/posix/TopListLock.h"

#include "ChildProcess.h"
#include "LongList.h"
#include "Nobody.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

namespace vurmalo {
namespace {

using Clock = std::chrono::steady_clock;

// Two lists of different lengths, so that a save cut short or a mix of both is always visible.
[[nodiscard]] TopList listA() {
    return defaultTopList();
}

[[nodiscard]] TopList listB() {
    TopList list;
    const char* names[] = {"Kőműves Kelemen", "Árvíztűrő", "Kiss, Anna", "", "Nagy Ödön"};
    const char* scores[] = {"120", "99", "-3", "0", "15"};
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i] = {QString::fromUtf8(names[i]), QString::fromUtf8(scores[i])};
    }
    return list;
}

// The two writers, as a table: each must fail cleanly and leave the old file alone.
struct Writer {
    const char* name;
    std::function<std::optional<FileError>(const QDir&)> write;
};

[[nodiscard]] std::vector<Writer> writers() {
    return {
        {"AlapTopListaKiiras", [](const QDir& dir) { return AlapTopListaKiiras(dir); }},
        {"TopListaFileKiiras", [](const QDir& dir) { return TopListaFileKiiras(dir, listB()); }},
    };
}

enum class KilledSave;

class SaveFaultTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
    void TearDown() override { chmod(QFile::encodeName(temp_.path()).constData(), 0700); }

    void killSavesAtRandomMoments(KilledSave how);

    [[nodiscard]] QDir dir() const { return QDir(temp_.path()); }
    [[nodiscard]] QString filePath() const {
        return dir().filePath(QStringLiteral("vurmalo.pont"));
    }

    [[nodiscard]] QByteArray fileBytes() const {
        QFile file(filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << filePath().toStdString();
        return file.readAll();
    }

    // Everything in the folder apart from the top-list file.
    [[nodiscard]] QStringList strays() const {
        QStringList names =
            dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("vurmalo.pont"));
        return names;
    }

private:
    QTemporaryDir temp_;
};

void expectWriteError(const std::optional<FileError>& error, const char* writer) {
    ASSERT_TRUE(error.has_value()) << writer << " reported success";
    EXPECT_TRUE(error->message.contains(QLatin1String("vurmalo.pont"))) << writer;
    EXPECT_TRUE(error->message.contains(QStringLiteral("nem írható")))
        << writer << ": " << error->message.toStdString();
}

// How long a child process may run before its watchdog ends it: a save that hangs then fails
// the test instead of stopping it.
constexpr std::chrono::seconds watchdog{60};

// Runs the given work as the user "nobody" under the watchdog: permission bits stop only a user
// who is not root.
[[nodiscard]] std::optional<QByteArray> runAsNobody(const std::function<QByteArray()>& work) {
    return vurmalo::runAsNobody(watchdog, work);
}

// How the saves that are killed write the list: through a temporary file that replaces it, or
// in place, in a folder that takes no new file from the saver (as root, the saver is nobody).
enum class KilledSave { Replacing, InPlace };

// Whether the file holds one whole list of the two: either as written, or, where the list is
// written in place, the new one still followed by the rest of the longer old one, which the
// reader does not read.
[[nodiscard]] bool oneWholeList(const QByteArray& bytes, const QByteArray& a, const QByteArray& b,
                                KilledSave how) {
    if (bytes == a || bytes == b) {
        return true;
    }
    const auto overLonger = [](const QByteArray& shorter, const QByteArray& longer) {
        return shorter.size() < longer.size() ? shorter + longer.mid(shorter.size()) : shorter;
    };
    return how == KilledSave::InPlace && (bytes == overLonger(a, b) || bytes == overLonger(b, a));
}

// A save killed at any moment leaves the file as the old list or the new one, never a mix or a
// cut-off file; the killed save's temporary file or lock may remain, and later saves must not
// mind it: the lock of a game that ended is taken over and then gone. Saved in place, the file
// may hold the new list followed by the rest of the old one, and nothing else is ever left in
// the folder.
void SaveFaultTest::killSavesAtRandomMoments(KilledSave how) {
    constexpr int savesPerChild = 400;
    constexpr int wantedKills = 300;
    // The kills usually land within seconds; a sanitizer build forks slowly (about 0.15 s a
    // kill on a busy machine), so the budget leaves room for the wanted kills there too.
    constexpr auto timeBudget = std::chrono::seconds(60);
    const QByteArray bytesA = formatSaved(listA());
    const QByteArray bytesB = formatSaved(listB());
    ASSERT_NE(bytesA.size(), bytesB.size());
    ASSERT_FALSE(TopListaFileKiiras(dir(), listA()).has_value());

    // In place, the saver may write the list but make nothing in the folder; root may do both,
    // so the saves then run as nobody, in child processes.
    const bool asNobody = how == KilledSave::InPlace && geteuid() == 0;
    const QByteArray folder = QFile::encodeName(dir().path());
    if (asNobody) {
        const std::optional<test::NobodyIds> nobody = test::nobodyIds();
        if (!nobody) {
            GTEST_SKIP() << "there is no user nobody to save as";
        }
        ASSERT_EQ(chown(QFile::encodeName(filePath()).constData(), nobody->user, nobody->group), 0);
    }
    if (how == KilledSave::InPlace) {
        ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    }
    const auto asSaver = [asNobody](const std::function<QByteArray()>& work) {
        return asNobody ? runAsNobody(work) : std::optional<QByteArray>(work());
    };
    const auto saveInTurn = [this](int i) {
        return TopListaFileKiiras(dir(), i % 2 == 0 ? listB() : listA());
    };

    // How long one save takes here, so the kills fall anywhere in a child's run of saves.
    const std::optional<QByteArray> calibration = asSaver([&saveInTurn] {
        const auto start = Clock::now();
        for (int i = 0; i < 50; ++i) {
            if (auto e = saveInTurn(i)) {
                return e->message.toUtf8();
            }
        }
        return QByteArray::number(static_cast<qint64>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count() /
            50));
    });
    ASSERT_TRUE(calibration.has_value()) << "the calibrating child failed";
    bool measured = false;
    const auto perSave = std::chrono::microseconds(calibration->toLongLong(&measured));
    ASSERT_TRUE(measured) << calibration->toStdString();
    const auto longestDelay = std::chrono::duration_cast<std::chrono::microseconds>(
        std::min<Clock::duration>(perSave * savesPerChild, std::chrono::milliseconds(20)));

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> delay(0, longestDelay.count());
    int kills = 0;
    int finished = 0;
    // How often a kill left the new list followed by the rest of the old one.
    int followedByOld = 0;
    const auto deadline = Clock::now() + timeBudget;
    while (kills < wantedKills && Clock::now() < deadline) {
        const pid_t child = fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0) {
            if (asNobody && !test::becomeNobody()) {
                _exit(3);
            }
            alarm(static_cast<unsigned>(watchdog.count()));
            for (int i = 0; i < savesPerChild; ++i) {
                if (auto e = saveInTurn(i)) {
                    std::cerr << "CHILD " << e->message.toStdString() << std::endl;
                    _exit(2);
                }
            }
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            ASSERT_NE(WTERMSIG(status), SIGALRM) << "a save hung until the watchdog ended it";
            ASSERT_EQ(WTERMSIG(status), SIGKILL);
            ++kills;
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0) << "a save failed in the child";
            ++finished;
        }
        const QByteArray bytes = fileBytes();
        if (bytes != bytesA && bytes != bytesB) {
            ++followedByOld;
        }
        ASSERT_TRUE(oneWholeList(bytes, bytesA, bytesB, how))
            << "after kill " << kills << " the file holds " << bytes.size()
            << " bytes: " << bytes.toStdString();
        const TopListRead read = TopListaBeolvasas(dir());
        ASSERT_FALSE(read.error.has_value()) << read.error->message.toStdString();
        ASSERT_TRUE(read.list == listA() || read.list == listB());
    }
    std::cout << "[ figures  ] " << kills << " saves killed, " << finished
              << " children finished unkilled, one save took " << perSave.count()
              << " us, kill delays up to " << longestDelay.count() << " us; " << followedByOld
              << " kills left a new list followed by the rest of the old one\n";
    EXPECT_GE(kills, wantedKills / 2) << "too few kills landed within the time budget";

    // At most one temporary file per killed save, each next to the list and no larger than it,
    // and at most the lock of the last killed save. A save in place makes no file at all.
    const QStringList left = strays();
    const QStringList locks = left.filter(QStringLiteral("vurmalo.pont.lock"));
    std::cout << "[ figures  ] " << left.size() - locks.size() << " temporary files and "
              << locks.size() << " lock files left by the kills\n";
    if (how == KilledSave::InPlace) {
        EXPECT_EQ(left.join(QStringLiteral(", ")).toStdString(), "");
    }
    EXPECT_LE(left.size() - locks.size(), kills);
    EXPECT_LE(locks.size(), 1);
    for (const QString& name : left) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("vurmalo.pont."))) << name.toStdString();
        if (!locks.contains(name)) {
            EXPECT_LE(QFileInfo(dir().filePath(name)).size(), bytesB.size()) << name.toStdString();
        }
    }

    // A kill between naming the temporary file and the replacement leaves it under its name;
    // the kills above rarely land there, so one such file is put beside the list as well, with a
    // file of the player's own whose name is close to it.
    const QString killedSaves = dir().filePath(QStringLiteral("vurmalo.pont.0123456789xyz.tmp"));
    const QString playersOwn = dir().filePath(QStringLiteral("vurmalo.pont.masolat.tmp"));
    if (how == KilledSave::Replacing) {
        for (const QString& path : {killedSaves, playersOwn}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytesB.left(20)), 20);
        }
    }

    // The next game comes later than any save lasts, as a player's next game does: the kills'
    // temporary files are that old by then.
    for (const QString& name : strays().filter(QStringLiteral(".tmp"))) {
        struct timespec times[2] = {};
        ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &times[0]), 0);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(dir().filePath(name)).constData(), times,
                            AT_SYMLINK_NOFOLLOW),
                  0);
    }

    // Leftovers do not stand in the way of the next saves, and they and a dead game's lock are
    // gone after: only the player's own file stays.
    const std::optional<QByteArray> after = asSaver([this] {
        QByteArray lines;
        for (const TopList& list : {listB(), listA()}) {
            const std::optional<FileError> error = TopListaFileKiiras(dir(), list);
            const TopListRead read = TopListaBeolvasas(dir());
            if (error || read.error) {
                lines += (error ? error : read.error)->message.toUtf8();
            } else {
                lines += read.list == list ? "saved and read back" : "another list read back";
            }
            lines += '\n';
        }
        return lines;
    });
    ASSERT_EQ(chmod(folder.constData(), 0700), 0);
    ASSERT_TRUE(after.has_value()) << "the saving child failed";
    EXPECT_EQ(*after, "saved and read back\nsaved and read back\n");
    EXPECT_EQ(fileBytes(), bytesA);
    const TopListRead read = TopListaBeolvasas(dir());
    ASSERT_FALSE(read.error.has_value());
    EXPECT_EQ(read.list, listA());
    const QString expectedLeft =
        how == KilledSave::Replacing ? QFileInfo(playersOwn).fileName() : QString();
    EXPECT_EQ(strays().join(QStringLiteral(", ")).toStdString(), expectedLeft.toStdString());
}

TEST_F(SaveFaultTest, SavesKilledAtRandomMomentsLeaveOneWholeList) {
    killSavesAtRandomMoments(KilledSave::Replacing);
}

TEST_F(SaveFaultTest, SavesInPlaceKilledAtRandomMomentsLeaveOneWholeList) {
    killSavesAtRandomMoments(KilledSave::InPlace);
}

// The outcome of every writer, one line each: "ok" or the error message; then the read.
[[nodiscard]] QByteArray tryEveryOperation(const QDir& dir) {
    QByteArray lines;
    for (const Writer& writer : writers()) {
        const std::optional<FileError> error = writer.write(dir);
        lines += error ? error->message.toUtf8() : QByteArrayLiteral("ok");
        lines += '\n';
    }
    const TopListRead read = TopListaBeolvasas(dir);
    lines += read.error ? read.error->message.toUtf8() : QByteArrayLiteral("read ok");
    return lines;
}

// A user without the right to write the folder or the file: every write is refused with a
// message and the old file stays byte for byte, while reading still works.
TEST_F(SaveFaultTest, AUserWithoutWriteRightsKeepsTheOldFile) {
    ASSERT_FALSE(TopListaFileKiiras(dir(), listA()).has_value());
    const QByteArray old = fileBytes();
    const QByteArray folder = QFile::encodeName(dir().path());
    const QByteArray file = QFile::encodeName(filePath());
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
    };
    // Folder 0777 with a file 0444: the folder would allow the replacing rename, the file's own
    // bits say no, and a file the player made read-only is respected. A folder that takes no new
    // file leaves the file to be written in place, so there the file is read-only too.
    const Case cases[] = {{"neither folder nor file writable", 0555, 0444},
                          {"file read-only", 0777, 0444}};
    // The file is the saver's own, as a player's list is. As root the saver is nobody, and a file
    // of root's would stay for its owner alone, which nobody's new file cannot take on, whatever
    // the read-only bits were worth.
    if (geteuid() == 0) {
        const std::optional<test::NobodyIds> nobody = test::nobodyIds();
        if (!nobody) {
            GTEST_SKIP() << "there is no user nobody to save as";
        }
        ASSERT_EQ(chown(file.constData(), nobody->user, nobody->group), 0);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(chmod(folder.constData(), c.folderMode), 0);
        ASSERT_EQ(chmod(file.constData(), c.fileMode), 0);
        QByteArray outcome;
        if (geteuid() == 0) {
            const std::optional<QByteArray> answer =
                runAsNobody([this] { return tryEveryOperation(dir()); });
            if (!answer) {
                chmod(folder.constData(), 0700);
                GTEST_SKIP() << "cannot run a child process as the user nobody here";
            }
            outcome = *answer;
        } else {
            outcome = tryEveryOperation(dir());
        }
        const QList<QByteArray> lines = outcome.split('\n');
        ASSERT_EQ(lines.size(), 3) << outcome.toStdString();
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(lines[i].contains("vurmalo.pont") &&
                        QString::fromUtf8(lines[i]).contains(QStringLiteral("nem írható")))
                << writers()[static_cast<std::size_t>(i)].name << ": " << lines[i].toStdString();
        }
        if (lines[2] != "read ok") {
            chmod(folder.constData(), 0700);
            GTEST_SKIP() << "the temporary folder is not reachable for nobody: "
                         << lines[2].toStdString();
        }
        EXPECT_EQ(fileBytes(), old);
        EXPECT_EQ(strays(), QStringList{});
    }
    chmod(folder.constData(), 0700);
}

struct FolderCase {
    const char* what;
    mode_t folderMode;
    mode_t fileMode;
    // The file belongs to the saving user; otherwise to another user (root), which needs root.
    bool saversOwnFile;
    bool saved;
};

// Where the folder lets this user change the list but not replace it (no new file may be made
// in it, or it is sticky and the list belongs to another user), both writers write the file in
// place: the new bytes, the same owner and mode, nothing else in the folder. Where the list may
// not be written either, both fail and the file stays as it was, byte for byte.
TEST_F(SaveFaultTest, AFolderThatRefusesTheReplacementGetsTheFileWrittenInPlace) {
    const FolderCase cases[] = {
        {"read-only folder, file writable by everyone", 0555, 0666, false, true},
        {"read-only folder, the saver's own file", 0555, 0640, true, true},
        {"read-only folder, the saver's own read-only file", 0555, 0444, true, false},
        {"read-only folder, another user's file", 0555, 0644, false, false},
        {"sticky folder, another user's file writable by everyone", 01777, 0666, false, true},
        {"sticky folder, another user's file", 01777, 0644, false, false},
    };
    const bool root = geteuid() == 0;
    const std::optional<test::NobodyIds> nobody = test::nobodyIds();
    if (root && !nobody) {
        GTEST_SKIP() << "there is no user nobody to save as";
    }
    const QByteArray old = formatSaved(longList());
    const QByteArray folder = QFile::encodeName(dir().path());
    const QByteArray file = QFile::encodeName(filePath());
    const std::vector<QByteArray> newBytes = {formatDefault(), formatSaved(listB())};
    int ran = 0;
    for (const FolderCase& c : cases) {
        if (!root && !c.saversOwnFile) {
            continue;
        }
        for (std::size_t w = 0; w < writers().size(); ++w) {
            const Writer writer = writers()[w];
            SCOPED_TRACE(std::string(c.what) + ", " + writer.name);
            ASSERT_EQ(chmod(folder.constData(), 0700), 0);
            // The case before may have left the file read-only (there is none before the first).
            chmod(file.constData(), 0600);
            {
                QFile put(filePath());
                ASSERT_TRUE(put.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(put.write(old), old.size());
            }
            if (root) {
                const uid_t owner = c.saversOwnFile ? nobody->user : 0;
                const gid_t group = c.saversOwnFile ? nobody->group : 0;
                ASSERT_EQ(chown(file.constData(), owner, group), 0);
            }
            ASSERT_EQ(chmod(file.constData(), c.fileMode), 0);
            ASSERT_EQ(chmod(folder.constData(), c.folderMode), 0);
            struct stat before = {};
            ASSERT_EQ(stat(file.constData(), &before), 0);

            const auto save = [this, &writer] {
                const std::optional<FileError> error = writer.write(dir());
                return error ? error->message.toUtf8() : QByteArrayLiteral("ok");
            };
            const std::optional<QByteArray> outcome =
                root ? runAsNobody(save) : std::optional<QByteArray>(save());
            ASSERT_EQ(chmod(folder.constData(), 0700), 0);
            ASSERT_TRUE(outcome.has_value()) << "the child saving as nobody failed";
            if (c.saved) {
                EXPECT_EQ(*outcome, "ok");
                EXPECT_EQ(fileBytes(), newBytes[w]);
            } else {
                EXPECT_TRUE(outcome->contains("vurmalo.pont") &&
                            QString::fromUtf8(*outcome).contains(QStringLiteral("nem írható")))
                    << outcome->toStdString();
                EXPECT_EQ(fileBytes(), old);
            }
            struct stat after = {};
            ASSERT_EQ(stat(file.constData(), &after), 0);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(strays(), QStringList{});
            ++ran;
        }
    }
    std::cout << "[ figures  ] " << ran << " saves as " << (root ? "nobody" : "this user") << "\n";
}

// In a folder that takes no new file there is no lock file: the list file itself is locked, which
// keeps a second game waiting for no longer than its bound, and the save goes on in place.
TEST_F(SaveFaultTest, AFolderThatTakesNoNewFileHasTheListItselfLocked) {
    const bool root = geteuid() == 0;
    if (root && !test::nobodyIds()) {
        GTEST_SKIP() << "there is no user nobody to save as";
    }
    ASSERT_FALSE(TopListaFileKiiras(dir(), listA()).has_value());
    const QByteArray folder = QFile::encodeName(dir().path());
    const QByteArray file = QFile::encodeName(filePath());
    ASSERT_EQ(chmod(file.constData(), 0666), 0);
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);

    // One line per step: how the first game holds the lock, whether a second one got it while
    // the first held it, whether it got it afterwards, and the outcome of a save.
    const auto play = [this] {
        QByteArray lines;
        {
            TopListLock first(dir());
            const std::optional<QString> held = first.lock();
            lines += held ? held->toUtf8() : QByteArrayLiteral("locked");
            lines += first.holdsListLock() && !first.holdsLockFile() ? " the list\n" : " other\n";
            TopListLock second(dir());
            const std::optional<QString> waited = second.lock(std::chrono::milliseconds(200));
            lines += waited ? waited->toUtf8() : QByteArrayLiteral("taken while held");
            lines += '\n';
        }
        {
            TopListLock second(dir());
            lines += second.lock(std::chrono::milliseconds(200)) ? "still held\n" : "taken after\n";
        }
        const std::optional<FileError> saved = TopListaFileKiiras(dir(), listB());
        lines += saved ? saved->message.toUtf8() : QByteArrayLiteral("saved");
        return lines;
    };
    const std::optional<QByteArray> outcome =
        root ? runAsNobody(play) : std::optional<QByteArray>(play());
    ASSERT_EQ(chmod(folder.constData(), 0700), 0);
    ASSERT_TRUE(outcome.has_value()) << "the child saving as nobody failed";
    const QList<QByteArray> lines = outcome->split('\n');
    ASSERT_EQ(lines.size(), 4) << outcome->toStdString();
    EXPECT_EQ(lines[0], "locked the list");
    EXPECT_TRUE(QString::fromUtf8(lines[1]).contains(QStringLiteral("másik program zárolja")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], "taken after");
    EXPECT_EQ(lines[3], "saved") << lines[3].toStdString();
    EXPECT_EQ(fileBytes(), formatSaved(listB()));
    EXPECT_EQ(strays(), QStringList{});
}

// Root may write any file, so for root a read-only file is no obstacle: the save replaces it, as
// opening it for writing would, and the file keeps its read-only bits.
TEST_F(SaveFaultTest, RootReplacesAReadOnlyFileAndKeepsItsMode) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root writes a read-only file";
    }
    ASSERT_FALSE(TopListaFileKiiras(dir(), listA()).has_value());
    const QByteArray file = QFile::encodeName(filePath());
    ASSERT_EQ(chmod(file.constData(), 0444), 0);
    ASSERT_FALSE(TopListaFileKiiras(dir(), listB()).has_value());
    EXPECT_EQ(fileBytes(), formatSaved(listB()));
    struct stat info = {};
    ASSERT_EQ(stat(file.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(strays(), QStringList{});
}

// A real full disk: a 64 KiB memory file system filled to the last byte.
class FullDiskTest : public SaveFaultTest {
protected:
    void SetUp() override {
        SaveFaultTest::SetUp();
        mountPoint_ = QFile::encodeName(dir().path());
        if (mount("tmpfs", mountPoint_.constData(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno)
                         << "); the file-size limit test covers a failing write instead";
        }
        mounted_ = true;
    }

    void TearDown() override {
        if (mounted_) {
            umount2(mountPoint_.constData(), MNT_DETACH);
        }
    }

    // Fills the file system with one file until nothing more fits.
    void fill() const {
        const QByteArray filler = QFile::encodeName(dir().filePath(QStringLiteral("filler")));
        const int fd = open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        const int error = errno;
        close(fd);
        ASSERT_EQ(error, ENOSPC);
        // The last partial block may have fitted byte by byte.
        const int tail = open(filler.constData(), O_WRONLY | O_APPEND);
        while (write(tail, "x", 1) == 1) {
        }
        close(tail);
    }

private:
    QByteArray mountPoint_;
    bool mounted_ = false;
};

TEST_F(FullDiskTest, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
    ASSERT_FALSE(TopListaFileKiiras(dir(), listA()).has_value());
    const QByteArray old = fileBytes();
    fill();
    for (const Writer& writer : writers()) {
        expectWriteError(writer.write(dir()), writer.name);
        EXPECT_EQ(fileBytes(), old) << writer.name;
        EXPECT_EQ(strays(), QStringList{QStringLiteral("filler")}) << writer.name;
    }
    // Once there is room again, saving works as before.
    ASSERT_TRUE(QFile::remove(dir().filePath(QStringLiteral("filler"))));
    ASSERT_FALSE(TopListaFileKiiras(dir(), listB()).has_value());
    EXPECT_EQ(fileBytes(), formatSaved(listB()));
}

}  // namespace
}  // namespace vurmalo
