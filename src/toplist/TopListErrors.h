#pragma once

#include "toplist/TopList.h"

#include <QString>

namespace vurmalo {

// The error of a failed read of the top-list file: its name and the reason, in Hungarian.
[[nodiscard]] FileError readError(const QString& reason);
// The error of a failed write of the top-list file: its name and the reason, in Hungarian.
[[nodiscard]] FileError writeError(const QString& reason);
// The reason when a folder stands where the top-list file should be.
[[nodiscard]] QString directoryInTheWay();
// The reason for a system error that has no Hungarian words of its own: its number.
[[nodiscard]] QString unknownErrorReason(qint64 number);

}  // namespace vurmalo
