/*
 * Runs the rounds of a hangman-style game on the RoundState and the texts of the view's controls.
 * load checks the top-list file, shows the total and starts a puzzle. The puzzle's letter table
 * keeps the puzzle in row1 and the masked display in row2; guesses either reveal cells of row2 or
 * count an error, which lowers the achievable points, and the eighth error loses. A win or a loss
 * shows the whole puzzle, changes the total, clears the round and calls load again.
 */
#include "game/Game.h"

#include "catalogue/Categories.h"
#include "catalogue/Draw.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <array>

namespace vurmalo {
namespace {

// Points still achievable after 1 to 8 errors; a round starts at 10.
constexpr std::array<int, 8> pointsTable{7, 6, 5, 4, 3, 2, 1, 0};
constexpr int startingPoints = 10;
constexpr int errorsThatLose = 8;
// Taken off the total on a loss, so the total can go below zero: an empty total becomes -3.
constexpr int pointsForALoss = 3;

// Separators are shown from the start; letters and digits are hidden behind "_".
constexpr std::u32string_view separators = U" -,./";
constexpr char32_t hiddenMark = U'_';

// Cells are UCS-4 code points, so a character outside the Basic Multilingual Plane stays one cell
// instead of a surrogate pair.
QString fromUcs4(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::u32string toUcs4(const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    return {codePoints.begin(), codePoints.end()};
}

QString decimalText(long long value) {
    return QString::number(value);
}

}  // namespace

// errors must lie from 1 to 8, or at() throws std::out_of_range; for example 3 errors read index
// 2, giving 5 points.
int pointsAfterErrors(int errors) {
    return pointsTable.at(static_cast<std::size_t>(errors - 1));
}

// Each code point maps to one code point, so the length is kept and guesses line up cell by cell
// with row1.
std::u32string upperCased(const QString& text) {
    std::u32string result = toUcs4(text);
    for (char32_t& c : result) {
        c = QChar::toUpper(c);
    }
    return result;
}

// For example the cells "AB_" become "A  B  _"; no cells give an empty text.
QString joinedCells(const std::u32string& cells) {
    std::u32string joined;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            joined += U"  ";
        }
        joined += cells[i];
    }
    return fromUcs4(joined);
}

QString sikerultMessage() {
    return QStringLiteral(u"   S I K E R Ü L T  ! ! !\r\rG R A T U L Á L O K  ! ! !");
}

QString nemSikerultMessage(const QString& rejtveny) {
    return QStringLiteral(
               u"Sajnos ez most nem sikerült.\r\r      Talán a következő.\r\rA Helyes "
               u"megfejtés: ") +
           rejtveny;
}

Game::Game(GameView& view, RandomSource& random) : view_(view), random_(random) {}

void Game::load() {
    view_.FileMegletVizsgalat();
    view_.setText(Control::txtOsszesPontszam,
                  state_.OsszPont ? decimalText(*state_.OsszPont) : QString());
    UjFeladvany();
}

// A puzzle "A-B" gives row2 "_-_": separators stay shown and every other character is hidden.
void Game::UjFeladvany() {
    TitokGeneralas();
    view_.setText(Control::txtMufaj, state_.RejtvenyMufaja);
    state_.ElerhetoPont = startingPoints;
    AktualisPontszamKiiras();

    BetuTabla& table = state_.betuTabla;
    table.row1 = toUcs4(state_.Rejtveny);
    table.row2 = table.row1;
    for (char32_t& shown : table.row2) {
        if (separators.find(shown) == std::u32string_view::npos) {
            shown = hiddenMark;
        }
    }
    TitokKijelzoFrissites();
}

// A puzzle is drawn only when none is held; resetRound clears it, so after each round's end a
// fresh one is drawn.
void Game::TitokGeneralas() {
    if (!state_.Rejtveny.isEmpty()) {
        return;
    }
    const Category* category = findCategory(view_.text(Control::txtMufajValaszto));
    if (category == nullptr) {
        // A typed text that names no category was never applied: keep drawing from the category
        // of the puzzle just played, and show that name in the list so the screen tells the truth.
        category = findCategory(state_.RejtvenyMufaja);
        if (category == nullptr) {
            category = &categories[0];
        }
        view_.setText(Control::txtMufajValaszto, category->name.toString());
    }
    const CatalogueEntry entry = drawEntry(*category, random_);
    state_.Rejtveny = entry.text.toString();
    state_.RejtvenyMufaja = entry.category.toString();
}

void Game::TitokKijelzoFrissites() {
    view_.setText(Control::txtTitok, joinedCells(state_.betuTabla.row2));
}

void Game::AktualisPontszamKiiras() {
    view_.setText(Control::txtAktualisPontszam, decimalText(state_.ElerhetoPont));
}

// The achievable points are not reset here; UjFeladvany sets them back to 10.
void Game::resetRound() {
    view_.setText(Control::txtEzMarVolt, QString());
    state_.HibaSzamlalo = 0;
    view_.setText(Control::txtTitok, QString());
    state_.Rejtveny.clear();
    state_.betuTabla = {};
}

