#pragma once

#include <QString>

#include <optional>
#include <string>

namespace vurmalo {

// The letter table: row 1 holds the puzzle's characters, row 2 what is shown for each.
struct BetuTabla {
    std::u32string row1;
    std::u32string row2;
};

// The main window's round state, alive for the whole run of the program.
struct RoundState {
    QString Rejtveny;
    QString RejtvenyMufaja;
    int HibaSzamlalo = 0;
    int ElerhetoPont = 0;
    std::optional<long long> OsszPont;
    BetuTabla betuTabla;
    bool VoltTalalat = false;
    bool MegfejtesJo = false;
    bool MindMegvan = false;
};

}  // namespace vurmalo
