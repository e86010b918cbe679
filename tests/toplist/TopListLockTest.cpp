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

class TopListLockTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

    [[nodiscard]] QDir dir() const { return QDir(temp_.path()); }
    [[nodiscard]] QString lockPath() const {
        return dir().filePath(QStringLiteral("vurmalo.pont.lock"));
    }

    // A lock file as another game left it, written the given number of milliseconds ago (in the
    // future where negative).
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
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(lockPath()).constData(), times, 0), 0);
    }

    [[nodiscard]] QByteArray lockBytes() const {
        QFile file(lockPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir temp_;
};

[[nodiscard]] QByteArray thisComputer() {
    return QSysInfo::machineHostName().toUtf8();
}

// The number of a process that has ended.
[[nodiscard]] pid_t endedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

[[nodiscard]] QByteArray owner(qint64 pid, const QByteArray& computer) {
    return QByteArray::number(pid) + '\n' + computer + '\n' + "t0k3n\n";
}

struct StaleCase {
    const char* what;
    QByteArray bytes;
    long long ageMs;
    bool takenOver;
};

// A lock file that nobody holds open: taken over when its game has ended (at once on this
// computer, by age from another), kept while its game may still be saving.
TEST_F(TopListLockTest, ALeftLockIsTakenOverWhenItsGameHasEnded) {
    const QByteArray here = thisComputer();
    const long long stale = TopListLock::staleAfter.count();
    const StaleCase cases[] = {
        {"this computer, its game ended", owner(endedProcess(), here), 0, true},
        {"this computer, its number used by a running program, just made", owner(getppid(), here),
         0, false},
        {"this computer, its number used by a running program, 3 s old", owner(getppid(), here),
         3000, true},
        {"another computer, just made", owner(getppid(), "elsewhere"), 0, false},
        {"another computer, almost stale", owner(endedProcess(), "elsewhere"), stale - 2000, false},
        {"another computer, past the stale time", owner(getppid(), "elsewhere"), stale + 1000,
         true},
        {"another computer, from the future past the stale time", owner(getppid(), "elsewhere"),
         -(stale + 1000), true},
        {"no owner written yet, just made", QByteArray(), 0, false},
        {"no owner written, 3 s old", QByteArray(), 3000, true},
        {"not a lock of this game, 3 s old", QByteArray("garbage"), 3000, true},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        putLock(c.bytes, c.ageMs);
        {
            TopListLock lock(dir());
            const std::optional<QString> held = lock.lock(shortWait);
            if (c.takenOver) {
                EXPECT_FALSE(held.has_value()) << held->toStdString();
                EXPECT_EQ(lock.kind(), TopListLock::Kind::LockFile);
                EXPECT_NE(lockBytes(), c.bytes);
            } else {
                ASSERT_TRUE(held.has_value());
                EXPECT_TRUE(held->contains(QLatin1String("vurmalo.pont.lock")))
                    << held->toStdString();
                EXPECT_EQ(lockBytes(), c.bytes);
            }
        }
        EXPECT_EQ(QFile::exists(lockPath()), !c.takenOver) << "the lock file after letting go";
        QFile::remove(lockPath());
    }
}

// A live game's lock keeps another game waiting no longer than its bound; once let go, it is
// taken at once, and nothing is left behind.
TEST_F(TopListLockTest, AHeldLockKeepsOthersWaitingForABoundedTime) {
    std::optional<TopListLock> first(std::in_place, dir());
    ASSERT_FALSE(first->lock().has_value());
    EXPECT_EQ(first->kind(), TopListLock::Kind::LockFile);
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