void Game::changeCategory() {
    // A known category restarts the round at once, with no change to the total; an unknown one is
    // refused and the previous name put back.
    if (findCategory(view_.text(Control::txtMufajValaszto)) != nullptr) {
        resetRound();
        view_.Rajztorles();
        UjFeladvany();
        return;
    }
    view_.showMessage(QString::fromUtf16(unknownCategoryMessage), MessageStyle::Stop);
    view_.setText(Control::txtMufajValaszto, state_.RejtvenyMufaja);
}

void Game::errorStep() {
    ++state_.HibaSzamlalo;
    // HibaSzamlalo stays within 1 to 8 here, because the eighth error ends the round and
    // resetRound sets it back to 0.
    state_.ElerhetoPont = pointsAfterErrors(state_.HibaSzamlalo);
    AktualisPontszamKiiras();
    view_.Hibarajz(state_.HibaSzamlalo);
}

void Game::wrongGuess(const QString& mark) {
    // With "A;" already shown, a wrong B gives " A; B;".
    view_.setText(Control::txtEzMarVolt, view_.text(Control::txtEzMarVolt) + u' ' + mark + u';');
    errorStep();
}

void Game::emptyBoxAndGoOn(Control box) {
    view_.setText(box, QString());
    if (state_.HibaSzamlalo < errorsThatLose) {
        TitokKijelzoFrissites();
    } else {
        NemSikerult();
    }
}

void Game::guessLetter() {
    const QString typed = view_.text(Control::txtEgyBetu);
    if (!typed.isEmpty()) {
        const std::u32string letter = upperCased(typed);
        view_.setText(Control::txtEgyBetu, fromUcs4(letter));
        // Only the first code point of the typed text is guessed.
        const char32_t x = letter.front();

        BetuTabla& table = state_.betuTabla;
        state_.VoltTalalat = false;
        for (std::size_t i = 0; i < table.row1.size(); ++i) {
            // An already revealed letter matches again, so repeating it is never counted as an
            // error.
            if (table.row1[i] == x) {
                table.row2[i] = x;
                state_.VoltTalalat = true;
            }
        }
        if (!state_.VoltTalalat) {
            wrongGuess(fromUcs4({x}));
        }
        emptyBoxAndGoOn(Control::txtEgyBetu);
    }
    // Runs also when the box was empty, and after an error, so a round whose last hidden cell was
    // just revealed is won here.
    revealCheck();
    view_.focusLetterBox();
}

void Game::revealCheck() {
    const BetuTabla& table = state_.betuTabla;
    state_.MindMegvan = table.row1 == table.row2;
    if (state_.MindMegvan) {
        Sikerult();
    }
}

void Game::guessSolution() {
    const QString typed = view_.text(Control::txtMegfejtes);
    if (!typed.isEmpty()) {
        const std::u32string guess = upperCased(typed);
        view_.setText(Control::txtMegfejtes, fromUcs4(guess));

        // Position i is compared with the i-th character of the guess, or with its last
        // character where the guess is shorter than the puzzle.
        const std::u32string& puzzle = state_.betuTabla.row1;
        state_.MegfejtesJo = true;
        for (std::size_t i = 0; i < puzzle.size(); ++i) {
            // Characters of the guess beyond the puzzle's length are not compared: for puzzle
            // "ABC" the guess "ABCD" is right, "AB" is wrong (C against B). The guess is not
            // empty, so size() - 1 is valid.
            if (guess[std::min(i, guess.size() - 1)] != puzzle[i]) {
                state_.MegfejtesJo = false;
            }
        }
        if (state_.MegfejtesJo) {
            view_.setText(Control::txtMegfejtes, QString());
            Sikerult();
        } else {
            wrongGuess(QStringLiteral(u"*"));
            emptyBoxAndGoOn(Control::txtMegfejtes);
        }
    }
    view_.focusLetterBox();
}

void Game::showWholePuzzle() {
    view_.setText(Control::txtTitok, joinedCells(state_.betuTabla.row1));
}

void Game::Sikerult() {
    showWholePuzzle();
    view_.showMessage(sikerultMessage(), MessageStyle::Plain);
    resetRound();
    // An empty total counts as 0, so a first win at full points makes it 10.
    state_.OsszPont = state_.OsszPont.value_or(0) + state_.ElerhetoPont;
    view_.Rajztorles();
    // load draws a new puzzle, because resetRound has just cleared the old one.
    load();
}

void Game::NemSikerult() {
    showWholePuzzle();
    view_.showMessage(nemSikerultMessage(state_.Rejtveny), MessageStyle::Plain);
    resetRound();
    state_.OsszPont = state_.OsszPont.value_or(0) - pointsForALoss;
    view_.Rajztorles();
    load();
}

}  // namespace vurmalo
