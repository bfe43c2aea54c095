#pragma once

// The figure's eight poses, indexed by its look: the shapes the painter unites into each pose's
// distance field, how softly they merge, the pose's colours and the centre the rig blends.

#include <array>
#include <cstdint>
#include <span>
#include <variant>

#include "presence/geometry.h"

namespace presence::cursor {

// A segment from a to b grown by a radius.
struct Capsule {
    double radius = 0;
    Point a;
    Point b;
};

// A closed outline (from the last point back to the first) with its corners rounded by
// `rounding`.
struct Polygon {
    double rounding = 0;
    std::span<Point const> points;
};

// The spinner's stroke around `centre`: its ends and length come from the frame, and it tapers
// from the head's half-width to the tail's.
struct Arc {
    double radius = 0;
    double head_half_width = 0;
    double tail_half_width = 0;
    Point centre;
};

using Shape = std::variant<Capsule, Polygon, Arc>;

struct Pose {
    std::span<Shape const> shapes;
    // The smooth union's radius; 0 unites with the plain minimum.
    double blend = 0;
    // 0xRRGGBB gradient stops (first, middle, last): the dark appearance's three, then the
    // light's.
    std::array<std::uint32_t, 6> palette{};
    Point centre;
};

extern std::array<Pose, 8> const POSES;

}  // namespace presence::cursor
