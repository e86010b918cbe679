#pragma once

#include <QByteArray>
#include <QString>

namespace vurmalo {

// Conversion between Unicode and the Windows-1250 code page of the top-list file.
[[nodiscard]] QString fromWindows1250(const QByteArray& bytes);
// Characters that Windows-1250 cannot hold are written as "?".
[[nodiscard]] QByteArray toWindows1250(const QString& text);
// Whether every character of the text has a Windows-1250 byte.
[[nodiscard]] bool fitsWindows1250(const QString& text);

}  // namespace vurmalo
