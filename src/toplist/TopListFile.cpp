#include "toplist/TopListFile.h"

#include "toplist/TopListErrors.h"
#include "toplist/TopListFileIo.h"
#include "toplist/TopListFormat.h"
#include "toplist/TopListLock.h"
#include "toplist/TopListPath.h"

#include <QFileInfo>

namespace vurmalo {

namespace {

// Writes the bytes under the list's lock.
[[nodiscard]] std::optional<FileError> writeLocked(const QDir& dir, const QByteArray& bytes) {
    TopListLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return writeError(*held);
    }
    return writeTopListBytes(topListPath(dir), bytes, lock);
}

}  // namespace

std::optional<FileError> FileMegletVizsgalat(const QDir& dir) {
    // An existing ordinary file is left alone, whatever it holds: it is not even opened.
    const QString path = topListPath(dir);
    if (QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    TopListLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return writeError(*held);
    }
    // Another game may have made it while this one waited, or was replacing it a moment ago.
    if (QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    return writeTopListBytes(path, formatDefault(), lock);
}

std::optional<FileError> AlapTopListaKiiras(const QDir& dir) {
    return writeLocked(dir, formatDefault());
}

TopListRead TopListaBeolvasas(const QDir& dir) {
    // Under the lock the read never meets another game's save halfway: a network folder may show
    // the list missing for a moment while it is replaced, and a list written in place is cut short
    // until the write ends.
    TopListLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return {TopList{}, readError(*held)};
    }
    return readTopListFile(topListPath(dir));
}

std::optional<FileError> TopListaFileKiiras(const QDir& dir, const TopList& list) {
    return writeLocked(dir, formatSaved(list));
}

std::optional<FileError> changeTopList(const QDir& dir, const TopListChange& change) {
    TopListLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return writeError(*held);
    }
    const TopListRead now = readTopListFile(topListPath(dir));
    if (now.error) {
        return now.error;
    }
    if (const std::optional<TopList> changed = change(now.list)) {
        return writeTopListBytes(topListPath(dir), formatSaved(*changed), lock);
    }
    return std::nullopt;
}

}  // namespace vurmalo
