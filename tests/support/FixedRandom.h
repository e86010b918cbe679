#pragma once

#include "catalogue/RandomSource.h"

namespace vurmalo::test {

// A random source that always hands out 0, so every draw gives the first puzzle of its category:
// number 1, "MÚMIA", for "Minden", and number 1401, "BILLENTYŰZET", for "Hardware". For window
// tests that play many rounds and need no script; it cannot run out.
class FixedRandom final : public RandomSource {
public:
    void reseed() override {}
    [[nodiscard]] double next() override { return 0.0; }
};

}  // namespace vurmalo::test
