/*
 * Reseeding mixes the nanosecond clock with a counter that grows on each reseed; next() then
 * advances the state once per call and scrambles it.
 */
#include "catalogue/RandomSource.h"

#include <chrono>

namespace vurmalo {

void ClockRandom::reseed() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
    const auto nanoseconds = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    ++reseeds_;
    state_ = nanoseconds ^ (reseeds_ * 0x9E3779B97F4A7C15ULL);
}

double ClockRandom::next() {
    // SplitMix64; the top 53 bits make a double in [0, 1).
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // z >> 11 stays below 2^53, so the product is at most 1 − 2^-53 and never reaches 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

}  // namespace vurmalo
