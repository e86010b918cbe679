/*
 * Plays whole rounds in the real main window with simulated keys and clicks, and keeps its own
 * tally of what the total score should be. playRound reads the puzzle from the game's state and
 * plays it one of four ways. It then lets pending events run and checks the window against two
 * things: one end message box seen since the round began, and the shown total matching the tally.
 */
#include "GameDriver.h"

#include "MessageBoxAnswerer.h"
#include "TypeText.h"

#include "windows/FrmFolap.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>

namespace vurmalo {
namespace {

// Eight errors in a round end it as a loss, so each losing play makes exactly this many wrong
// moves.
constexpr int errorsThatLose = 8;
// A lost round takes 3 points off the total the driver expects.
constexpr int pointsForALoss = 3;
// Every round starts at 10 points, so a round won without an error adds 10.
constexpr int pointsForAWinWithoutErrors = 10;

// Letters that a player may try; a puzzle never holds all of them.
constexpr char16_t alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÖŐÚÜŰ";

// Looks up a control by its object name; the result is null if the window has no such child.
template <class Widget>
[[nodiscard]] Widget* control(const FrmFolap& window, const char* name) {
    return window.findChild<Widget*>(QString::fromUtf8(name));
}

}  // namespace

GameDriver::GameDriver(FrmFolap& window, test::MessageBoxAnswerer& closer)
    : window_(window), closer_(closer) {}

void GameDriver::typeSolution(const QString& solution) {
    auto* box = control<QLineEdit>(window_, "txtMegfejtes");
    test::typeText(box, solution);
    QTest::mouseClick(control<QPushButton>(window_, "cmdMegfejtésOK"), Qt::LeftButton);
}

void GameDriver::guessLetter(const QString& letter) {
    auto* box = control<QLineEdit>(window_, "txtEgyBetu");
    test::typeText(box, letter);
    QTest::keyClick(box, Qt::Key_Return);
}

bool GameDriver::playRound(Play play) {
    // Read before any input, so the plays below work from the puzzle this round began with.
    const QString puzzle = window_.game().state().Rejtveny;
    // Clears the boxes recorded in earlier rounds, so the check below counts only this round's
    // message boxes.
    closer_.forget();
    QString absent;
    for (const QChar letter : QStringView(alphabet)) {
        if (!puzzle.contains(letter)) {
            absent += letter;
        }
    }

    switch (play) {
        case Play::SolutionTyped:
            typeSolution(puzzle.toLower());
            total_ += pointsForAWinWithoutErrors;
            break;
        case Play::LettersGuessed: {
            QString guessed;
            // Guesses each distinct letter or digit once, in order of appearance; blanks and
            // punctuation are skipped.
            for (const QChar character : puzzle) {
                if (character.isLetterOrNumber() && !guessed.contains(character)) {
                    guessed += character;
                    guessLetter(character);
                }
            }
            total_ += pointsForAWinWithoutErrors;
            break;
        }
        case Play::LostOnLetters:
            for (int error = 0; error < errorsThatLose; ++error) {
                // Cycles through the letters the puzzle lacks, so every guess is an error even if
                // fewer than eight are absent.
                guessLetter(absent.at(error % absent.size()));
            }
            total_ -= pointsForALoss;
            break;
        case Play::LostOnSolutions:
            for (int error = 0; error < errorsThatLose; ++error) {
                // Typing "#" as the solution never matches a puzzle, so each attempt counts as one
                // error.
                typeSolution(QStringLiteral("#"));
            }
            total_ -= pointsForALoss;
            break;
    }
    ++rounds_;
    // Let the window settle as an idle event loop would: paint, and delete what asked for it.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString shownTotal = control<QLineEdit>(window_, "txtOsszesPontszam")->text();
    // A round must end with exactly one box, the end message titled "Vurmalo"; none, or extra
    // boxes, fail the round.
    if (closer_.seen().size() != 1 || closer_.seen().front().title != QStringLiteral("Vurmalo")) {
        error_ = QStringLiteral("round %1 (%2) showed %3 message boxes, not its one end message")
                     .arg(rounds_)
                     .arg(puzzle)
                     .arg(closer_.seen().size());
        return false;
    }
    if (shownTotal != QString::number(total_)) {
        error_ = QStringLiteral("after round %1 (%2) the total is %3, not %4")
                     .arg(rounds_)
                     .arg(puzzle, shownTotal)
                     .arg(total_);
        return false;
    }
    return true;
}

bool GameDriver::playNextRound() {
    constexpr std::array plays{Play::SolutionTyped, Play::LettersGuessed, Play::LostOnLetters,
                               Play::LostOnSolutions};
    // The number of rounds played picks the way: rounds 0 to 3 give typed, guessed, lost on
    // letters, lost on solutions, then round 4 starts over; after four rounds the tally is 10 + 10
    // - 3 - 3 = 14.
    return playRound(plays[static_cast<std::size_t>(rounds_) % plays.size()]);
}

}  // namespace vurmalo
