/*
 * Splits the flat table of gallows primitives into its eight drawing stages, with a compile-time
 * check that the stage counts cover the whole table.
 */
#include "windows/Gallows.h"

#include <numeric>
#include <stdexcept>

namespace vurmalo {
namespace {

static_assert(std::accumulate(gallowsStageSizes.begin(), gallowsStageSizes.end(), 0) ==
              static_cast<int>(gallowsPrimitives.size()));

}  // namespace

std::span<const GallowsPrimitive> gallowsStage(int stage) {
    if (stage < 1 || stage > gallowsStageCount) {
        throw std::out_of_range("a gallows stage is numbered 1 to 8");
    }
    // The stage's primitives start after all earlier stages' primitives: stage 4 starts at 2+1+1 =
    // 4 and takes 4, which gives the head, the eyes and the mouth.
    const auto first = std::accumulate(gallowsStageSizes.begin(),
                                       gallowsStageSizes.begin() + (stage - 1), std::size_t{0});
    const auto size =
        static_cast<std::size_t>(gallowsStageSizes[static_cast<std::size_t>(stage - 1)]);
    return std::span<const GallowsPrimitive>(gallowsPrimitives).subspan(first, size);
}

}  // namespace vurmalo
