#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

namespace vurmalo {

// The names of the top-list file and of its lock file in a directory. For the folder the game
// runs in, QDir() (the path "."), they stay relative, so each file operation finds the file in
// the folder the game is in at that moment: also after the folder was renamed, and also when the
// folder's own name is not UTF-8.
[[nodiscard]] QString topListPath(const QDir& dir);
[[nodiscard]] QString lockFilePath(const QDir& dir);
// The folder of a file name in the system's encoding, as a name that opens it.
[[nodiscard]] QByteArray folderOf(const QByteArray& path);

}  // namespace vurmalo
