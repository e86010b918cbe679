#pragma once

#include "game/RoundState.h"

#include <QString>

#include <string>

namespace vurmalo {

// What a screen reader says of the game in the main window, in Hungarian: the puzzle cell by
// cell, the news after each move of the player and the state of the round.

// The player's moves that the main window tells the news of.
enum class Move { Letter, Solution, Category };

// The puzzle as shown, cell by cell with commas between: a letter or digit found is itself, a
// hidden one "üres", a separator its name ("szóköz", "kötőjel", ...).
[[nodiscard]] QString spokenPuzzle(const std::u32string& shown);

// The news after a move, from the round before and after it and the text the player had typed
// for it (the letter, the solution, the category): whether the guess was right, the puzzle as it
// now stands and, after a miss, the points still to win and the errors; for a new category, the
// new puzzle. Empty when the move did nothing (nothing typed, an unknown category) or ended the
// round, whose message box says that.
[[nodiscard]] QString moveNews(Move move, const QString& typed, const RoundState& before,
                               const RoundState& after);

// The state of a round, as the player asks for it: the category, the puzzle as it stands with
// its size, the wrong guesses (the text of the display that lists them), the points still to win
// with the errors, and the total.
[[nodiscard]] QString roundStatus(const RoundState& state, const QString& wrongGuesses);

}  // namespace vurmalo
