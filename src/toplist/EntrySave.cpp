#include "toplist/EntrySave.h"

#include "toplist/Ranking.h"
#include "toplist/TopListErrors.h"
#include "toplist/TopListFileIo.h"
#include "toplist/TopListFormat.h"
#include "toplist/TopListLock.h"
#include "toplist/TopListPath.h"

namespace vurmalo {

namespace {

// The list the save writes when the file holds `now`.
[[nodiscard]] TopList mergedEntry(const TopList& now, const ClosingEntry& entry) {
    if (now == entry.read) {
        return entry.shown;
    }
    TopList merged = now;
    if (const std::optional<int> place = TopListaBeszuras(merged, entry.total)) {
        const QString name =
            entry.place ? entry.shown[static_cast<std::size_t>(*entry.place - 1)].name : QString();
        merged[static_cast<std::size_t>(*place - 1)].name = name;
    }
    return merged;
}

}  // namespace

std::optional<FileError> saveEntry(const QDir& dir, const ClosingEntry& entry) {
    TopListLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return writeError(*held);
    }
    const TopListRead now = readTopListFile(topListPath(dir));
    if (now.error) {
        return now.error;
    }
    return writeTopListBytes(topListPath(dir), formatSaved(mergedEntry(now.list, entry)));
}

}  // namespace vurmalo
