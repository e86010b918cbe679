#pragma once

#include "toplist/TopList.h"
#include "toplist/TopListStorage.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vurmalo {

class TopListLock;

// The reading and the writing of the top-list file at a path by Windows' own calls. The callers
// hold the list's lock (TopListLock) around them.

// Reads the file's bytes, at most one more than the largest list the reader takes.
[[nodiscard]] StoredBytes readTopListFile(const QString& path);

// Writes the bytes as the whole content of the file: through a temporary file next to it that
// replaces it at once and keeps its ACL and attributes, or where the folder takes no new file,
// into the existing file itself. A write counts only when Windows has flushed it to the disk.
// Under the lock file, temporary files that killed saves left are removed after.
[[nodiscard]] std::optional<FileError> writeTopListBytes(const QString& path,
                                                         const QByteArray& bytes,
                                                         const TopListLock& lock);

}  // namespace vurmalo
