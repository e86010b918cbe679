#pragma once

#include "ListOf.h"
#include "TopListFileBytes.h"

#include "toplist/TopList.h"
#include "toplist/TopListFormat.h"

#include <QByteArray>

#include <ostream>
#include <vector>

namespace vurmalo::test {

// One save of the closing window while the file may have changed under it: what the file held
// when the window read it, what it holds when the player saves (another game saved or reset in
// between, or not), the total the window ranked and the name typed on its place, and the list the
// file must hold afterwards. The top-list tests save through saveEntry, the closing window's tests
// through the window.
struct EntrySaveCase {
    const char* name;  // also the name of the test case
    QByteArray atRead;
    QByteArray atSave;
    const char* total;
    const char* typed;
    TopList after;
    // A name typed into the box of place 1 when an earlier activation left it open, or nothing.
    const char* firstBox = nullptr;
};

inline void PrintTo(const EntrySaveCase& save, std::ostream* out) {
    *out << save.name;
}

[[nodiscard]] inline const std::vector<EntrySaveCase>& entrySaveCases() {
    static const TopList defaults =
        listOf({"Vexo", "Vexo", "Vexo", "Vexo", "Vexo"}, {"75", "50", "30", "15", "5"});
    static const TopList room =
        listOf({"Anna", "Béla", "Csaba", "Dóra", "Ede"}, {"30", "25", "5", "3", "1"});
    static const TopList roomWithAdam =
        listOf({"Anna", "Béla", "Ádám", "Csaba", "Dóra"}, {"30", "25", "10", "5", "3"});
    static const TopList defaultsWithAdam =
        listOf({"Ádám", "Vexo", "Vexo", "Vexo", "Vexo"}, {"75", "75", "50", "30", "15"});
    static const TopList high =
        listOf({"Gábor", "Hanna", "Ilona", "Jenő", "Kata"}, {"100", "90", "80", "70", "60"});
    static const QByteArray defaultForm = defaultFormBytes;
    static const std::vector<EntrySaveCase> cases{
        {"UnchangedTheEntryAsTheWindowShowsIt", defaultForm, defaultForm, "50", "Bori",
         listOf({"Vexo", "Bori", "Vexo", "Vexo", "Vexo"}, {"75", "50", "50", "30", "15"})},
        {"UnchangedRankingNowhereTheListSavedAgain", defaultForm, defaultForm, "4", "", defaults},
        {"UnchangedABoxLeftOpenEarlierKeepsItsName", defaultForm, defaultForm, "16", "Bori",
         listOf({"Régi", "Vexo", "Vexo", "Bori", "Vexo"}, {"75", "50", "30", "16", "15"}), "Régi"},
        {"TheSameListInTheSavedFormCountsAsUnchanged", defaultForm, formatSaved(defaults), "16",
         "Bori", listOf({"Régi", "Vexo", "Vexo", "Bori", "Vexo"}, {"75", "50", "30", "16", "15"}),
         "Régi"},
        {"AnotherGameSavedBothEntriesStay", formatSaved(room), formatSaved(roomWithAdam), "20",
         "Bori", listOf({"Anna", "Béla", "Bori", "Ádám", "Csaba"}, {"30", "25", "20", "10", "5"})},
        {"AnotherGameSavedOnlyTheTypedNameAndTotalGoIn", formatSaved(room),
         formatSaved(roomWithAdam), "20", "Bori",
         listOf({"Anna", "Béla", "Bori", "Ádám", "Csaba"}, {"30", "25", "20", "10", "5"}), "Régi"},
        {"AnotherGameResetTheEntryLandsInTheDefaultList", formatSaved(room), defaultForm, "20",
         "Bori", listOf({"Vexo", "Vexo", "Vexo", "Bori", "Vexo"}, {"75", "50", "30", "20", "15"})},
        {"AnotherGameSavedRankingNowhereTheListAsItWasLeft", defaultForm,
         formatSaved(defaultsWithAdam), "4", "", defaultsWithAdam},
        {"AnotherGameSavedRankingNowhereAnyMore", formatSaved(room), formatSaved(high), "2", "Bori",
         high},
        {"AnotherGameResetRankingNowWithoutANameTyped", formatSaved(high), defaultForm, "20", "",
         listOf({"Vexo", "Vexo", "Vexo", "", "Vexo"}, {"75", "50", "30", "20", "15"})},
    };
    return cases;
}

}  // namespace vurmalo::test
