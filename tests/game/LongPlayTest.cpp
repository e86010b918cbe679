#include "FakeGameView.h"

#include "catalogue/RandomSource.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include <array>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vurmalo::test {
namespace {

// The environment variable that replays a run: set it to the seed a run printed.
constexpr char seedVariable[] = "VURMALO_LONG_PLAY_SEED";

// The seed from the environment, or nothing when it is unset or empty; a text that is no seed
// fails the test.
[[nodiscard]] std::optional<std::uint64_t> seedFromEnvironment() {
    const char* text = std::getenv(seedVariable);
    const std::string_view value = text != nullptr ? text : "";
    if (value.empty()) {
        return std::nullopt;
    }
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (error != std::errc() || end != value.data() + value.size()) {
        throw std::invalid_argument(std::string(seedVariable) +
                                    " is not a seed: " + std::string(value));
    }
    return seed;
}

// Draws the puzzles from the run's one generator, so the whole run follows from its seed; the
// draw's reseeds go on with the same sequence.
class EngineRandom final : public RandomSource {
public:
    explicit EngineRandom(std::mt19937_64& engine) : engine_(engine) {}
    void reseed() override {}
    [[nodiscard]] double next() override {
        // The top 53 bits make a double in [0, 1).
        return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    }

private:
    std::mt19937_64& engine_;
};

// What a round is worth, kept apart from the game: the points left after each number of errors
// (10 before the first, 7 after it, then one less per error), and what a lost round takes off.
constexpr std::array<long long, 8> pointsAfterErrors{10, 7, 6, 5, 4, 3, 2, 1};
constexpr long long pointsForALoss = 3;
constexpr int errorsThatLose = 8;

// The round as the player sees it: the letters and digits still hidden and the errors so far.
// Separators are shown from the start.
class RoundModel {
public:
    explicit RoundModel(const QString& puzzle) : puzzle_(puzzle) {
        for (const QChar character : puzzle) {
            if (character.isLetterOrNumber()) {
                hidden_.insert(character);
            }
        }
    }

    [[nodiscard]] const QString& puzzle() const { return puzzle_; }

    // A letter found anywhere in the puzzle is shown at every place; any other costs an error.
    void guessLetter(QChar letter) {
        if (puzzle_.contains(letter)) {
            hidden_.remove(letter);
        } else {
            ++errors_;
        }
    }
    void guessRightSolution() { solved_ = true; }
    void guessWrongSolution() { ++errors_; }

    [[nodiscard]] bool won() const { return solved_ || hidden_.isEmpty(); }
    [[nodiscard]] bool lost() const { return errors_ == errorsThatLose; }
    // What the round adds to the total at its end.
    [[nodiscard]] long long worth() const {
        return lost() ? -pointsForALoss : pointsAfterErrors.at(static_cast<std::size_t>(errors_));
    }

private:
    QString puzzle_;
    QSet<QChar> hidden_;
    int errors_ = 0;
    bool solved_ = false;
};

// Plays many rounds with the real draw: random letters, now and then a whole solution, right or
// wrong. Beside the game the test keeps its own model of each round, which says when the round
// ends, won or lost, and what it is worth; the game's total must follow it. The seed comes from
// the clock unless the environment gives one; it is printed, and every failure names it.
TEST(LongPlay, TotalScoreIsTheSumOfTheRounds) {
    const std::uint64_t seed = seedFromEnvironment().value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string replay = std::string(seedVariable) + "=" + std::to_string(seed);
    std::cout << "Long play with seed " << seed << "; replay with " << replay << '\n';
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("replay with " + replay);

    constexpr long long roundsToPlay = 100'000;
    std::mt19937_64 engine(seed);
    EngineRandom random(engine);
    FakeGameView view(FakeGameView::Record::Nothing);
    std::optional<bool> lastEndWon;
    view.onMessage = [&](const QString& message, MessageStyle) {
        lastEndWon = message.startsWith(QStringLiteral("   S I K E R"));
    };
    Game game(view, random);
    game.load();

    const QString alphabet = QStringLiteral("AÁBCDEÉFGHIÍJKLMNOÓÖŐPQRSTUÚÜŰVWXYZ0123456789 -");
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> move(0, 19);
    RoundModel round(game.state().Rejtveny);
    long long won = 0;
    long long rounds = 0;
    long long expectedTotal = 0;
    while (rounds < roundsToPlay) {
        const int choice = move(engine);
        if (choice == 0) {
            view.setText(Control::txtMegfejtes, round.puzzle().toLower());
            game.guessSolution();
            round.guessRightSolution();
        } else if (choice == 1) {
            // No puzzle starts with "#", so this solution is wrong for every one.
            view.setText(Control::txtMegfejtes, QStringLiteral("#rossz"));
            game.guessSolution();
            round.guessWrongSolution();
        } else {
            const QChar letter = alphabet.at(pick(engine));
            view.setText(Control::txtEgyBetu, letter);
            game.guessLetter();
            round.guessLetter(letter);
        }
        const bool ended = round.won() || round.lost();
        ASSERT_EQ(view.messageCount, ended ? rounds + 1 : rounds)
            << "round " << rounds + 1 << ", " << round.puzzle().toStdString();
        if (!ended) {
            continue;
        }
        ASSERT_EQ(lastEndWon, std::optional<bool>(round.won()))
            << "round " << rounds + 1 << ", " << round.puzzle().toStdString();
        ++rounds;
        won += round.won() ? 1 : 0;
        expectedTotal += round.worth();
        ASSERT_EQ(game.state().OsszPont.value_or(0), expectedTotal)
            << "round " << rounds << ", " << round.puzzle().toStdString();
        ASSERT_FALSE(game.state().Rejtveny.isEmpty());
        round = RoundModel(game.state().Rejtveny);
    }
    EXPECT_EQ(view.text(Control::txtOsszesPontszam), QString::number(expectedTotal));
    // Both ends of a round were reached many times.
    EXPECT_GT(won, roundsToPlay / 10);
    EXPECT_LT(won, roundsToPlay - roundsToPlay / 10);
}

}  // namespace
}  // namespace vurmalo::test
