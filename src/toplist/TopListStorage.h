#pragma once

#include "toplist/TopList.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace vurmalo {

// How the system keeps the top-list file "vurmalo.pont" of a folder: the lock that keeps the
// games sharing the list apart for one file operation, and the reading and the writing of the
// file's bytes under it. Each system has its own, by its own means, in a folder of its own
// (posix/, win32/); what the bytes say, and the file operations built on them, are the same code
// everywhere.

// How long taking the list's lock waits at most for another game to let go of it.
inline constexpr std::chrono::milliseconds longestLockWait{12'000};

// The list's lock in a folder (QDir() for the folder the game runs in), held from lock() until
// it is destroyed; never held while a window waits for the player.
class StorageLock {
public:
    explicit StorageLock(const QDir& dir);
    // Lets go of the lock.
    ~StorageLock();
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    // Takes the lock, waiting at most the given time for another game to let go of it; a wait
    // that lasts is told to the LockWait handlers. When the lock was held all that time, the
    // reason for the error report of the file operation, and nothing is held.
    [[nodiscard]] std::optional<QString> lock(std::chrono::milliseconds wait = longestLockWait);

    // The system's own lock, which its writer consults.
    class Held;
    [[nodiscard]] const Held& held() const { return *held_; }

private:
    std::unique_ptr<Held> held_;
};

// The bytes of the file, or why they could not be read.
struct StoredBytes {
    QByteArray bytes;
    std::optional<FileError> error;
};

// Reads the file's bytes: all of them, or at most one byte more than maxTopListFileSize, so that
// a larger file shows. A missing file, a folder or anything but a file of that name is an error.
[[nodiscard]] StoredBytes readStoredBytes(const QDir& dir);

// Writes the bytes as the whole content of the file, under the lock: the file on the disk is
// always either the old list or the new one. A write counts only when the system has it on the
// disk; every failed write is an error.
[[nodiscard]] std::optional<FileError> writeStoredBytes(const QDir& dir, const QByteArray& bytes,
                                                        const StorageLock& lock);

}  // namespace vurmalo
