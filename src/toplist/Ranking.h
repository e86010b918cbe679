#pragma once

#include "toplist/TopList.h"

#include <QStringView>

#include <optional>

namespace vurmalo {

// The leading-number value of a text: blanks, tabs and line feeds are ignored anywhere, then a
// sign, digits, a decimal point and an exponent are read for as long as they form a number.
// The point is always ".", whatever the locale; a text without a number is worth 0.
[[nodiscard]] double SzamErtek(QStringView text);

// Ranks the total text against the list: the first place from the top whose score the total
// reaches takes it, the places below move down, and the total text goes in unchanged with an
// empty name. Returns the place taken (1 to 5), or nothing when the total ranks nowhere.
[[nodiscard]] std::optional<int> TopListaBeszuras(TopList& list, const QString& total);

}  // namespace vurmalo
