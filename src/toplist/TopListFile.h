#pragma once

#include "toplist/TopList.h"

#include <QDir>
#include <QString>

#include <functional>
#include <optional>

namespace vurmalo {

// The top-list file operations, each on the file "vurmalo.pont" of the given directory (QDir()
// for the folder the game runs in at the moment of the operation). The writers take the list's
// lock (StorageLock) for the time of the write, and replace the file atomically where the folder
// allows it; where it does not, but the file itself may be written, they write the file in place.

// Creates the file with the default list unless an ordinary file of that name exists.
[[nodiscard]] std::optional<FileError> FileMegletVizsgalat(const QDir& dir);
// Writes the default list in its default form (names quoted, scores bare).
[[nodiscard]] std::optional<FileError> AlapTopListaKiiras(const QDir& dir);
// Reads the ten items of the list.
[[nodiscard]] TopListRead TopListaBeolvasas(const QDir& dir);
// Writes the list in the saved form (every item quoted).
[[nodiscard]] std::optional<FileError> TopListaFileKiiras(const QDir& dir, const TopList& list);

// What a change makes of the list the file holds: the list to write, or nothing to leave the
// file as it is.
using TopListChange = std::function<std::optional<TopList>(const TopList& now)>;
// Reads the list again under its lock and writes, in the saved form, what the change makes of
// it, so that what another game saved meanwhile is what the change sees. A failed read or write
// is the error.
[[nodiscard]] std::optional<FileError> changeTopList(const QDir& dir, const TopListChange& change);

}  // namespace vurmalo
