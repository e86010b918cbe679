#pragma once

#include <QString>

namespace vurmalo {

namespace test {
class MessageBoxAnswerer;
}

class FrmFolap;

// Plays rounds in the real main window the way a player does, with key presses and clicks, and
// checks after each round that it ended with one message box and the right total score. The
// message boxes are closed by the given closer.
class GameDriver {
public:
    // The four ways a round is played, in the order playRound() cycles through them.
    enum class Play { SolutionTyped, LettersGuessed, LostOnLetters, LostOnSolutions };

    GameDriver(FrmFolap& window, test::MessageBoxAnswerer& closer);

    // Plays one round to its end; false, with the reason in error(), when the round went wrong.
    [[nodiscard]] bool playRound(Play play);
    // Plays the next round of the cycle of the four ways.
    [[nodiscard]] bool playNextRound();

    [[nodiscard]] long long expectedTotal() const { return total_; }
    [[nodiscard]] int roundsPlayed() const { return rounds_; }
    [[nodiscard]] const QString& error() const { return error_; }

private:
    void typeSolution(const QString& solution);
    void guessLetter(const QString& letter);

    FrmFolap& window_;
    test::MessageBoxAnswerer& closer_;
    long long total_ = 0;
    int rounds_ = 0;
    QString error_;
};

}  // namespace vurmalo
