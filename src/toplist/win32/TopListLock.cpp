#include "toplist/win32/TopListLock.h"

#include "toplist/LockWait.h"
#include "toplist/TopList.h"
#include "toplist/TopListPath.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QSysInfo>

#include <algorithm>
#include <thread>
#include <utility>

namespace vurmalo {

namespace {

using Clock = std::chrono::steady_clock;

// Every game locks this byte of the list: far past the largest list the reader takes, and within
// the 32-bit offsets that every file system and network folder knows.
constexpr DWORD listLockByte = 0xFFFF'FFF0;

// What every game asks of a file that another game may hold, replace or delete meanwhile.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

[[nodiscard]] QString heldByAnother(const char* fileName) {
    return QStringLiteral("egy másik program zárolja (%1)").arg(QLatin1String(fileName));
}

// A short pause before the next try, random so that games waiting together do not try in step,
// and never past the end of the wait.
void pauseBeforeRetry(Clock::time_point end) {
    constexpr int shortestMs = 2;
    constexpr int longestMs = 20;
    const auto pause =
        std::chrono::milliseconds(QRandomGenerator::global()->bounded(shortestMs, longestMs + 1));
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, end - Clock::now()));
}

// What the lock file says, for a person who looks: the owner's process number and computer name,
// one a line.
[[nodiscard]] QByteArray ownerLines() {
    return QByteArray::number(static_cast<qulonglong>(GetCurrentProcessId())) + "\r\n" +
           QSysInfo::machineHostName().toUtf8() + "\r\n";
}

[[nodiscard]] bool lockByte(HANDLE file) {
    OVERLAPPED at = {};
    at.Offset = listLockByte;
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

void unlockByte(HANDLE file) {
    OVERLAPPED at = {};
    at.Offset = listLockByte;
    (void)UnlockFileEx(file, 0, 1, 0, &at);
}

// Whether the open file is the one that the name shows now: another game can have replaced the
// list while this one waited for its lock. A name that cannot be looked at leaves the lock taken.
[[nodiscard]] bool stillNamed(HANDLE file, const std::wstring& name) {
    const FileHandle named(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !named.valid() || sameFile(file, named.get());
}

}  // namespace

TopListLock::TopListLock(const QDir& dir)
    : listName_(wideName(topListPath(dir))), lockName_(wideName(lockFilePath(dir))) {}

TopListLock::~TopListLock() {
    release();
}

void TopListLock::release() {
    if (listFile_.valid()) {
        unlockByte(listFile_.get());
        listFile_.close();
    }
    // Windows deletes the lock file as its handle closes.
    lockFile_.close();
}

std::optional<QString> TopListLock::lock(std::chrono::milliseconds wait) {
    release();
    const Clock::time_point end = Clock::now() + wait;
    // A wait that lasts is shown by the program's windows.
    LockWait shown;
    for (;;) {
        const Attempt attempt = createLockFile();
        if (attempt != Attempt::HeldByAnother) {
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
    // Shared for reading only: a person may look into it, and no other program may open it for
    // deletion, so that nobody removes a live game's lock file.
    FileHandle made(CreateFileW(lockName_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (made.valid()) {
        const QByteArray owner = ownerLines();
        DWORD written = 0;
        (void)WriteFile(made.get(), owner.constData(), static_cast<DWORD>(owner.size()), &written,
                        nullptr);
        lockFile_ = std::move(made);
        return Attempt::Taken;
    }
    const DWORD error = GetLastError();
    switch (error) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
        case ERROR_SHARING_VIOLATION:
        case ERROR_DELETE_PENDING:
        case ERROR_ACCESS_DENIED:
            // A lock file stands there, or is being deleted; or the folder refuses new files.
            return judgeExistingLock(error);
        default:
            // A full disk, a write-protected one, a folder gone: the list's lock alone.
            return Attempt::Unusable;
    }
}

TopListLock::Attempt TopListLock::judgeExistingLock(DWORD createError) const {
    const DWORD attributes = GetFileAttributesW(lockName_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Nothing stands there: a folder that refused the new file, or a lock file gone since,
        // which the next try may take.
        if (error == ERROR_FILE_NOT_FOUND) {
            return createError == ERROR_ACCESS_DENIED ? Attempt::Unusable : Attempt::HeldByAnother;
        }
        // Being deleted as its game lets go of it.
        return error == ERROR_ACCESS_DENIED || error == ERROR_DELETE_PENDING
                   ? Attempt::HeldByAnother
                   : Attempt::Unusable;
    }
    // A folder or a link of that name is nobody's lock; every game that meets it goes on under
    // the list's lock.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return Attempt::Unusable;
    }
    // A lock file that no program holds open (one copied in, or left by a game of another
    // system) can be opened for deletion, and goes as it is closed; a live game's cannot.
    FileHandle dead(CreateFileW(lockName_.c_str(), DELETE, shareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (dead.valid()) {
        dead.close();
        return Attempt::HeldByAnother;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_DELETE_PENDING ||
        error == ERROR_FILE_NOT_FOUND) {
        return Attempt::HeldByAnother;
    }
    // A file being deleted cannot even be opened to look at; a dead one that this account may
    // not delete can, and then every game that meets it goes on under the list's lock.
    const FileHandle look(CreateFileW(lockName_.c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return look.valid() ? Attempt::Unusable : Attempt::HeldByAnother;
}

std::optional<QString> TopListLock::lockListFile(Clock::time_point end, LockWait& shown) {
    for (;;) {
        // Without a list to lock the file operation that follows reports what stops it. Where
        // this account may only read the list, the lock is taken through a handle for reading.
        FileHandle list(CreateFileW(listName_.c_str(), GENERIC_READ | GENERIC_WRITE, shareAll,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!list.valid() && GetLastError() == ERROR_ACCESS_DENIED) {
            list = FileHandle(CreateFileW(listName_.c_str(), GENERIC_READ, shareAll, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        if (!list.valid() || GetFileType(list.get()) != FILE_TYPE_DISK) {
            return std::nullopt;
        }
        if (lockByte(list.get())) {
            if (stillNamed(list.get(), listName_)) {
                listFile_ = std::move(list);
                return std::nullopt;
            }
            unlockByte(list.get());
        } else {
            // A file system without byte locks: the operation goes on under the lock file alone,
            // or where there is none, as it can.
            const DWORD error = GetLastError();
            if (error != ERROR_LOCK_VIOLATION && error != ERROR_SHARING_VIOLATION &&
                error != ERROR_IO_PENDING) {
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
