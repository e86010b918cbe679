#include "toplist/TopListFile.h"

#include "toplist/TopListErrors.h"
#include "toplist/TopListFormat.h"
#include "toplist/TopListPath.h"
#include "toplist/TopListStorage.h"

#include <QFileInfo>

namespace vurmalo {

namespace {

// Writes the bytes under the list's lock.
[[nodiscard]] std::optional<FileError> writeLocked(const QDir& dir, const QByteArray& bytes) {
    StorageLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return writeError(*held);
    }
    return writeStoredBytes(dir, bytes, lock);
}

// Reads the list from the file; the caller holds the lock.
[[nodiscard]] TopListRead readLocked(const QDir& dir) {
    const StoredBytes stored = readStoredBytes(dir);
    if (stored.error) {
        return {TopList{}, stored.error};
    }
    if (stored.bytes.size() > maxTopListFileSize) {
        return {TopList{}, readError(QStringLiteral("túl nagy (több mint %1 MiB)")
                                         .arg(maxTopListFileSize / (1024 * 1024)))};
    }
    return parseTopList(stored.bytes);
}

}  // namespace

std::optional<FileError> FileMegletVizsgalat(const QDir& dir) {
    // An existing ordinary file is left alone, whatever it holds: it is not even opened.
    const QString path = topListPath(dir);
    if (QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    StorageLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return writeError(*held);
    }
    // Another game may have made it while this one waited, or was replacing it a moment ago.
    if (QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    return writeStoredBytes(dir, formatDefault(), lock);
}

std::optional<FileError> AlapTopListaKiiras(const QDir& dir) {
    return writeLocked(dir, formatDefault());
}

TopListRead TopListaBeolvasas(const QDir& dir) {
    // Under the lock the read never meets another game's save halfway: a network folder may show
    // the list missing for a moment while it is replaced, and a list written in place is cut short
    // until the write ends.
    StorageLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return {TopList{}, readError(*held)};
    }
    return readLocked(dir);
}

std::optional<FileError> TopListaFileKiiras(const QDir& dir, const TopList& list) {
    return writeLocked(dir, formatSaved(list));
}

std::optional<FileError> changeTopList(const QDir& dir, const TopListChange& change) {
    StorageLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return writeError(*held);
    }
    const TopListRead now = readLocked(dir);
    if (now.error) {
        return now.error;
    }
    if (const std::optional<TopList> changed = change(now.list)) {
        return writeStoredBytes(dir, formatSaved(*changed), lock);
    }
    return std::nullopt;
}

}  // namespace vurmalo
