#include "toplist/TopListLock.h"

#include "toplist/FolderSharing.h"
#include "toplist/LockOwner.h"
#include "toplist/LockWait.h"
#include "toplist/StaleLock.h"
#include "toplist/TopList.h"
#include "toplist/TopListPath.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <thread>
#include <utility>

// The lock file is made here with plain system calls rather than with QLockFile. QLockFile takes
// the same approach (an exclusive create, the owner's process number and computer name inside,
// the owner's flock on it), but two of its ways do not suit a lock held for milliseconds: a game
// that dies between making its lock file and writing it leaves an empty file that QLockFile takes
// over only by age; and QLockFile guards the removal of a stale lock with a second lock file whose
// stale time is fixed at 30 seconds, so a game killed while taking over a dead game's lock leaves
// every other game waiting that long, and repeated kills leave a chain of such files. It also
// judges another computer's lock by the file's time, which that computer's clock wrote.

namespace vurmalo {

namespace {

using Clock = std::chrono::steady_clock;

// The owner's lines are short; anything longer is not a lock file of this game.
constexpr qsizetype ownerBytes = 512;

[[nodiscard]] QString heldByAnother(const char* fileName) {
    return QStringLiteral("egy másik program zárolja (%1)").arg(QLatin1String(fileName));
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

[[nodiscard]] QByteArray thisOwner() {
    return ownerLines(getpid(), QSysInfo::machineHostName().toUtf8(), thisSystem(),
                      QRandomGenerator::system()->generate64());
}

[[nodiscard]] bool processRunning(qint64 pid) {
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

[[nodiscard]] FlockProbe probeFlock(int fd) {
    // A probe that finds the file free keeps the flock until the file is closed, so that no
    // other game of this computer judges and removes the same file meanwhile.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return FlockProbe::Free;
    }
    return errno == EWOULDBLOCK ? FlockProbe::Held : FlockProbe::Unsupported;
}

[[nodiscard]] QByteArray readOwner(int fd) {
    QByteArray bytes(ownerBytes, '\0');
    const ssize_t got = pread(fd, bytes.data(), static_cast<std::size_t>(bytes.size()), 0);
    bytes.truncate(got < 0 ? 0 : got);
    return bytes;
}

// A lock file as it stands: its file, its size and times as the file system reports them, and
// what it says where it can be read. Any change of these is a change of the lock. Some network
// file systems (sshfs) number files by their names, so the number alone cannot tell two files.
struct LockFileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};
    bool readable = false;
    QByteArray bytes;

    friend bool operator==(const LockFileState& a, const LockFileState& b) {
        const auto same = [](const timespec& x, const timespec& y) {
            return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
        };
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               same(a.modified, b.modified) && same(a.changed, b.changed) &&
               a.readable == b.readable && a.bytes == b.bytes;
    }
};

[[nodiscard]] LockFileState stateOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, false, {}};
}

// When this game first saw the lock file as it stands. The program remembers the last lock file
// it watched, so that a dead lock that this account may not remove costs one wait, not one for
// each file operation.
[[nodiscard]] Clock::time_point firstSeen(const LockFileState& state, Clock::time_point now) {
    static std::optional<std::pair<LockFileState, Clock::time_point>> watched;
    if (!watched || !(watched->first == state)) {
        watched.emplace(state, now);
    }
    return watched->second;
}

[[nodiscard]] bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The lock file at the path as it stands now, read afresh through its name; nothing where it is
// gone or was replaced while it was looked at.
[[nodiscard]] std::optional<LockFileState> currentState(const QByteArray& path) {
    struct stat named = {};
    if (lstat(path.constData(), &named) != 0) {
        return std::nullopt;
    }
    LockFileState state = stateOf(named);
    const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat opened = {};
        const bool same = fstat(fd, &opened) == 0 && sameFile(opened, named);
        if (same) {
            state.readable = true;
            state.bytes = readOwner(fd);
        }
        close(fd);
        if (!same) {
            return std::nullopt;
        }
    } else if (errno == ENOENT) {
        return std::nullopt;
    }
    return state;
}

