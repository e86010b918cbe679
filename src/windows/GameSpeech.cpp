#include "windows/GameSpeech.h"

#include "catalogue/Categories.h"
#include "game/Game.h"
#include "windows/Gallows.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace vurmalo {
namespace {

// What a cell of the puzzle is called where it is not a letter or a digit. A hidden cell is
// "empty": the mark on the screen would be read as "aláhúzás" (underscore).
struct CellName {
    char32_t cell;
    const char16_t* name;
};
constexpr std::array<CellName, 6> cellNames{{
    {U'_', u"üres"},
    {U' ', u"szóköz"},
    {U'-', u"kötőjel"},
    {U',', u"vessző"},
    {U'.', u"pont"},
    {U'/', u"perjel"},
}};

// The cells that are no letters or digits of the puzzle: the hidden mark is not one of them.
constexpr std::u32string_view separators = U" -,./";

[[nodiscard]] QString spokenCell(char32_t cell) {
    const auto* named = std::find_if(cellNames.begin(), cellNames.end(),
                                     [cell](const CellName& name) { return name.cell == cell; });
    if (named != cellNames.end()) {
        return QString::fromUtf16(named->name);
    }
    return QString::fromUcs4(&cell, 1);
}

// The puzzle with its size: "Feladvány, 2 szó, 9 betű: ...".
[[nodiscard]] QString puzzleWithSize(const std::u32string& shown) {
    const auto letters = std::count_if(shown.begin(), shown.end(), [](char32_t cell) {
        return separators.find(cell) == std::u32string_view::npos;
    });
    const auto words = std::count(shown.begin(), shown.end(), U' ') + 1;
    return QStringLiteral("Feladvány, %1 szó, %2 betű: %3.")
        .arg(words)
        .arg(letters)
        .arg(spokenPuzzle(shown));
}

[[nodiscard]] QString pointsAndErrors(const RoundState& state) {
    return QStringLiteral("Még %1 pont szerezhető, %2 hiba a %3-ból.")
        .arg(state.ElerhetoPont)
        .arg(state.HibaSzamlalo)
        .arg(gallowsStageCount);
}

[[nodiscard]] bool roundEnded(const RoundState& before, const RoundState& after) {
    return after.OsszPont != before.OsszPont;
}

// The wrong guesses as the display lists them (" K; B; *;"), a wrong solution by name.
[[nodiscard]] QString spokenWrongGuesses(const QString& listed) {
    QStringList guesses;
    for (const QString& item : listed.split(u';', Qt::SkipEmptyParts)) {
        // Each item is a blank and the guess, which may itself be a blank.
        const QString guess = item.mid(1);
        if (guess.isEmpty()) {
            continue;
        }
        guesses.append(guess == u"*" ? QStringLiteral("hibás megfejtés")
                                     : spokenCell(guess.toUcs4().value(0)));
    }
    if (guesses.isEmpty()) {
        return QStringLiteral("Rossz tipp még nincs.");
    }
    return QStringLiteral("Rossz tippek: %1.").arg(guesses.join(QStringLiteral(", ")));
}

}  // namespace

QString spokenPuzzle(const std::u32string& shown) {
    QStringList cells;
    for (const char32_t cell : shown) {
        cells.append(spokenCell(cell));
    }
    return cells.join(QStringLiteral(", "));
}

QString moveNews(Move move, const QString& typed, const RoundState& before,
                 const RoundState& after) {
    if (typed.isEmpty()) {
        return {};
    }
    if (roundEnded(before, after)) {
        return QStringLiteral("Új feladvány.");
    }
    switch (move) {
        case Move::Letter: {
            const QString letter = spokenCell(upperCased(typed).front());
            if (after.HibaSzamlalo > before.HibaSzamlalo) {
                return QStringLiteral("Nincs benne: %1.").arg(letter);
            }
            // A letter of the puzzle that uncovers nothing was found before.
            return after.betuTabla.row2 == before.betuTabla.row2
                       ? QStringLiteral("Már látszik: %1.").arg(letter)
                       : QStringLiteral("Talált: %1.").arg(letter);
        }
        case Move::Solution:
            return QStringLiteral("Rossz megfejtés.");
        case Move::Category:
            return findCategory(typed) != nullptr ? QStringLiteral("Új feladvány.") : QString();
    }
    return {};
}

QString roundStatus(const QString& news, const RoundState& state, const QString& wrongGuesses) {
    QStringList parts;
    if (!news.isEmpty()) {
        parts.append(news);
    }
    parts.append(puzzleWithSize(state.betuTabla.row2));
    parts.append(pointsAndErrors(state));
    parts.append(spokenWrongGuesses(wrongGuesses));
    parts.append(QStringLiteral("Műfaj: %1.").arg(state.RejtvenyMufaja));
    parts.append(state.OsszPont ? QStringLiteral("Összesen %1 pont.").arg(*state.OsszPont)
                                : QStringLiteral("Összesen még nincs pont."));
    return parts.join(u' ');
}

}  // namespace vurmalo
