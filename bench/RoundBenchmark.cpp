#include "catalogue/RandomSource.h"
#include "game/Game.h"
#include "game/GameView.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <array>
#include <string_view>

namespace vurmalo {
namespace {

// A window that only keeps the texts of its controls and counts the end-of-round messages.
class TextOnlyView final : public GameView {
public:
    TextOnlyView() { texts_[index(Control::txtMufajValaszto)] = QStringLiteral("Minden"); }

    [[nodiscard]] QString text(Control control) const override { return texts_[index(control)]; }
    void setText(Control control, const QString& text) override { texts_[index(control)] = text; }
    void showMessage(const QString&, MessageStyle) override { ++roundsEnded; }
    void Hibarajz(int) override {}
    void Rajztorles() override {}
    void focusLetterBox() override {}
    void FileMegletVizsgalat() override {}

    long long roundsEnded = 0;

private:
    [[nodiscard]] static std::size_t index(Control control) {
        return static_cast<std::size_t>(control);
    }

    std::array<QString, 8> texts_;
};

// One whole round of "Minden": a dozen letter guesses, then the solution if the round is still
// open; its end draws and displays the next puzzle.
void BM_Round(benchmark::State& state) {
    TextOnlyView view;
    ClockRandom random;
    Game game(view, random);
    game.load();
    static constexpr char16_t letters[] = u"EATLNSKORIMZ";
    for ([[maybe_unused]] auto _ : state) {
        const long long roundsBefore = view.roundsEnded;
        for (const char16_t letter : std::u16string_view(letters)) {
            view.setText(Control::txtEgyBetu, QString(QChar(letter)));
            game.guessLetter();
            if (view.roundsEnded != roundsBefore) {
                break;
            }
        }
        if (view.roundsEnded == roundsBefore) {
            view.setText(Control::txtMegfejtes, game.state().Rejtveny);
            game.guessSolution();
        }
    }
}

BENCHMARK(BM_Round)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vurmalo
