#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/Categories.h"
#include "catalogue/RandomSource.h"

namespace vurmalo {

// The draw number of one attempt: the integer part of span × r + first.
[[nodiscard]] int drawNumber(const Category& category, double r);

// Draws an entry of the category: every attempt reseeds the source and takes one number from it,
// until the number has an entry.
[[nodiscard]] CatalogueEntry drawEntry(const Category& category, RandomSource& random);

}  // namespace vurmalo
