/*
 * Joins the top-list and lock file names onto a directory, and cuts a system-encoded file name
 * down to its folder's name.
 */
#include "toplist/TopListPath.h"

#include "toplist/TopList.h"

namespace vurmalo {

QString topListPath(const QDir& dir) {
    return dir.filePath(QLatin1String(topListFileName));
}

QString lockFilePath(const QDir& dir) {
    return dir.filePath(QLatin1String(lockFileName));
}

QByteArray folderOf(const QByteArray& path) {
    // "a/b/list" gives "a/b", "/list" gives "/", and "list", with no slash, gives ".", the current
    // folder.
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

}  // namespace vurmalo
