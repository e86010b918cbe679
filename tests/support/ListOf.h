#pragma once

#include "toplist/TopList.h"

#include <QString>

#include <array>
#include <cstddef>

namespace vurmalo {

// A top list written as its five names and its five scores, in place order.
[[nodiscard]] inline TopList listOf(const std::array<const char*, 5>& names,
                                    const std::array<const char*, 5>& scores) {
    TopList list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i] = {QString::fromUtf8(names[i]), QString::fromUtf8(scores[i])};
    }
    return list;
}

}  // namespace vurmalo
