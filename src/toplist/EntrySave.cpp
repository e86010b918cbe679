/*
 * Saves the closing window's entry through changeTopList, whose change function receives the list
 * the file holds now and returns the list to write. mergedEntry keeps the window's shown list when
 * the file is unchanged; otherwise it ranks the total into the current list and carries over the
 * name typed on the window's place.
 */
#include "toplist/EntrySave.h"

#include "toplist/Ranking.h"
#include "toplist/TopListFile.h"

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
        // Places count from 1: place 3 names index 2.
        merged.shown[static_cast<std::size_t>(*merged.place - 1)].name =
            entry.place ? entry.shown[static_cast<std::size_t>(*entry.place - 1)].name : QString();
    }
    merged.read = merged.shown;
    return merged;
}

}  // namespace

std::optional<FileError> saveEntry(const QDir& dir, ClosingEntry& entry) {
    ClosingEntry written;
    const TopListChange merge = [&](const TopList& now) {
        written = mergedEntry(now, entry);
        return std::optional<TopList>(written.shown);
    };
    if (std::optional<FileError> error = changeTopList(dir, merge)) {
        // On an error the entry is left as it was, since written is only moved in after success.
        return error;
    }
    entry = std::move(written);
    return std::nullopt;
}

}  // namespace vurmalo
