#include "toplist/TopListStorage.h"

#include "toplist/TopListPath.h"
#include "toplist/posix/TopListFileIo.h"
#include "toplist/posix/TopListLock.h"

namespace vurmalo {

// On a POSIX system the list's lock is the lock file next to the list and the record lock on the
// list itself; the writer asks whether the lock file is this game's.
class StorageLock::Held {
public:
    explicit Held(const QDir& dir) : lock(dir) {}

    TopListLock lock;
};

StorageLock::StorageLock(const QDir& dir) : held_(std::make_unique<Held>(dir)) {}

StorageLock::~StorageLock() = default;

std::optional<QString> StorageLock::lock(std::chrono::milliseconds wait) {
    return held_->lock.lock(wait);
}

StoredBytes readStoredBytes(const QDir& dir) {
    return readTopListFile(topListPath(dir));
}

std::optional<FileError> writeStoredBytes(const QDir& dir, const QByteArray& bytes,
                                          const StorageLock& lock) {
    return writeTopListBytes(topListPath(dir), bytes, lock.held().lock);
}

}  // namespace vurmalo
