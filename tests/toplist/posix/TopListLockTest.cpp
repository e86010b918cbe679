#include "toplist/posix/LockOwner.h"
#include "toplist/posix/StaleLock.h"
#include "toplist/posix/TopListLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <thread>
#include <vector>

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
        {"no owner written", QByteArray(), staleAfter},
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

// The lock's cases with time bounds, run alone.
class TopListLockTiming : public TopListLockTest {
protected:
    // Another program's write lock on the whole list, which every game's record lock honours,
    // held until the returned file is closed.
    [[nodiscard]] int holdList() const {
        const int fd = open(QFile::encodeName(listPath()).constData(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        struct flock range = {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        EXPECT_EQ(fcntl(fd, F_OFD_SETLK, &range), 0);
        return fd;
    }
};

// How a game of another computer sees this folder over a network file system that passes no
// flocks on: it can ask nobody whether the owner lives and watches the lock file only.
[[nodiscard]] LockView anotherComputer() {
    return {clonedComputer(), false};
}

// A game holds the lock file and waits for the list, whose record lock a third program holds, for
// longer than the stale time. A game of another computer watching the lock file all that while
// never takes it for dead: its holder shows that it lives. Once the list is let go, the holder
// takes it, its lock file still its own.
TEST_F(TopListLockTiming, AHolderWaitingForTheListPastTheStaleTimeIsNotTakenOver) {
    putList();
    const int held = holdList();
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The third program's lock belongs to the parent's open file, not to this copy of it.
        close(held);
        char said = 'n';
        {
            TopListLock lock(dir());
            const bool taken = !lock.lock(staleAfter * 3).has_value();
            const std::optional<LockOwner> named = parseOwner(lockBytes());
            said = taken && named && named->pid == getpid() ? 'y' : 'n';
        }
        (void)write(answer[1], &said, 1);
        _exit(0);
    }
    close(answer[1]);
    QElapsedTimer waited;
    waited.start();
    while (lockBytes().isEmpty() && waited.elapsed() < 5000) {
        std::this_thread::sleep_for(milliseconds(5));
    }
    ASSERT_FALSE(lockBytes().isEmpty()) << "the holder made no lock file";

    TopListLock watcher(dir(), anotherComputer());
    const milliseconds watch = staleAfter + milliseconds(1500);
    waited.restart();
    const std::optional<QString> refused = watcher.lock(watch);
    EXPECT_GE(waited.elapsed(), watch.count());
    ASSERT_TRUE(refused.has_value()) << "the watcher took the locks of a living game";
    EXPECT_TRUE(refused->contains(QLatin1String("(vurmalo.pont.lock)"))) << refused->toStdString();
    EXPECT_FALSE(watcher.holdsLockFile());
    close(held);

    char said = 0;
    EXPECT_EQ(read(answer[0], &said, 1), 1);
    close(answer[0]);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(said, 'y') << "the holder lost its lock file or the list";
}

// A lock file is complete whenever it stands at its name: a game that takes and lets go of the
// lock again and again never shows another game an empty or half-written one, which another
// computer would take for dead.
TEST_F(TopListLockTiming, ALockFileIsNeverSeenIncomplete) {
    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    const pid_t taker = fork();
    ASSERT_GE(taker, 0);
    if (taker == 0) {
        close(stop[1]);
        fcntl(stop[0], F_SETFL, O_NONBLOCK);
        char none = 0;
        // No list: the lock file alone is taken and let go.
        while (read(stop[0], &none, 1) < 0 && errno == EAGAIN) {
            TopListLock lock(dir());
            (void)lock.lock(shortWait);
        }
        _exit(0);
    }
    close(stop[0]);
    int seen = 0;
    int incomplete = 0;
    QByteArray example;
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < 2000) {
        const int fd = open(lockName().constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        QByteArray bytes(512, '\0');
        const ssize_t got = read(fd, bytes.data(), static_cast<std::size_t>(bytes.size()));
        close(fd);
        bytes.truncate(got < 0 ? 0 : got);
        ++seen;
        if (!parseOwner(bytes)) {
            ++incomplete;
            example = bytes;
        }
    }
    close(stop[1]);
    waitpid(taker, nullptr, 0);
    EXPECT_GT(seen, 100) << "the lock file was hardly ever seen";
    EXPECT_EQ(incomplete, 0) << "of " << seen << ", for example \"" << example.toStdString() << '"';
}

// Two games of a network folder without flocks find the same dead game's lock file and take it
// over at once. However their steps interleave, neither removes the new lock file of the other:
// at no moment do both hold the lock file, and a holder's lock file stays its own. A lock file
// that one game moved aside and put back just as its owner let go may stay behind; it names a
// game that has ended, which every game of this system takes for dead at once.
TEST_F(TopListLockTiming, GamesTakingOverOneDeadLockNeverRemoveEachOthersLock) {
    constexpr int rounds = 100;
    constexpr int games = 2;
    auto* holders = static_cast<std::atomic<int>*>(mmap(nullptr, sizeof(std::atomic<int>),
                                                        PROT_READ | PROT_WRITE,
                                                        MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(holders, MAP_FAILED);
    new (holders) std::atomic<int>(0);
    const QByteArray dead = owner(endedProcess(), thisSystem());
    int failures[5] = {};
    QElapsedTimer took;
    took.start();
    for (int round = 0; round < rounds; ++round) {
        putLock(dead, 0);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> children;
        for (int game = 0; game < games; ++game) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(start[1]);
                char none = 0;
                (void)read(start[0], &none, 1);
                // The game's locks are let go before the process ends.
                const auto play = [&] {
                    TopListLock lock(dir(), LockView{thisSystem(), false});
                    if (lock.lock(milliseconds(5000)).has_value() || !lock.holdsLockFile()) {
                        return 1;
                    }
                    if (holders->fetch_add(1) != 0) {
                        return 2;
                    }
                    const QByteArray own = lockBytes();
                    const std::optional<LockOwner> named = parseOwner(own);
                    if (!named || named->pid != getpid()) {
                        return 3;
                    }
                    for (int look = 0; look < 20; ++look) {
                        const QByteArray now = lockBytes();
                        if (!now.isEmpty() && now != own) {
                            return 4;
                        }
                        std::this_thread::sleep_for(std::chrono::microseconds(100));
                    }
                    holders->fetch_sub(1);
                    return 0;
                };
                _exit(play());
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);
        for (const pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
            ++failures[code < 5 ? code : 1];
        }
        if (QFile::exists(lockPath())) {
            const std::optional<LockOwner> left = parseOwner(lockBytes());
            EXPECT_TRUE(left && std::find(children.begin(), children.end(),
                                          static_cast<pid_t>(left->pid)) != children.end())
                << "round " << round << ": a lock file of no game of the round stayed";
        }
        holders->store(0);
    }
    munmap(holders, sizeof(std::atomic<int>));
    EXPECT_EQ(failures[0], rounds * games);
    EXPECT_EQ(failures[1], 0) << "games that did not get the lock file";
    EXPECT_EQ(failures[2], 0) << "games that held it together with another";
    EXPECT_EQ(failures[3], 0) << "games whose lock file named another at once";
    EXPECT_EQ(failures[4], 0) << "games whose lock file another game replaced";
    EXPECT_LT(took.elapsed(), 120'000) << "the games took too long";
}

}  // namespace
}  // namespace vurmalo
