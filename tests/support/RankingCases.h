#pragma once

#include "ListOf.h"

#include "toplist/TopList.h"

#include <optional>
#include <ostream>
#include <vector>

namespace vurmalo::test {

// One ranking: a total text ranked against a list, the place it takes (none where it ranks
// nowhere) and the list afterwards. The top-list tests rank through TopListaBeszuras, the
// closing window's tests through the window over a file that holds the list.
struct RankingCase {
    const char* name;
    const char* total;
    std::optional<int> place;
    TopList before;
    TopList after;
};

// GoogleTest shows a case by its name.
inline void PrintTo(const RankingCase& ranking, std::ostream* out) {
    *out << ranking.name;
}

[[nodiscard]] inline const std::vector<RankingCase>& rankingCases() {
    static const TopList defaultList =
        listOf({"Vexo", "Vexo", "Vexo", "Vexo", "Vexo"}, {"75", "50", "30", "15", "5"});
    static const TopList handEdited =
        listOf({"A", "B", "C", "D", "E"}, {"10", "50", "30", "15", "5"});
    static const TopList oddScores =
        listOf({"A", "B", "C", "D", "E"}, {"75", "", "50", "abc", "5"});
    static const std::vector<RankingCase> cases{
        {"no round finished", "", std::nullopt, defaultList, defaultList},
        {"75 ties place 1", "75", 1, defaultList,
         listOf({"", "Vexo", "Vexo", "Vexo", "Vexo"}, {"75", "75", "50", "30", "15"})},
        {"50 goes above the old 50", "50", 2, defaultList,
         listOf({"Vexo", "", "Vexo", "Vexo", "Vexo"}, {"75", "50", "50", "30", "15"})},
        {"16 takes place 4", "16", 4, defaultList,
         listOf({"Vexo", "Vexo", "Vexo", "", "Vexo"}, {"75", "50", "30", "16", "15"})},
        {"5 replaces place 5", "5", 5, defaultList,
         listOf({"Vexo", "Vexo", "Vexo", "Vexo", ""}, {"75", "50", "30", "15", "5"})},
        {"4 ranks nowhere", "4", std::nullopt, defaultList, defaultList},
        {"negative ranks nowhere", "-3", std::nullopt, defaultList, defaultList},
        {"total kept as typed", " 1e2", 1, defaultList,
         listOf({"", "Vexo", "Vexo", "Vexo", "Vexo"}, {" 1e2", "75", "50", "30", "15"})},
        {"first place reached wins on an unsorted list", "20", 1, handEdited,
         listOf({"", "A", "B", "C", "D"}, {"20", "10", "50", "30", "15"})},
        {"empty score counts as 0", "0", 2, oddScores,
         listOf({"A", "", "B", "C", "D"}, {"75", "0", "", "50", "abc"})},
        {"below every odd score ranks nowhere", "-1", std::nullopt, oddScores, oddScores},
    };
    return cases;
}

}  // namespace vurmalo::test
