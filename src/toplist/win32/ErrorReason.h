#pragma once

#include <QString>

namespace vurmalo {

// Why a file operation failed, in the game's own Hungarian words, whatever the language of
// Windows: the text for a Win32 error code (GetLastError), lower-case, as it stands in brackets
// inside an error message. An error without words of its own is named by its number.
[[nodiscard]] QString errorReason(unsigned long error);

}  // namespace vurmalo
