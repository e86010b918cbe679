#include "toplist/TopListLock.h"

#include "toplist/TopList.h"
#include "toplist/TopListPath.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <thread>

// The lock file is made here with plain system calls rather than with QLockFile. QLockFile takes
// the same approach (an exclusive create, the owner's process number and computer name inside,
// the owner's flock on it), but two of its ways do not suit a lock held for milliseconds: a game
// that dies between making its lock file and writing it leaves an empty file that QLockFile takes
// over only by age; and QLockFile guards the removal of a stale lock with a second lock file whose
// stale time is fixed at 30 seconds, so a game killed while taking over a dead game's lock leaves
// every other game waiting that long, and repeated kills leave a chain of such files.

namespace vurmalo {

namespace {

using Clock = std::chrono::steady_clock;

// How old a lock file must be that holds no owner yet, or whose owner's number now belongs to
// another program (on this computer, with no lock on the file), to count as left behind: its
// game writes its owner right after making it.
constexpr std::chrono::milliseconds unwrittenAfter{2'000};
// The owner's lines are short; anything longer is not a lock file of this game.
constexpr qsizetype ownerBytes = 512;

[[nodiscard]] QString heldByAnother(const char* lockName) {
    return QStringLiteral("egy másik program zárolja (%1)").arg(QLatin1String(lockName));
}

// A short pause before the next try, random so that games waiting together do not try in step,
// and never past the end of the wait. The system's source differs also in forked processes.
void pauseBeforeRetry(Clock::time_point end) {
    constexpr int shortestMs = 2;
    constexpr int longestMs = 20;
    const auto pause =
        std::chrono::milliseconds(QRandomGenerator::system()->bounded(shortestMs, longestMs + 1));
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, end - Clock::now()));
}

[[nodiscard]] QByteArray thisComputer() {
    return QSysInfo::machineHostName().toUtf8();
}

// Who holds a lock: the owner's process number and the name of its computer.
struct LockOwner {
    qint64 pid = 0;
    QByteArray computer;
};

[[nodiscard]] QByteArray ownerLines() {
    return QByteArray::number(static_cast<qint64>(getpid())) + '\n' + thisComputer() + '\n' +
           QByteArray::number(QRandomGenerator::system()->generate64(), 36) + '\n';
}

[[nodiscard]] std::optional<LockOwner> parseOwner(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    // Three lines, each ended: the number, the computer, this lock's own number, then nothing.
    if (lines.size() != 4 || !lines[3].isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 pid = lines[0].toLongLong(&ok);
    if (!ok || pid <= 0) {
        return std::nullopt;
    }
    return LockOwner{pid, lines[1]};
}

[[nodiscard]] bool processRunning(qint64 pid) {
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Whether another open file holds an flock on the file. A probe that finds it free keeps the
// lock, so that no other game removes the file meanwhile.
enum class Probe { Free, Held, Unsupported };

[[nodiscard]] Probe probeFlock(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return Probe::Free;
    }
    return errno == EWOULDBLOCK ? Probe::Held : Probe::Unsupported;
}

// How long ago the file was last written, by the clock of the computer that looks at it. A lock
// from the future (another computer's clock ahead) counts by the same distance.
[[nodiscard]] std::chrono::milliseconds ageOf(const struct stat& info) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto toMs = [](const timespec& t) {
        return std::chrono::milliseconds(static_cast<long long>(t.tv_sec) * 1000 +
                                         t.tv_nsec / 1'000'000);
    };
    const auto age = toMs(now) - toMs(info.st_mtim);
    return age < std::chrono::milliseconds(0) ? -age : age;
}

// Whether the lock was left by a game that can no longer let go of it.
[[nodiscard]] bool isStale(const std::optional<LockOwner>& owner, Probe probe,
                           std::chrono::milliseconds age) {
    if (probe == Probe::Held) {
        return false;
    }
    if (owner && owner->computer == thisComputer()) {
        if (!processRunning(owner->pid)) {
            return true;
        }
        // The number lives, but nothing on this computer holds the file: a game of this computer
        // that ended and whose number was given to another program.
        if (probe == Probe::Free && age > unwrittenAfter) {
            return true;
        }
    } else if (!owner && age > unwrittenAfter) {
        // Made but never written: its game ended at once.
        return true;
    }
    // Another computer's lock can only be judged by its age.
    return age > TopListLock::staleAfter;
}

[[nodiscard]] bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

[[nodiscard]] QByteArray readOwner(int fd) {
    QByteArray bytes(ownerBytes, '\0');
    const ssize_t got = pread(fd, bytes.data(), static_cast<std::size_t>(bytes.size()), 0);
    bytes.truncate(got < 0 ? 0 : got);
    return bytes;
}

// Removes the lock file at the path if it is still the one that is open and still says what it
// said, so that a lock file a game has made meanwhile in place of a removed one stays. Some network
// file systems (sshfs) number files by their names, so the number alone cannot tell.
void removeIfStillThere(const QByteArray& path, const struct stat& opened,
                        const QByteArray& owner) {
    struct stat named = {};
    if (stat(path.constData(), &named) != 0 || !sameFile(named, opened)) {
        return;
    }
    const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const bool same = readOwner(fd) == owner;
    close(fd);
    if (same) {
        unlink(path.constData());
    }
}

// A write lock over the whole file, held by the open file itself (not by the process, so that
// closing another handle of the same file does not let it go), and given up when it is closed.
[[nodiscard]] bool lockWhole(int fd) {
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

}  // namespace

TopListLock::TopListLock(const QDir& dir)
    : listPath_(QFile::encodeName(topListPath(dir))),
      lockPath_(QFile::encodeName(lockFilePath(dir))),
      owner_(ownerLines()) {}

TopListLock::~TopListLock() {
    if (lockFile_ >= 0) {
        struct stat own = {};
        // A lock taken over by another game (this one stalled past the stale time) is left to it.
        if (fstat(lockFile_, &own) == 0) {
            removeIfStillThere(lockPath_, own, owner_);
        }
        close(lockFile_);
    }
    if (listFile_ >= 0) {
        close(listFile_);
    }
}

std::optional<QString> TopListLock::lock(std::chrono::milliseconds wait) {
    const Clock::time_point end = Clock::now() + wait;
    for (;;) {
        switch (createLockFile()) {
            case Attempt::Taken:
                kind_ = Kind::LockFile;
                return std::nullopt;
            case Attempt::NoLockFile:
                return lockListFile(end);
            case Attempt::HeldByAnother:
                break;
        }
        if (removeIfStale()) {
            continue;
        }
        if (Clock::now() >= end) {
            return heldByAnother(lockFileName);
        }
        pauseBeforeRetry(end);
    }
}

TopListLock::Attempt TopListLock::createLockFile() {
    // Some network file systems say only that the create failed (sshfs: "Operation not
    // permitted") when the file exists; whether it does is then looked up, and when it has gone
    // meanwhile, the create is tried again.
    constexpr int unclearFailures = 3;
    for (int failure = 0;; ++failure) {
        const int fd = open(lockPath_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return writeOwner(fd);
        }
        const int error = errno;
        if (error == EEXIST) {
            return Attempt::HeldByAnother;
        }
        // The folder takes no new file.
        if (error == EACCES || error == EROFS || error == ENOSPC || error == EDQUOT) {
            return Attempt::NoLockFile;
        }
        struct stat info = {};
        if (lstat(lockPath_.constData(), &info) == 0) {
            return Attempt::HeldByAnother;
        }
        if (failure + 1 == unclearFailures) {
            return Attempt::NoLockFile;
        }
    }
}

TopListLock::Attempt TopListLock::writeOwner(int fd) {
    // The flock tells games of this computer, and of others where the network folder passes it
    // on, that the owner lives; a file system without it still has the owner's lines.
    (void)flock(fd, LOCK_EX | LOCK_NB);
    if (write(fd, owner_.constData(), static_cast<std::size_t>(owner_.size())) != owner_.size()) {
        // A full disk takes no lock file: the list file itself is locked instead.
        close(fd);
        unlink(lockPath_.constData());
        return Attempt::NoLockFile;
    }
    lockFile_ = fd;
    return Attempt::Taken;
}

bool TopListLock::removeIfStale() const {
    // Opened for writing where possible: on a network folder an exclusive flock may need it.
    int fd = open(lockPath_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) {
        fd = open(lockPath_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        // Gone already: the next try may take it.
        return errno == ENOENT;
    }
    struct stat opened = {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        return false;
    }
    const Probe probe = probeFlock(fd);
    bool stale = false;
    if (probe != Probe::Held) {
        const QByteArray owner = readOwner(fd);
        stale = isStale(parseOwner(owner), probe, ageOf(opened));
        if (stale) {
            // The flock taken by the probe keeps other games of this computer from judging and
            // removing the same file meanwhile.
            removeIfStillThere(lockPath_, opened, owner);
        }
    }
    close(fd);
    return stale;
}

std::optional<QString> TopListLock::lockListFile(Clock::time_point end) {
    for (;;) {
        // Without a list to lock, or without the right to write it, the file operation that
        // follows reports what stops it. A pipe of that name does not block the opening.
        const int fd = open(listPath_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return std::nullopt;
        }
        struct stat opened = {};
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(fd);
            return std::nullopt;
        }
        if (lockWhole(fd)) {
            // A game that may make files in the folder can have replaced the list meanwhile;
            // then the lock is taken again on the file that stands there now.
            struct stat named = {};
            if (stat(listPath_.constData(), &named) == 0 && sameFile(named, opened)) {
                listFile_ = fd;
                kind_ = Kind::ListFile;
                return std::nullopt;
            }
            close(fd);
            continue;
        }
        const int error = errno;
        close(fd);
        // A file system without record locks: the operation goes on without the lock.
        if (error != EAGAIN && error != EACCES) {
            return std::nullopt;
        }
        if (Clock::now() >= end) {
            return heldByAnother(topListFileName);
        }
        pauseBeforeRetry(end);
    }
}

}  // namespace vurmalo
