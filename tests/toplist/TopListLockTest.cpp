#include "toplist/LockOwner.h"
#include "toplist/StaleLock.h"
#include "toplist/TopListLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <ctime>

namespace vurmalo {
namespace {

using std::chrono::milliseconds;

// How long a try that must fail waits; a lock that may be taken is taken well within it.
constexpr milliseconds shortWait{200};
constexpr long long hourMs = 3'600'000;

class TopListLockTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

    [[nodiscard]] QDir dir() const { return QDir(temp_.path()); }
    [[nodiscard]] QString lockPath() const {
        return dir().filePath(QStringLiteral("vurmalo.pont.lock"));
    }
    [[nodiscard]] QByteArray lockName() const { return QFile::encodeName(lockPath()); }
    [[nodiscard]] QString listPath() const {
        return dir().filePath(QStringLiteral("vurmalo.pont"));
    }

    // A lock file as another game left it, its time set the given number of milliseconds back
    // (forward where negative), as another computer's clock would set it.
    void putLock(const QByteArray& bytes, long long ageMs) const {
        QFile file(lockPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const long long whenMs =
            static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000 - ageMs;
        const timespec when{static_cast<time_t>(whenMs / 1000),
                            static_cast<long>(whenMs % 1000) * 1000000};
        const timespec times[2] = {when, when};
        ASSERT_EQ(utimensat(AT_FDCWD, lockName().constData(), times, 0), 0);
    }

    void putList() const {
        QFile file(listPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\",5\r\n"), 50);
    }

