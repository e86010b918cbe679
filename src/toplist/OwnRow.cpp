#include "toplist/OwnRow.h"

#include "toplist/TopListFile.h"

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
    TopList list;
    std::optional<int> place;
    const TopListChange rename = [&](const TopList& now) -> std::optional<TopList> {
        list = now;
        place = findOwnRow(now, row);
        if (!place || list[static_cast<std::size_t>(*place - 1)].name == name) {
            return std::nullopt;
        }
        list[static_cast<std::size_t>(*place - 1)].name = name;
        return list;
    };
    const std::optional<FileError> error = changeTopList(dir, rename);
    if (error) {
        return {TopList{}, error};
    }
    if (place) {
        row.entry.name = name;
    }
    row.place = place;
    return {list, std::nullopt};
}

}  // namespace vurmalo
