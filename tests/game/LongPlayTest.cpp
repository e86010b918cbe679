#include "catalogue/RandomSource.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <random>

namespace vurmalo::test {
namespace {

// A window that keeps only the current texts and adds up what each finished round was worth,
// read off the screen while the end-of-round message is open.
class TallyingView : public GameView {
public:
    [[nodiscard]] QString text(Control control) const override {
        const auto it = texts.find(control);
        return it == texts.end() ? QString() : it->second;
    }
    void setText(Control control, const QString& value) override { texts[control] = value; }
    void showMessage(const QString& message, MessageStyle) override {
        ++rounds;
        if (message.startsWith(QStringLiteral("   S I K E R"))) {
            ++won;
            expectedTotal += text(Control::txtAktualisPontszam).toLongLong();
        } else {
            expectedTotal -= 3;
        }
    }
    void Hibarajz(int) override {}
    void Rajztorles() override {}
    void focusLetterBox() override {}
    void FileMegletVizsgalat() override {}

    std::map<Control, QString> texts{{Control::txtMufajValaszto, QStringLiteral("Minden")}};
    long long rounds = 0;
    long long won = 0;
    long long expectedTotal = 0;
};

// Plays many rounds with the real draw: random letters, now and then a whole solution, right or
// wrong. The total must always be the sum of what the rounds were worth.
TEST(LongPlay, TotalScoreIsTheSumOfTheRounds) {
    constexpr long long roundsToPlay = 100'000;
    TallyingView view;
    ClockRandom random;
    Game game(view, random);
    game.load();

    std::mt19937 player(12345);
    const QString alphabet = QStringLiteral("AÁBCDEÉFGHIÍJKLMNOÓÖŐPQRSTUÚÜŰVWXYZ0123456789 -");
    std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
    std::uniform_int_distribution<int> move(0, 19);
    while (view.rounds < roundsToPlay) {
        const int choice = move(player);
        if (choice == 0) {
            view.setText(Control::txtMegfejtes, game.state().Rejtveny.toLower());
            game.guessSolution();
        } else if (choice == 1) {
            view.setText(Control::txtMegfejtes, QStringLiteral("rossz"));
            game.guessSolution();
        } else {
            view.setText(Control::txtEgyBetu, alphabet.at(pick(player)));
            game.guessLetter();
        }
        ASSERT_LE(game.state().HibaSzamlalo, 7);
        ASSERT_FALSE(game.state().Rejtveny.isEmpty());
    }
    EXPECT_EQ(game.state().OsszPont.value_or(0), view.expectedTotal);
    EXPECT_EQ(view.text(Control::txtOsszesPontszam), QString::number(view.expectedTotal));
    // Both ends of a round were reached many times.
    EXPECT_GT(view.won, roundsToPlay / 10);
    EXPECT_LT(view.won, roundsToPlay - roundsToPlay / 10);
}

}  // namespace
}  // namespace vurmalo::test
