#include "toplist/OwnRow.h"

#include "toplist/TopListErrors.h"
#include "toplist/TopListFileIo.h"
#include "toplist/TopListFormat.h"
#include "toplist/TopListLock.h"
#include "toplist/TopListPath.h"

#include <cstddef>

namespace vurmalo {

std::optional<int> findOwnRow(const TopList& list, const OwnRow& row) {
    if (!row.place) {
        return std::nullopt;
    }
    // Two entries of the same name and total cannot be told apart; the one nearest to where the
    // row was last seen is taken, so that a save after another game's insertion of an equal entry
    // still renames only one of them.
    const int last = *row.place;
    for (int place = last; place <= placeCount; ++place) {
        if (list[static_cast<std::size_t>(place - 1)] == row.entry) {
            return place;
        }
    }
    for (int place = last - 1; place >= 1; --place) {
        if (list[static_cast<std::size_t>(place - 1)] == row.entry) {
            return place;
        }
    }
    return std::nullopt;
}

RenamedRow renameOwnRow(const QDir& dir, OwnRow& row, const QString& name) {
    TopListLock lock(dir);
    if (const std::optional<QString> held = lock.lock()) {
        return {TopList{}, writeError(*held)};
    }
    TopListRead now = readTopListFile(topListPath(dir));
    if (now.error) {
        return {TopList{}, now.error};
    }
    const std::optional<int> place = findOwnRow(now.list, row);
    if (place) {
        TopListEntry& entry = now.list[static_cast<std::size_t>(*place - 1)];
        if (entry.name != name) {
            entry.name = name;
            if (std::optional<FileError> error =
                    writeTopListBytes(topListPath(dir), formatSaved(now.list), lock)) {
                return {TopList{}, error};
            }
        }
        row.entry.name = name;
    }
    row.place = place;
    return {now.list, std::nullopt};
}

}  // namespace vurmalo
