#include "toplist/TopListPath.h"

#include "toplist/TopList.h"

namespace vurmalo {

QString topListPath(const QDir& dir) {
    return dir.filePath(QLatin1String(topListFileName));
}

QString lockFilePath(const QDir& dir) {
    return dir.filePath(QLatin1String(lockFileName));
}

}  // namespace vurmalo
