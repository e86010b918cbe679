#pragma once

#include <QString>

#include <array>

namespace vurmalo {

// One place of the top list: the player's name and the score, both held as text.
struct TopListEntry {
    QString name;
    QString score;

    friend bool operator==(const TopListEntry&, const TopListEntry&) = default;
};

// The five places of the top list, place 1 first, in the order of the file.
using TopList = std::array<TopListEntry, 5>;

// The default list: "Vexo" on every place with 75, 50, 30, 15 and 5.
[[nodiscard]] TopList defaultTopList();

}  // namespace vurmalo
