#pragma once

#include "ListOf.h"

#include "toplist/OwnRow.h"
#include "toplist/TopList.h"
#include "toplist/TopListFormat.h"

#include <QByteArray>

#include <optional>
#include <ostream>
#include <vector>

namespace vurmalo::test {

// The list before the session's save, and the total the closing window ranks into it: place 3.
[[nodiscard]] inline TopList roomBeforeOdon() {
    return listOf({"Anna", "Béla", "Csaba", "Dóra", "Elek"}, {"30", "25", "-5", "-6", "-7"});
}
inline constexpr char odonTotal[] = "-3";
// The list the session's save wrote with the name "Ödön" typed, and the row it wrote.
[[nodiscard]] inline TopList roomWithOdon() {
    return listOf({"Anna", "Béla", "Ödön", "Csaba", "Dóra"}, {"30", "25", "-3", "-5", "-6"});
}
[[nodiscard]] inline OwnRow odonsRow() {
    return {{QStringLiteral("Ödön"), QStringLiteral("-3")}, 3};
}

// A rename of the row a closing window saved at the session's save request, after other games
// may have saved or reset the list: the file when the player saves again, the row as the window
// knows it, the name now typed in its box, where the row is found, and the list the file must
// hold afterwards (nothing: the file stays byte for byte as it is). The top-list tests rename
// through renameOwnRow, the closing window's tests through the window, for the rows of Ödön.
struct OwnRowCase {
    const char* name;  // also the name of the test case
    QByteArray atSave;
    OwnRow row;
    const char* typed;
    std::optional<int> found;
    std::optional<TopList> after;
};

inline void PrintTo(const OwnRowCase& rename, std::ostream* out) {
    *out << rename.name;
}

[[nodiscard]] inline const std::vector<OwnRowCase>& ownRowCases() {
    static const OwnRow odon = odonsRow();
    static const std::vector<OwnRowCase> cases{
        {"UnchangedTheRowTakesTheName", formatSaved(roomWithOdon()), odon, "Ödön Kiss", 3,
         listOf({"Anna", "Béla", "Ödön Kiss", "Csaba", "Dóra"}, {"30", "25", "-3", "-5", "-6"})},
        // Bare scores: a write would quote them.
        {"TheSameNameWritesNothing",
         "\"Anna\",30,\"B\xE9la\",25,\"\xD6"
         "d\xF6n\",-3,\"Csaba\",-5,\"D\xF3ra\",-6\r\n",
         odon, "Ödön", 3, std::nullopt},
        {"MovedDownByOneSave",
         formatSaved(
             listOf({"Anna", "Béla", "Ádám", "Ödön", "Csaba"}, {"30", "25", "10", "-3", "-5"})),
         odon, "Ödön Kiss", 4,
         listOf({"Anna", "Béla", "Ádám", "Ödön Kiss", "Csaba"}, {"30", "25", "10", "-3", "-5"})},
        {"MovedDownByTwoSaves",
         formatSaved(
             listOf({"Gábor", "Anna", "Béla", "Ádám", "Ödön"}, {"40", "30", "25", "10", "-3"})),
         odon, "Ödön Kiss", 5,
         listOf({"Gábor", "Anna", "Béla", "Ádám", "Ödön Kiss"}, {"40", "30", "25", "10", "-3"})},
        {"PushedOutTheFileStays",
         formatSaved(
             listOf({"Gábor", "Anna", "Béla", "Ádám", "Hanna"}, {"40", "30", "25", "10", "0"})),
         odon, "Ödön Kiss", std::nullopt, std::nullopt},
        {"ListResetTheFileStays", formatDefault(), odon, "Ödön Kiss", std::nullopt, std::nullopt},
        {"NameChangedByHandTheFileStays",
         formatSaved(
             listOf({"Anna", "Béla", "Ödi", "Csaba", "Dóra"}, {"30", "25", "-3", "-5", "-6"})),
         odon, "Ödön Kiss", std::nullopt, std::nullopt},
        // Another game of the same name and total saved since, its tie above: the two rows
        // cannot be told apart, and only the one at the row's place is renamed.
        {"AnEqualRowSavedAboveItOnlyOneRenamed",
         formatSaved(
             listOf({"Anna", "Béla", "Ödön", "Ödön", "Csaba"}, {"30", "25", "-3", "-3", "-5"})),
         odon, "Ödön Kiss", 3,
         listOf({"Anna", "Béla", "Ödön Kiss", "Ödön", "Csaba"}, {"30", "25", "-3", "-3", "-5"})},
        // Saves only push a row down, so an equal row below is nearer than one above.
        {"EqualRowsAboveAndBelowTheOneBelowIsTaken",
         formatSaved(
             listOf({"Anna", "Ödön", "Béla", "Ödön", "Csaba"}, {"30", "-3", "25", "-3", "-5"})),
         odon, "Ödön Kiss", 4,
         listOf({"Anna", "Ödön", "Béla", "Ödön Kiss", "Csaba"}, {"30", "-3", "25", "-3", "-5"})},
        {"MovedUpByAHandEdit",
         formatSaved(
             listOf({"Anna", "Ödön", "Csaba", "Dóra", "Elek"}, {"30", "-3", "-5", "-6", "-7"})),
         odon, "Ödön Kiss", 2,
         listOf({"Anna", "Ödön Kiss", "Csaba", "Dóra", "Elek"}, {"30", "-3", "-5", "-6", "-7"})},
        {"AnEmptyNameSavedGetsTheName",
         formatSaved(listOf({"Anna", "Béla", "", "Csaba", "Dóra"}, {"30", "25", "-3", "-5", "-6"})),
         OwnRow{{QString(), QStringLiteral("-3")}, 3}, "Ödön", 3, roomWithOdon()},
        {"ATotalThatRankedNowhereWritesNothing", formatSaved(roomBeforeOdon()),
         OwnRow{{}, std::nullopt}, "Ödön", std::nullopt, std::nullopt},
    };
    return cases;
}

}  // namespace vurmalo::test
