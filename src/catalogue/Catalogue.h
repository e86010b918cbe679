#pragma once

#include <QStringView>

#include <optional>

namespace vurmalo {

// One puzzle of the catalogue: its text and the name of the block it stands in.
struct CatalogueEntry {
    QStringView text;
    QStringView category;
};

inline constexpr int catalogueSize = 951;
inline constexpr int lowestDrawNumber = 1;
inline constexpr int highestDrawNumber = 1600;

// The entry at a draw number, or nothing for an empty number or one outside 1 to 1600.
[[nodiscard]] std::optional<CatalogueEntry> catalogueEntry(int drawNumber);

}  // namespace vurmalo
