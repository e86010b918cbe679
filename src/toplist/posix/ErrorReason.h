#pragma once

#include <QString>

namespace vurmalo {

// Why a file operation failed, in the game's own Hungarian words, whatever the locale: the text
// for an errno value, lower-case, as it stands in brackets inside an error message. An error
// without words of its own is named by its number.
[[nodiscard]] QString errorReason(int error);

}  // namespace vurmalo
