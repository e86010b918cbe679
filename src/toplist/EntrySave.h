#pragma once

#include "toplist/TopList.h"

#include <QDir>
#include <QString>

#include <optional>

namespace vurmalo {

// What the closing window holds when the player saves: the list it read from the file at its
// last activation, the total it ranked into that list, the place the total took there, and the
// list as the window shows it (the read list with the total ranked in and the names in its boxes).
struct ClosingEntry {
    TopList read;
    QString total;
    std::optional<int> place;
    TopList shown;
};

// The closing window's save. Under the list's lock the file is read again. When it still holds
// the list the window read, the list as the window shows it is written; when another game has
// changed it since, the name typed on the window's place and the total are ranked into the list
// the file holds now, which stays as the other game left it where the total ranks nowhere. A
// failed read or write is the error. After a save the entry holds what was written, as read and
// as shown, with the place the total took in it, so that saving it again changes nothing.
[[nodiscard]] std::optional<FileError> saveEntry(const QDir& dir, ClosingEntry& entry);

}  // namespace vurmalo
