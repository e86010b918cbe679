#pragma once

#include <QRect>
#include <QSize>

namespace vurmalo {

// Window geometry is laid out in twips; 15 twips make one device-independent pixel.
inline constexpr int twipsPerPixel = 15;

[[nodiscard]] constexpr int twips(int value) {
    return value / twipsPerPixel;
}

[[nodiscard]] constexpr QRect twipsRect(int left, int top, int width, int height) {
    return {twips(left), twips(top), twips(width), twips(height)};
}

[[nodiscard]] constexpr QSize twipsSize(int width, int height) {
    return {twips(width), twips(height)};
}

}  // namespace vurmalo
