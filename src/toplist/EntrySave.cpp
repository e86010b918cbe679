#include "toplist/EntrySave.h"

#include "toplist/Ranking.h"
#include "toplist/TopListErrors.h"
#include "toplist/TopListFileIo.h"
#include "toplist/TopListFormat.h"
#include "toplist/TopListLock.h"
#include "toplist/TopListPath.h"

#include <utility>

namespace vurmalo {

namespace {

// The entry as the save writes it when the file holds `now`.
[[nodiscard]] ClosingEntry mergedEntry(const TopList& now, const ClosingEntry& entry) {
    if (now == entry.read) {
        return {entry.shown, entry.total, entry.place, entry.shown};
    }
    ClosingEntry merged{now, entry.total, std::nullopt, now};
    merged.place = TopListaBeszuras(merged.shown, entry.total);
    if (merged.place) {
        merged.shown[static_cast<std::size_t>(*merged.place - 1)].name =
            entry.place ? entry.shown[static_cast<std::size_t>(*entry.place - 1)].name : QString();
    }
    merged.read = merged.shown;
    return merged;
}

}  // namespace

std::optional<FileError> saveEntry(const QDir& dir, ClosingEntry& entry) {
    TopListLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return writeError(*held);
    }
    const TopListRead now = readTopListFile(topListPath(dir));
    if (now.error) {
        return now.error;
    }
    ClosingEntry written = mergedEntry(now.list, entry);
    if (std::optional<FileError> error =
            writeTopListBytes(topListPath(dir), formatSaved(written.shown), lock)) {
        return error;
    }
    entry = std::move(written);
    return std::nullopt;
}

}  // namespace vurmalo
