#pragma once

#include "toplist/TopList.h"

#include <QString>

namespace vurmalo {

// A list longer than any the writers write, so that a file written in place without being cut
// to its new length would show the old tail.
[[nodiscard]] inline TopList longList() {
    TopList list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i] = {QStringLiteral("Egy igen hossz\u00fa n\u00e9v, %1. hely").arg(i + 1),
                   QString::number(1000 - static_cast<int>(i))};
    }
    return list;
}

}  // namespace vurmalo
