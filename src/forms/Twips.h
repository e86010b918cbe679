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

// The size of a window's client area, in twips.
struct TwipsSize {
    int width;
    int height;

    [[nodiscard]] constexpr QSize pixels() const { return twipsSize(width, height); }
};

// A control's rectangle in twips, relative to the top-left corner of the client area.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;

    [[nodiscard]] constexpr QRect pixels() const { return twipsRect(left, top, width, height); }
};

}  // namespace vurmalo
