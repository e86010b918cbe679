#pragma once

#include "game/RoundState.h"

#include <QString>

#include <string>

namespace vurmalo {

// What a screen reader says of the game in the main window, in Hungarian: the puzzle cell by
// cell, what each move of the player did and the state of the round.

// The player's moves that the main window tells the news of.
enum class Move { Letter, Solution, Category };

// The puzzle as shown, cell by cell with commas between: a letter or digit found is itself, a
// hidden one "üres", a separator its name ("szóköz", "kötőjel", ...).
[[nodiscard]] QString spokenPuzzle(const std::u32string& shown);

// What a move did, from the round before and after it and the text the player had typed for it
// (the letter, the solution, the category): "Talált: E." or "Nincs benne: E." for a letter,
// "Már látszik: E." for a letter found before, "Rossz megfejtés." for a wrong solution, "Új
// feladvány." for a new category or after the end of a round. Empty when any other move did
// nothing (no letter or solution typed, an unknown category).
[[nodiscard]] QString moveNews(Move move, const QString& typed, const RoundState& before,
                               const RoundState& after);

// The state of a round: the puzzle as it stands with its size, the points still to win with the
// errors, the wrong guesses (the text of the display that lists them), the category and the
// total. The news of the last move, if any, comes first.
[[nodiscard]] QString roundStatus(const QString& news, const RoundState& state,
                                  const QString& wrongGuesses);

}  // namespace vurmalo
