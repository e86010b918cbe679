/*
 * Builds the Hungarian messages for failed reads and writes of the top-list file. Each message
 * names the file, says whether reading or writing failed, and ends with a reason that callers pass
 * in or take from the helpers here.
 */
#include "toplist/TopListErrors.h"

namespace vurmalo {

namespace {

[[nodiscard]] FileError fileError(const QString& what, const QString& reason) {
    return {
        QStringLiteral("A(z) %1 fájl %2: %3.").arg(QLatin1String(topListFileName), what, reason)};
}

}  // namespace

FileError readError(const QString& reason) {
    return fileError(QStringLiteral("nem olvasható"), reason);
}

FileError writeError(const QString& reason) {
    return fileError(QStringLiteral("nem írható"), reason);
}

QString directoryInTheWay() {
    return QStringLiteral("ezen a néven egy mappa áll");
}

QString unknownErrorReason(qint64 number) {
    return QStringLiteral("ismeretlen hiba, száma: %1").arg(number);
}

}  // namespace vurmalo
