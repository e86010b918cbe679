#include "toplist/posix/TopListLock.h"

#include "toplist/LockWait.h"
#include "toplist/TopList.h"
#include "toplist/TopListPath.h"
#include "toplist/posix/DeadLockMemory.h"
#include "toplist/posix/FolderSharing.h"
#include "toplist/posix/LockOwner.h"
#include "toplist/posix/StaleLock.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <limits>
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

// A number of one lock alone, always of 13 digits in base 36, so that the lines of a lock file
// rewritten with a new number keep their length and are rewritten in one write.
[[nodiscard]] quint64 lockToken() {
    constexpr quint64 thirteenDigits = [] {
        quint64 power = 1;
        for (int digit = 1; digit < 13; ++digit) {
            power *= 36;
        }
        return power;
    }();
    return thirteenDigits + QRandomGenerator::system()->generate64() %
                                (std::numeric_limits<quint64>::max() - thirteenDigits);
}

[[nodiscard]] QByteArray ownerOf(const SystemId& system) {
    return ownerLines(getpid(), QSysInfo::machineHostName().toUtf8(), system, lockToken());
}

// A name beside the lock file that no other game uses: for the lock file while it is written,
// and for a dead lock file while it is removed.
[[nodiscard]] QByteArray sideName(const QByteArray& lockPath, const char* suffix) {
    return lockPath + '.' + QByteArray::number(lockToken(), 36) + suffix;
}

// Whether a name in the folder is one of the lock file's side names, as a killed game leaves it.
[[nodiscard]] bool isSideName(const QByteArray& name, const QByteArray& lockName) {
    constexpr qsizetype digits = 13;
    const QByteArray prefix = lockName + '.';
    if (!name.startsWith(prefix) || !(name.endsWith(".new") || name.endsWith(".dead"))) {
        return false;
    }
    const QByteArray middle = name.mid(prefix.size(), digits);
    const qsizetype rest = name.size() - prefix.size() - digits;
    return (rest == 4 || rest == 5) && std::all_of(middle.begin(), middle.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
           });
}

// Removes the side names that killed games left beside the lock file. A game that is still
// writing its new lock file then finds it gone and makes another.
void removeLeftSideNames(const QByteArray& lockPath) {
    const qsizetype slash = lockPath.lastIndexOf('/');
    const QByteArray lockName = slash < 0 ? lockPath : lockPath.mid(slash + 1);
    DIR* entries = opendir(folderOf(lockPath).constData());
    if (entries == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        struct stat info = {};
        if (isSideName(QByteArray(entry->d_name), lockName) &&
            fstatat(dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            (void)unlinkat(dirfd(entries), entry->d_name, 0);
        }
    }
    closedir(entries);
}

// Whether the folder is a FUSE file system (sshfs among them): its library keeps one name for each
// open file, so a file with two names is not kept apart there; it sends every write on at once.
[[nodiscard]] bool onFuse(const QByteArray& lockPath) {
    constexpr long fuseMagic = 0x65735546;
    struct statfs info = {};
    return statfs(folderOf(lockPath).constData(), &info) == 0 && info.f_type == fuseMagic;
}

// Sends what was written to the file to the server of a network folder (NFS and FUSE pass every
// close of a descriptor on as a flush) while the file stays open for its flock; on a local disk
// it costs next to nothing.
void pushToServer(int fd) {
    const int copy = dup(fd);
    if (copy >= 0) {
        close(copy);
    }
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

}  // namespace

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

namespace {

[[nodiscard]] LockFileState stateOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim, false, {}};
}

// When this game first saw the lock file as it stands. The program remembers the last lock file
// it watched, so that a lock costs one wait, not one for each file operation.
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

// Whether two looks at a lock file saw the same file unchanged, its change time aside, which a
// rename of the file sets.
[[nodiscard]] bool sameLock(const LockFileState& a, const LockFileState& b) {
    LockFileState moved = b;
    moved.changed = a.changed;
    return a == moved;
}

// How the memory of dead lock files knows a lock file as it stands.
[[nodiscard]] QByteArray fingerprint(const LockFileState& state) {
    const auto number = [](auto value) { return QByteArray::number(static_cast<qint64>(value)); };
    return number(state.device) + ' ' + number(state.inode) + ' ' + number(state.size) + ' ' +
           number(state.modified.tv_sec) + '.' + number(state.modified.tv_nsec) + ' ' +
           number(state.changed.tv_sec) + '.' + number(state.changed.tv_nsec) + ' ' +
           (state.readable ? "r\n" : "-\n") + state.bytes;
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

TopListLock::TopListLock(const QDir& dir, LockView view)
    : view_(std::move(view)),
      listPath_(QFile::encodeName(topListPath(dir))),
      lockPath_(QFile::encodeName(lockFilePath(dir))),
      owner_(ownerOf(view_.system)) {
    folderPath_ = folderOf(lockPath_);
}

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
            removeLeftSideNames(lockPath_);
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
    // The lock file is written whole under a name of its own and then linked to the lock's name,
    // which is exclusive on network folders too: no game ever sees it empty or half written, as
    // other computers of an NFS folder would see a file made at its name until its owner closes
    // it. A file system without links takes the lock file made at its name.
    if (onFuse(lockPath_)) {
        return createInPlace();
    }
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QByteArray fresh = sideName(lockPath_, ".new");
        const int fd = open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            if (error == EEXIST) {
                continue;
            }
            // The folder takes no new file; sshfs says "Operation not permitted" for more than
            // one reason, one of them a file of that name.
            if ((refusedByFolder(error) && error != EPERM) || error == ENOSPC || error == EDQUOT) {
                return Attempt::Unusable;
            }
            return createInPlace();
        }
        if (!shareAndWriteOwner(fd, fresh)) {
            close(fd);
            unlink(fresh.constData());
            return Attempt::Unusable;
        }
        pushToServer(fd);
        const bool linked = link(fresh.constData(), lockPath_.constData()) == 0;
        const int error = errno;
        // An NFS server can answer a link it made with an error (a lost answer, the request
        // sent again): the file's own count of names tells.
        struct stat made = {};
        const bool taken = linked || (fstat(fd, &made) == 0 && made.st_nlink == 2);
        unlink(fresh.constData());
        if (taken) {
            lockFile_ = fd;
            shownAlive_ = Clock::now();
            return Attempt::Taken;
        }
        close(fd);
        if (error == EEXIST) {
            return Attempt::HeldByAnother;
        }
        struct stat info = {};
        if (lstat(lockPath_.constData(), &info) == 0) {
            return Attempt::HeldByAnother;
        }
        // Another game removed the new file before its link (it cannot tell it from a killed
        // game's); anything else is a file system without links.
        if (error != ENOENT) {
            return createInPlace();
        }
    }
    return Attempt::Unusable;
}

