#include "catalogue/Categories.h"
#include "catalogue/Draw.h"
#include "catalogue/RandomSource.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace vurmalo {
namespace {

// One draw of a category with the clock-seeded generator, empty numbers and reseeds included.
// "Hardware" is the slowest category: only 20 of its 200 numbers have an entry.
void BM_Draw(benchmark::State& state, const char16_t* categoryName) {
    const Category* category = findCategory(categoryName);
    if (category == nullptr) {
        throw std::invalid_argument("no such category");
    }
    ClockRandom random;
    for ([[maybe_unused]] auto _ : state) {
        CatalogueEntry entry = drawEntry(*category, random);
        benchmark::DoNotOptimize(entry);
    }
}

BENCHMARK_CAPTURE(BM_Draw, Hardware, u"Hardware")->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Draw, Minden, u"Minden")->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vurmalo
