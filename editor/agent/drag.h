#pragma once

#include <optional>
#include <span>
#include <vector>

#include "document/position.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"

// A demonstration of selecting a passage: a simulated drag sweeps the selection out along the
// lines of the text, as a hand would.
namespace editor::agent::drag {

// A document position and which of its on-screen points is meant: at a soft line break the
// upstream point ends the upper line and the downstream one starts the lower line.
struct Waypoint {
    document::Position position = 0;
    bool downstream = false;
    friend bool operator==(Waypoint, Waypoint) = default;
};

// One continuous movement. Window points are looked up again at every step, so the drag follows
// the text when the page scrolls or reflows.
struct Stroke {
    std::vector<Waypoint> waypoints;
    // Path length in pixels from the first waypoint to each, as planned.
    std::vector<float> lengths;
    vorn::Duration duration{};

    // The stroke through the waypoints; none with fewer than two or no length. A quick stroke is
    // the return to the start of the next line.
    static std::optional<Stroke> through(std::span<std::pair<Waypoint, vorn::Point<vorn::Pixels>> const> points,
                                         bool quick);
};

struct TextDrag {
    std::vector<Stroke> strokes;
    document::Position anchor = 0;
    document::Position target = 0;
    // What the drag itself last made the selection: any other selection means the writer took
    // over.
    document::Position selection_anchor = 0;
    document::Position selection_head = 0;
    vorn::Point<vorn::Pixels> pointer;
};

struct Dragged {
    vorn::Point<vorn::Pixels> pointer;
    bool done = false;
};

// The selection is no longer the one the drag set.
struct DragLost {};

}  // namespace editor::agent::drag