TopListLock::Attempt TopListLock::createInPlace() {
    // Some network file systems say only that the create failed (sshfs: "Operation not
    // permitted") when the file exists; whether it does is then looked up, and when it has gone
    // meanwhile, the create is tried again.
    constexpr int unclearFailures = 3;
    for (int failure = 0;; ++failure) {
        const int fd = open(lockPath_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (!shareAndWriteOwner(fd, lockPath_)) {
                // A full disk takes no lock file: the record lock on the list is taken alone.
                close(fd);
                unlink(lockPath_.constData());
                return Attempt::Unusable;
            }
            lockFile_ = fd;
            shownAlive_ = Clock::now();
            return Attempt::Taken;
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

bool TopListLock::shareAndWriteOwner(int fd, const QByteArray& path) {
    // The flock tells games of this computer, and of others where the network folder passes it
    // on, that the owner lives; a file system without it still has the owner's lines.
    (void)flock(fd, LOCK_EX | LOCK_NB);
    // Readable by every account that may write the folder, so that they can tell whether its
    // owner still lives.
    shareNewFile(fd, path, lockSharing);
    return write(fd, owner_.constData(), static_cast<std::size_t>(owner_.size())) == owner_.size();
}

void TopListLock::showAlive() {
    const Clock::time_point now = Clock::now();
    if (lockFile_ < 0 || now - shownAlive_ < aliveEvery) {
        return;
    }
    shownAlive_ = now;
    // A new number of the same length in the last line, written in one write over the old: the
    // file's lines and time change, and the file is never short of a line.
    QByteArray renewed = ownerOf(view_.system);
    if (renewed.size() != owner_.size()) {
        return;
    }
    if (pwrite(lockFile_, renewed.constData(), static_cast<std::size_t>(renewed.size()), 0) ==
        renewed.size()) {
        owner_ = std::move(renewed);
        pushToServer(lockFile_);
    }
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
    if (probe >= 0 && view_.seesFlocks) {
        seen.flock = probeFlock(probe);
    }
    if (seen.owner && seen.owner->system == view_.system) {
        seen.ownerRunning = processRunning(seen.owner->pid);
    }
    const Clock::time_point now = Clock::now();
    // A dead lock that this account may not remove was watched once already in this boot.
    const QByteArray seenAs = fingerprint(*state);
    const bool knownDead = seen.flock != FlockProbe::Held && rememberedDead(folderPath_, seenAs);
    Verdict verdict = Verdict::Live;
    if (knownDead || isStale(seen, view_.system, firstSeen(*state, now), now)) {
        verdict = removeDeadLock(*state);
        if (verdict == Verdict::DeadButKept && !knownDead) {
            rememberDead(folderPath_, seenAs);
        }
    }
    if (probe >= 0) {
        close(probe);
    }
    return verdict;
}

TopListLock::Verdict TopListLock::removeDeadLock(const LockFileState& judged) const {
    // Not removed by its name, which another game may have given to a new lock meanwhile: moved
    // aside first, and removed only where what was moved is the file that was judged.
    const std::optional<LockFileState> still = currentState(lockPath_);
    if (!still || !(*still == judged)) {
        return Verdict::Gone;
    }
    const QByteArray aside = sideName(lockPath_, ".dead");
    if (rename(lockPath_.constData(), aside.constData()) != 0) {
        // Gone meanwhile, or kept by the folder (another account's file in a sticky folder).
        return errno == ENOENT ? Verdict::Gone : Verdict::DeadButKept;
    }
    const std::optional<LockFileState> moved = currentState(aside);
    if (moved && sameLock(judged, *moved)) {
        unlink(aside.constData());
        return Verdict::Removed;
    }
    // Another game's new lock, made after the judged one was removed: put back where the name
    // is still free. Where it is not, a newer lock stands there and this one is given up; its
    // game is still kept apart by the record lock on the list.
    if (link(aside.constData(), lockPath_.constData()) == 0 || errno == EEXIST) {
        unlink(aside.constData());
    } else {
        (void)renameat2(AT_FDCWD, aside.constData(), AT_FDCWD, lockPath_.constData(),
                        RENAME_NOREPLACE);
    }
    return Verdict::Gone;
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
        showAlive();
        shown.retrying();
        pauseBeforeRetry(end);
    }
}

}  // namespace vurmalo
