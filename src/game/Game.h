#pragma once

#include "catalogue/RandomSource.h"
#include "game/GameView.h"
#include "game/RoundState.h"

namespace vurmalo {

// The game of the main window: its procedures work on the round state and on the texts of the
// window's controls, through the GameView.
class Game {
public:
    Game(GameView& view, RandomSource& random);

    // The load sequence: the top-list check, the total score, a new puzzle.
    void load();
    // The click of cmdMufajValasztas.
    void changeCategory();
    // The click of cmdEgyBetuOK, and Enter anywhere in the main window.
    void guessLetter();
    // The click of cmdMegfejtésOK.
    void guessSolution();

    [[nodiscard]] const RoundState& state() const { return state_; }

private:
    // The steps of a round, which the procedures above run.
    void UjFeladvany();
    void TitokGeneralas();
    void TitokKijelzoFrissites();
    void AktualisPontszamKiiras();
    void resetRound();
    void Sikerult();
    void NemSikerult();
    void errorStep();
    // Records a wrong guess (a blank, the mark and ";") and runs the error step.
    void wrongGuess(const QString& mark);
    // Empties the box the guess came from; then redraws the puzzle, or loses at the eighth error.
    void emptyBoxAndGoOn(Control box);
    void revealCheck();
    void showWholePuzzle();

    GameView& view_;
    RandomSource& random_;
    RoundState state_;
};

// Points still achievable after the n-th error of a round (n from 1 to 8).
[[nodiscard]] int pointsAfterErrors(int errors);

// Upper-cases every character by itself with the simple one-to-one mapping.
[[nodiscard]] std::u32string upperCased(const QString& text);

// Joins cells with two blanks between neighbours, as the masked display shows them.
[[nodiscard]] QString joinedCells(const std::u32string& cells);

// The texts of the two end-of-round messages.
[[nodiscard]] QString sikerultMessage();
[[nodiscard]] QString nemSikerultMessage(const QString& rejtveny);
inline constexpr char16_t unknownCategoryMessage[] = u"Ismeretlen műfajt adott meg!!!";

}  // namespace vurmalo
