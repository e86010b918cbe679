#include "PlainTextView.h"

#include "catalogue/RandomSource.h"
#include "game/Game.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <string_view>

namespace vurmalo {
namespace {

// One whole round of "Minden": a dozen letter guesses, then the solution if the round is still
// open; its end draws and displays the next puzzle.
void BM_Round(benchmark::State& state) {
    bench::PlainTextView view;
    ClockRandom random;
    Game game(view, random);
    game.load();
    static constexpr char16_t letters[] = u"EATLNSKORIMZ";
    for ([[maybe_unused]] auto _ : state) {
        const long long roundsBefore = view.messageCount();
        for (const char16_t letter : std::u16string_view(letters)) {
            view.setText(Control::txtEgyBetu, QString(QChar(letter)));
            game.guessLetter();
            if (view.messageCount() != roundsBefore) {
                break;
            }
        }
        if (view.messageCount() == roundsBefore) {
            view.setText(Control::txtMegfejtes, game.state().Rejtveny);
            game.guessSolution();
        }
    }
}

BENCHMARK(BM_Round)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vurmalo
