#include "FakeGameView.h"

#include "catalogue/RandomSource.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <QString>

#include <charconv>
#include <chrono>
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

// Plays many rounds with the real draw: random letters, now and then a whole solution, right or
// wrong. The total must always be the sum of what the rounds were worth. The seed comes from the
// clock unless the environment gives one; it is printed, and every failure names it.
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
    long long won = 0;
    long long expectedTotal = 0;
    // What each round was worth, read off the screen while its end-of-round message is open.
    view.onMessage = [&](const QString& message, MessageStyle) {
        if (message.startsWith(QStringLiteral("   S I K E R"))) {
            ++won;
            expectedTotal += view.text(Control::txtAktualisPontszam).toLongLong();
        } else {
            expectedTotal -= 3;
        }
    };
    Game game(view, random);
    game.load();

    const QString alphabet = QStringLiteral("AÁBCDEÉFGHIÍJKLMNOÓÖŐPQRSTUÚÜŰVWXYZ0123456789 -");
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> move(0, 19);
    while (view.messageCount < roundsToPlay) {
        const int choice = move(engine);
        if (choice == 0) {
            view.setText(Control::txtMegfejtes, game.state().Rejtveny.toLower());
            game.guessSolution();
        } else if (choice == 1) {
            view.setText(Control::txtMegfejtes, QStringLiteral("rossz"));
            game.guessSolution();
        } else {
            view.setText(Control::txtEgyBetu, alphabet.at(pick(engine)));
            game.guessLetter();
        }
        ASSERT_LE(game.state().HibaSzamlalo, 7);
        ASSERT_FALSE(game.state().Rejtveny.isEmpty());
    }
    EXPECT_EQ(game.state().OsszPont.value_or(0), expectedTotal);
    EXPECT_EQ(view.text(Control::txtOsszesPontszam), QString::number(expectedTotal));
    // Both ends of a round were reached many times.
    EXPECT_GT(won, roundsToPlay / 10);
    EXPECT_LT(won, roundsToPlay - roundsToPlay / 10);
}

}  // namespace
}  // namespace vurmalo::test
