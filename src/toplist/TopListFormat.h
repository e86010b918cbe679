#pragma once

#include "toplist/TopList.h"

#include <QByteArray>

namespace vurmalo {

// The largest top-list file the reader takes; anything larger is refused, not read.
inline constexpr qsizetype maxTopListFileSize = 16 * 1024 * 1024;

// The bytes of the default list in the default form: names quoted, scores bare, then CR LF.
[[nodiscard]] QByteArray formatDefault();
// The bytes of a list in the saved form: every item quoted and unchanged, then CR LF.
[[nodiscard]] QByteArray formatSaved(const TopList& list);
// Reads the ten items of a top-list file's content; on an error the list is left empty.
[[nodiscard]] TopListRead parseTopList(const QByteArray& bytes);

}  // namespace vurmalo
