#pragma once

#include <QString>

#include <array>
#include <optional>

namespace vurmalo {

// The name of the top-list file in the folder the game runs in.
inline constexpr char topListFileName[] = "vurmalo.pont";
// The lock file next to it, while a game reads and writes the list.
inline constexpr char lockFileName[] = "vurmalo.pont.lock";

// One place of the top list: the player's name and the score, both held as text.
struct TopListEntry {
    QString name;
    QString score;

    friend bool operator==(const TopListEntry&, const TopListEntry&) = default;
};

// The top list has five places, numbered 1 to 5.
inline constexpr int placeCount = 5;

// The places of the top list, place 1 first, in the order of the file.
using TopList = std::array<TopListEntry, placeCount>;

// The default list: "Vexo" on every place with 75, 50, 30, 15 and 5.
[[nodiscard]] TopList defaultTopList();

// What a failed file operation says: the file and the reason, ready to show to the player.
struct FileError {
    QString message;
};

// The list read from the file, or why it could not be read.
struct TopListRead {
    TopList list;
    std::optional<FileError> error;
};

}  // namespace vurmalo
