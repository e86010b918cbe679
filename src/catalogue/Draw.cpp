#include "catalogue/Draw.h"

#include <cmath>

namespace vurmalo {

int drawNumber(const Category& category, double r) {
    // The integer part of span × r + first. The whole number first is added after the floor:
    // added before it, rounding turns span × r + first for the largest r below 1 into the first
    // number of the next range (1001 for "Tárgy"), while span × r alone never rounds up to span.
    return category.first + static_cast<int>(std::floor(category.span * r));
}

CatalogueEntry drawEntry(const Category& category, RandomSource& random) {
    for (;;) {
        random.reseed();
        if (const auto entry = catalogueEntry(drawNumber(category, random.next()))) {
            return *entry;
        }
    }
}

}  // namespace vurmalo
