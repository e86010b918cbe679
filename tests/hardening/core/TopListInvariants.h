#pragma once

#include <QByteArray>
#include <QString>

namespace vurmalo {

// Runs the top-list reader, the ranking and the Windows-1250 conversion over arbitrary bytes and
// checks what must hold for any input. Returns an empty text when everything held, otherwise a
// description of the first broken rule. Shared by the fuzzer and by the corpus replay test.
[[nodiscard]] QString checkTopListInvariants(const QByteArray& bytes);

}  // namespace vurmalo
