/*
 * Builds the default list: the same name on each of the five places, with scores falling from 75
 * to 5.
 */
#include "toplist/TopList.h"

namespace vurmalo {

TopList defaultTopList() {
    constexpr std::array<const char*, placeCount> scores{"75", "50", "30", "15", "5"};
    TopList list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i] = {QStringLiteral("Vexo"), QString::fromLatin1(scores[i])};
    }
    return list;
}

}  // namespace vurmalo
