#pragma once

#include <cstdint>

namespace vurmalo {

// A generator of uniform numbers in [0, 1) that the draw reseeds before every attempt.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    [[nodiscard]] virtual double next() = 0;
};

// Reseeds from a nanosecond clock mixed with a counter, so two attempts within one clock tick
// still get different seeds; SplitMix64 seeds in a few nanoseconds.
class ClockRandom final : public RandomSource {
public:
    void reseed() override;
    [[nodiscard]] double next() override;

private:
    std::uint64_t state_ = 0;
    std::uint64_t reseeds_ = 0;
};

}  // namespace vurmalo