    [[nodiscard]] QByteArray lockBytes() const {
        QFile file(lockPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Removes whatever stands at the lock's name: a file, a link or a folder.
    void clearLockName() const {
        if (unlink(lockName().constData()) != 0) {
            rmdir(lockName().constData());
        }
    }

private:
    QTemporaryDir temp_;
};

// The number of a process that has ended.
[[nodiscard]] pid_t endedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

[[nodiscard]] QByteArray owner(qint64 pid, const SystemId& system) {
    return ownerLines(pid, QSysInfo::machineHostName().toUtf8(), system, 42);
}

// A computer cloned from this one: the same name, another boot.
[[nodiscard]] SystemId clonedComputer() {
    return {"0f0f0f0f-0000-4000-8000-000000000000", thisSystem().pidNamespace};
}

enum class Outcome { Waits, TakesTheLockFile, GoesOnUnderTheListLock };

struct LeftLockCase {
    const char* what;
    // What stands at the lock's name: a lock file of these bytes and this age, a folder, or a
    // link that leads nowhere.
    enum class Put { File, Folder, DanglingLink } put;
    QByteArray bytes;
    long long ageMs;
    Outcome outcome;
};

// What a game does at once with what another game left at the lock's name. The file's time is
// never compared with this computer's clock: another computer's lock waits however old or new
// its file says it is.
TEST_F(TopListLockTest, WhatIsLeftAtTheLockNameIsJudgedAtOnceOnlyWhenItCanBe) {
    putList();
    const QByteArray oldGame =
        QByteArray::number(getppid()) + '\n' + QSysInfo::machineHostName().toUtf8() + "\nt\n";
    const LeftLockCase cases[] = {
        {"this system, its game ended", LeftLockCase::Put::File,
         owner(endedProcess(), thisSystem()), 0, Outcome::TakesTheLockFile},
        {"this system, its game ended an hour ago", LeftLockCase::Put::File,
         owner(endedProcess(), thisSystem()), hourMs, Outcome::TakesTheLockFile},
        {"this system, its number used by a running program", LeftLockCase::Put::File,
         owner(getppid(), thisSystem()), hourMs, Outcome::Waits},
        {"a cloned computer of the same name, a number not running here", LeftLockCase::Put::File,
         owner(endedProcess(), clonedComputer()), hourMs, Outcome::Waits},
        {"a cloned computer, its clock an hour ahead", LeftLockCase::Put::File,
         owner(endedProcess(), clonedComputer()), -hourMs, Outcome::Waits},
        {"an older game of this computer's name", LeftLockCase::Put::File, oldGame, hourMs,
         Outcome::Waits},
        {"no owner written, an hour old", LeftLockCase::Put::File, QByteArray(), hourMs,
         Outcome::Waits},
        {"a folder of that name",
         LeftLockCase::Put::Folder,
         {},
         0,
         Outcome::GoesOnUnderTheListLock},
        {"a link that leads nowhere",
         LeftLockCase::Put::DanglingLink,
         {},
         0,
         Outcome::GoesOnUnderTheListLock},
    };
    for (const LeftLockCase& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.put) {
            case LeftLockCase::Put::File:
                putLock(c.bytes, c.ageMs);
                break;
            case LeftLockCase::Put::Folder:
                ASSERT_EQ(mkdir(lockName().constData(), 0755), 0);
                break;
            case LeftLockCase::Put::DanglingLink:
                ASSERT_EQ(symlink("nowhere/at/all", lockName().constData()), 0);
                break;
        }
        {
            TopListLock lock(dir());
            QElapsedTimer waited;
            waited.start();
            const std::optional<QString> held = lock.lock(shortWait);
            EXPECT_LT(waited.elapsed(), shortWait.count() + 100) << "the wait ran past its bound";
            switch (c.outcome) {
                case Outcome::Waits:
                    ASSERT_TRUE(held.has_value());
                    EXPECT_TRUE(held->contains(QLatin1String("vurmalo.pont.lock")))
                        << held->toStdString();
                    EXPECT_EQ(lockBytes(), c.bytes);
                    EXPECT_FALSE(lock.holdsListLock());
                    break;
                case Outcome::TakesTheLockFile:
                    EXPECT_FALSE(held.has_value()) << held->toStdString();
                    EXPECT_TRUE(lock.holdsLockFile());
                    EXPECT_TRUE(lock.holdsListLock());
                    EXPECT_NE(lockBytes(), c.bytes);
                    break;
                case Outcome::GoesOnUnderTheListLock:
                    EXPECT_FALSE(held.has_value()) << held->toStdString();
                    EXPECT_FALSE(lock.holdsLockFile());
                    EXPECT_TRUE(lock.holdsListLock());
                    EXPECT_LT(waited.elapsed(), 50) << "nothing to wait for";
                    break;
            }
        }
        struct stat after = {};
        const bool left = lstat(lockName().constData(), &after) == 0;
        EXPECT_EQ(left, c.outcome != Outcome::TakesTheLockFile) << "what stands there after";
        clearLockName();
    }
}

struct WatchCase {
    const char* what;
    QByteArray bytes;
    milliseconds watchedFor;
};

// A lock whose owner this game cannot ask is taken over once this game has watched it unchanged
// for long enough by its own clock, within the longest wait; and the program remembers it, so the
// next operation takes it at once.
TEST_F(TopListLockTest, ALockNobodyCanAnswerForIsTakenOverAfterWatchingIt) {
    putList();
    const WatchCase cases[] = {
        {"no owner written", QByteArray(), unwrittenAfter},
        {"this system, its number used by a running program", owner(getppid(), thisSystem()),
         unwrittenAfter},
        {"a cloned computer of the same name", owner(endedProcess(), clonedComputer()), staleAfter},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The file's time says it was made a moment ago, which must not matter either.
        putLock(c.bytes, 0);
        {
            TopListLock lock(dir());
            QElapsedTimer waited;
            waited.start();
            const std::optional<QString> held = lock.lock();
            EXPECT_FALSE(held.has_value()) << held->toStdString();
            EXPECT_GE(waited.elapsed(), c.watchedFor.count());
            EXPECT_LT(waited.elapsed(), c.watchedFor.count() + 1000);
            EXPECT_TRUE(lock.holdsLockFile());
        }
        EXPECT_FALSE(QFile::exists(lockPath()));
    }
}

// A live game's locks keep another game waiting no longer than its bound; once let go, they are
// taken at once, and nothing is left behind.
TEST_F(TopListLockTest, AHeldLockKeepsOthersWaitingForABoundedTime) {
    putList();
    std::optional<TopListLock> first(std::in_place, dir());
    ASSERT_FALSE(first->lock().has_value());
    EXPECT_TRUE(first->holdsLockFile());
    EXPECT_TRUE(first->holdsListLock());
    ASSERT_TRUE(QFile::exists(lockPath()));

    TopListLock second(dir());
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(second.lock(milliseconds(300)).has_value());
    EXPECT_GE(waited.elapsed(), 300);
    EXPECT_LT(waited.elapsed(), 600) << "the wait ran past its bound";

    first.reset();
    waited.restart();
    EXPECT_FALSE(second.lock(milliseconds(300)).has_value());
    EXPECT_LT(waited.elapsed(), 100);
}

// A game that can only lock the list itself still keeps out a game that takes the lock file:
// both wait for the record lock, and the waiting game leaves no lock file behind.
TEST_F(TopListLockTest, TheListsRecordLockKeepsOutEveryGame) {
    putList();
    const int held = open(QFile::encodeName(listPath()).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(held, F_OFD_SETLK, &range), 0);
    {
        TopListLock lock(dir());
        const std::optional<QString> refused = lock.lock(milliseconds(300));
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(QLatin1String("(vurmalo.pont)"))) << refused->toStdString();
    }
    EXPECT_FALSE(QFile::exists(lockPath())) << "the lock file of a game that gave up";
    close(held);
    TopListLock lock(dir());
    EXPECT_FALSE(lock.lock(shortWait).has_value());
    EXPECT_TRUE(lock.holdsListLock());
}

// A game killed while it holds the lock: kept while it lives, taken over as soon as it is gone.
TEST_F(TopListLockTest, AKilledGamesLockIsTakenOverAtOnce) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TopListLock lock(dir());
        const char answer = lock.lock().has_value() ? 'n' : 'y';
        (void)write(ready[1], &answer, 1);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(answer, 'y');

    TopListLock lock(dir());
    EXPECT_TRUE(lock.lock(shortWait).has_value()) << "taken from a living game";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(lock.lock(shortWait).has_value());
    EXPECT_LT(waited.elapsed(), 100);
}

}  // namespace
}  // namespace vurmalo
