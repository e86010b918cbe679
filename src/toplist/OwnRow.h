#pragma once

#include "toplist/TopList.h"

#include <QDir>
#include <QString>

#include <optional>

namespace vurmalo {

// The row a closing window's save wrote for its player: the name and the total as written, and
// where the window last saw it. Other games' saves may push it down or out, and a reset removes
// it; the window keeps this row and renames it instead of ranking its total a second time.
struct OwnRow {
    TopListEntry entry;
    // The place it was written to or last found at; nothing when the total ranked nowhere, or
    // once the row has gone from the list.
    std::optional<int> place;
};

// Where the row stands in the list: the place of the entry equal to it nearest to where it was
// last seen, at or below it first, as other saves only push a row down; nothing when no entry is
// equal to it (pushed out, reset, or its name changed by hand).
[[nodiscard]] std::optional<int> findOwnRow(const TopList& list, const OwnRow& row);

// The list the file holds after a rename, or why it could not be read or written.
struct RenamedRow {
    TopList list;
    std::optional<FileError> error;
};

// Under the list's lock the file is read again and only the row, found there, takes the name; the
// rest of the list stays as the file holds it. Where the row is gone, or already has the name,
// nothing is written. Afterwards the row holds the name and the place it was found at, or no
// place when it is gone.
[[nodiscard]] RenamedRow renameOwnRow(const QDir& dir, OwnRow& row, const QString& name);

}  // namespace vurmalo