// Where a folder refuses a new file or the removal of one, whatever the reason: no right to
// write it, a sticky folder and another account's file, a read-only file system.
[[nodiscard]] bool refusedByFolder(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// A write lock over the whole file (a read lock where the file is open only for reading), held
// by the open file itself, not by the process, so that closing another handle of the same file
// does not let it go; given up when the file is closed.
[[nodiscard]] bool lockWhole(int fd, short type) {
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

}  // namespace

TopListLock::TopListLock(const QDir& dir)
    : listPath_(QFile::encodeName(topListPath(dir))),
      lockPath_(QFile::encodeName(lockFilePath(dir))),
      owner_(thisOwner()) {}

TopListLock::~TopListLock() {
    release();
}

void TopListLock::release() {
    if (listFile_ >= 0) {
        close(std::exchange(listFile_, -1));
    }
    if (lockFile_ >= 0) {
        // A lock taken over by another game (this one stalled past the stale time) is left to it.
        const std::optional<LockFileState> own = currentState(lockPath_);
        if (own && own->bytes == owner_) {
            unlink(lockPath_.constData());
        }
        close(std::exchange(lockFile_, -1));
    }
}

std::optional<QString> TopListLock::lock(std::chrono::milliseconds wait) {
    release();
    const Clock::time_point end = Clock::now() + wait;
    // A wait that lasts is shown by the program's windows.
    LockWait shown;
    bool useLockFile = true;
    while (useLockFile) {
        const Attempt attempt = createLockFile();
        if (attempt != Attempt::HeldByAnother) {
            break;
        }
        switch (judgeExistingLock()) {
            case Verdict::NotALockFile:
            case Verdict::DeadButKept:
                // Every game that meets this file judges it the same way and goes on under the
                // record lock, as this one does.
                useLockFile = false;
                continue;
            case Verdict::Live:
            case Verdict::Gone:
            case Verdict::Removed:
                break;
        }
        if (Clock::now() >= end) {
            return heldByAnother(lockFileName);
        }
        shown.retrying();
        pauseBeforeRetry(end);
    }
    std::optional<QString> held = lockListFile(end, shown);
    // A game that waited in vain holds nothing, not even the lock file it made.
    if (held) {
        release();
    }
    return held;
}

TopListLock::Attempt TopListLock::createLockFile() {
    // Some network file systems say only that the create failed (sshfs: "Operation not
    // permitted") when the file exists; whether it does is then looked up, and when it has gone
    // meanwhile, the create is tried again.
    constexpr int unclearFailures = 3;
    for (int failure = 0;; ++failure) {
        const int fd = open(lockPath_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return shareAndWriteOwner(fd);
        }
        const int error = errno;
        if (error == EEXIST) {
            return Attempt::HeldByAnother;
        }
        // The folder takes no new file. EPERM is the unclear answer above, looked into below.
        if ((refusedByFolder(error) && error != EPERM) || error == ENOSPC || error == EDQUOT) {
            return Attempt::Unusable;
        }
        struct stat info = {};
        if (lstat(lockPath_.constData(), &info) == 0) {
            return Attempt::HeldByAnother;
        }
        if (failure + 1 == unclearFailures) {
            return Attempt::Unusable;
        }
    }
}

TopListLock::Attempt TopListLock::shareAndWriteOwner(int fd) {
    // The flock tells games of this computer, and of others where the network folder passes it
    // on, that the owner lives; a file system without it still has the owner's lines.
    (void)flock(fd, LOCK_EX | LOCK_NB);
    // Readable by every account that may write the folder, so that they can tell whether its
    // owner still lives.
    shareNewFile(fd, lockPath_, lockSharing);
    if (write(fd, owner_.constData(), static_cast<std::size_t>(owner_.size())) != owner_.size()) {
        // A full disk takes no lock file: the record lock on the list is taken alone.
        close(fd);
        unlink(lockPath_.constData());
        return Attempt::Unusable;
    }
    lockFile_ = fd;
    return Attempt::Taken;
}

TopListLock::Verdict TopListLock::judgeExistingLock() const {
    struct stat named = {};
    if (lstat(lockPath_.constData(), &named) != 0) {
        // Gone already, the next try may take it; a folder that cannot even be looked into
        // leaves nothing to wait for.
        return errno == ENOENT ? Verdict::Gone : Verdict::NotALockFile;
    }
    // This game makes ordinary files only; a link (one that leads nowhere included), a folder or
    // anything else of that name is nobody's lock, and no game removes it.
    if (!S_ISREG(named.st_mode)) {
        return Verdict::NotALockFile;
    }
    // Opened for writing where possible: on a network folder an exclusive flock may need it. A
    // lock file that this account may not read is judged by what the folder tells of it.
    int probe = open(lockPath_.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (probe < 0 && errno != ENOENT) {
        probe = open(lockPath_.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    }
    const std::optional<LockFileState> state = currentState(lockPath_);
    struct stat probed = {};
    if (!state || (probe >= 0 && (fstat(probe, &probed) != 0 || probed.st_dev != state->device ||
                                  probed.st_ino != state->inode))) {
        if (probe >= 0) {
            close(probe);
        }
        return Verdict::Gone;
    }
    LockSighting seen;
    seen.readable = state->readable;
    if (state->readable) {
        seen.owner = parseOwner(state->bytes);
    }
    if (probe >= 0) {
        seen.flock = probeFlock(probe);
    }
    if (seen.owner && seen.owner->system == thisSystem()) {
        seen.ownerRunning = processRunning(seen.owner->pid);
    }
    const Clock::time_point now = Clock::now();
    Verdict verdict = Verdict::Live;
    if (isStale(seen, thisSystem(), firstSeen(*state, now), now)) {
        // Removed only while it is still the file that was judged: a lock file that a game has
        // made meanwhile in place of a removed one stays.
        const std::optional<LockFileState> still = currentState(lockPath_);
        if (!still || !(*still == *state)) {
            verdict = Verdict::Gone;
        } else if (unlink(lockPath_.constData()) == 0 || errno == ENOENT) {
            verdict = Verdict::Removed;
        } else {
            verdict = Verdict::DeadButKept;
        }
    }
    if (probe >= 0) {
        close(probe);
    }
    return verdict;
}

std::optional<QString> TopListLock::lockListFile(Clock::time_point end, LockWait& shown) {
    for (;;) {
        // Without a list to lock the file operation that follows reports what stops it. A pipe
        // of that name does not block the opening. Where this account may only read the list, a
        // read lock still keeps the writers of other games out.
        short type = F_WRLCK;
        int fd = open(listPath_.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            type = F_RDLCK;
            fd = open(listPath_.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        }
        if (fd < 0) {
            return std::nullopt;
        }
        struct stat opened = {};
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(fd);
            return std::nullopt;
        }
        if (lockWhole(fd, type)) {
            // Another game can have replaced the list meanwhile; then the lock is taken again on
            // the file that stands there now.
            struct stat named = {};
            if (stat(listPath_.constData(), &named) == 0 && sameFile(named, opened)) {
                listFile_ = fd;
                return std::nullopt;
            }
            close(fd);
        } else {
            const int error = errno;
            close(fd);
            // A file system without record locks: the operation goes on under the lock file
            // alone, or where there is none, as it can.
            if (error != EAGAIN && error != EACCES) {
                return std::nullopt;
            }
        }
        if (Clock::now() >= end) {
            return heldByAnother(topListFileName);
        }
        shown.retrying();
        pauseBeforeRetry(end);
    }
}

}  // namespace vurmalo
