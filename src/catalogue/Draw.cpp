#include "catalogue/Draw.h"

#include <cmath>

namespace vurmalo {

int drawNumber(const Category& category, double r) {
    return static_cast<int>(std::floor(category.span * r + category.first));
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
