#pragma once

#include "toplist/TopList.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vurmalo {

// The reading and the writing of the top-list file at a path, without the lock: the callers hold
// the list's lock (TopListLock) around them.

// Reads the ten items of the list.
[[nodiscard]] TopListRead readTopListFile(const QString& path);

// Writes the bytes as the whole content of the file: through a temporary file next to it that
// replaces it at once, or where the folder refuses that, into the existing file itself.
[[nodiscard]] std::optional<FileError> writeTopListBytes(const QString& path,
                                                         const QByteArray& bytes);

}  // namespace vurmalo
