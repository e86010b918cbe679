#pragma once

#include <array>
#include <span>

namespace vurmalo {

// One primitive of the gallows drawing, in twips inside the picture's frame: a line from
// (x1, y1) to (x2, y2), or an unfilled circle with centre (x1, y1) and radius r.
struct GallowsPrimitive {
    enum class Kind { Line, Circle };
    Kind kind;
    int x1;
    int y1;
    int x2;  // lines only
    int y2;  // lines only
    int r;   // circles only

    [[nodiscard]] static constexpr GallowsPrimitive line(int x1, int y1, int x2, int y2) {
        return {Kind::Line, x1, y1, x2, y2, 0};
    }
    [[nodiscard]] static constexpr GallowsPrimitive circle(int x, int y, int r) {
        return {Kind::Circle, x, y, 0, 0, r};
    }
};

inline constexpr int gallowsStageCount = 8;

// How many primitives each stage draws, stage 1 first.
inline constexpr std::array<int, gallowsStageCount> gallowsStageSizes{2, 1, 1, 4, 1, 1, 12, 4};

// Every primitive of the drawing, stage by stage, in the order they are drawn.
inline constexpr std::array<GallowsPrimitive, 26> gallowsPrimitives{{
    // Stage 1: the ground line and the upright post.
    GallowsPrimitive::line(200, 2700, 3100, 2700),
    GallowsPrimitive::line(600, 300, 600, 2700),
    // Stage 2: the cross-beam.
    GallowsPrimitive::line(600, 300, 1800, 300),
    // Stage 3: the rope.
    GallowsPrimitive::line(1800, 300, 1800, 700),
    // Stage 4: the head, the two eyes and the mouth.
    GallowsPrimitive::circle(1800, 900, 200),
    GallowsPrimitive::circle(1730, 850, 50),
    GallowsPrimitive::circle(1870, 850, 50),
    GallowsPrimitive::line(1730, 1000, 1870, 1000),
    // Stage 5: the neck.
    GallowsPrimitive::line(1800, 1100, 1800, 1200),
    // Stage 6: the body.
    GallowsPrimitive::circle(1800, 1550, 350),
    // Stage 7: the raised left arm and its five fingers, then the right arm and its fingers.
    GallowsPrimitive::line(1300, 1000, 1600, 1300),
    GallowsPrimitive::line(1300, 1000, 1250, 1100),
    GallowsPrimitive::line(1300, 1000, 1200, 1000),
    GallowsPrimitive::line(1300, 1000, 1200, 900),
    GallowsPrimitive::line(1300, 1000, 1300, 900),
    GallowsPrimitive::line(1300, 1000, 1400, 950),
    GallowsPrimitive::line(2300, 1000, 2000, 1300),
    GallowsPrimitive::line(2300, 1000, 2200, 1000),
    GallowsPrimitive::line(2300, 1000, 2200, 900),
    GallowsPrimitive::line(2300, 1000, 2300, 900),
    GallowsPrimitive::line(2300, 1000, 2400, 950),
    GallowsPrimitive::line(2300, 1000, 2350, 1100),
    // Stage 8: the legs and the feet.
    GallowsPrimitive::line(1700, 1900, 1500, 2400),
    GallowsPrimitive::line(1500, 2400, 1300, 2400),
    GallowsPrimitive::line(1900, 1900, 2100, 2400),
    GallowsPrimitive::line(2100, 2400, 2300, 2400),
}};

// The primitives of stage 1 to 8.
[[nodiscard]] std::span<const GallowsPrimitive> gallowsStage(int stage);

}  // namespace vurmalo
