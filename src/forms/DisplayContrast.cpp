#include "forms/DisplayContrast.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>

#include <cmath>

namespace vurmalo {
namespace {

// The relative luminance of an sRGB colour, as WCAG defines it.
[[nodiscard]] double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

[[nodiscard]] QColor mix(const QColor& from, const QColor& to, int step, int steps) {
    const auto channel = [&](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(step) / steps));
    };
    return {channel(from.red(), to.red()), channel(from.green(), to.green()),
            channel(from.blue(), to.blue())};
}

}  // namespace

double DisplayContrast::contrast(const QColor& first, const QColor& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor DisplayContrast::readableOn(const QColor& background, const QColor& text) {
    const QColor opaque = text.toRgb();
    if (contrast(opaque, background) >= minimumContrast) {
        return opaque;
    }
    // Black or white stands out from any colour by at least the square root of 21, about 4.58,
    // so the walk always ends.
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor& extreme =
        contrast(black, background) >= contrast(white, background) ? black : white;
    constexpr int steps = 255;
    for (int step = 1; step < steps; ++step) {
        const QColor candidate = mix(opaque, extreme, step, steps);
        if (contrast(candidate, background) >= minimumContrast) {
            return candidate;
        }
    }
    return extreme;
}

void DisplayContrast::keepReadable(QLineEdit& box) {
    auto* watcher = new DisplayContrast(box);
    box.installEventFilter(watcher);
    watcher->update();
}

DisplayContrast::DisplayContrast(QLineEdit& box) : QObject(&box), box_(box) {}

bool DisplayContrast::eventFilter(QObject* watched, QEvent* event) {
    // A new palette of the application or of the window reaches the box as a change of its own
    // palette, which arrives once the box has taken it up.
    if (watched == &box_ && !updating_ && event->type() == QEvent::PaletteChange) {
        update();
    }
    return false;
}

void DisplayContrast::update() {
    const QScopedValueRollback guard(updating_, true);
    // Back to the palette the window and the application give the box, then only the disabled
    // text colour of its own, so that every other colour still follows them.
    box_.setPalette(QPalette());
    const QPalette given = box_.palette();
    const QColor text = given.color(QPalette::Disabled, QPalette::Text);
    const QColor readable = readableOn(given.color(QPalette::Disabled, QPalette::Base), text);
    if (readable != text) {
        QPalette own;
        own.setColor(QPalette::Disabled, QPalette::Text, readable);
        box_.setPalette(own);
    }
}

}  // namespace vurmalo
