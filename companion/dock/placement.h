#pragma once

// Where the dock stands: at the bottom right of the main window's content, left of the panel
// beside the page while a page shows, higher on the card canvas.

#include <optional>

#include "ui/motion/slide.h"
#include "vorn/base/runtime.h"

namespace workspace::vael::dock {

// The side panel beside the page: the width it grows to and its slide, from which each frame's
// width is worked out, so that the workspace need hand them over only when they change.
struct Panel {
    float width = 0.0f;
    ui::motion::Slide slide;
    friend bool operator==(Panel const&, Panel const&) = default;
};

// What the dock's place in the main window depends on, as the workspace last handed it over.
struct Surroundings {
    bool page = false;
    // Minimal mode with a writing view open: the page goes edge to edge, no gap.
    bool minimal_page = false;
    // Present while the panel beside the page shows something.
    std::optional<Panel> panel;
    bool canvas = false;
    // The writing record is shown: the figure does not go afloat over it.
    bool writing_record = false;
    friend bool operator==(Surroundings const&, Surroundings const&) = default;
};

// What stands right of the page in one frame.
struct Beside {
    bool page = false;
    bool minimal_page = false;
    // The side panel's width as it is drawn now (0 while it shows nothing).
    float panel_width = 0.0f;
};

Beside beside_at(Surroundings const& around, vorn::Instant now);

float right_offset(float rem, Beside const& beside);
// The right edge of the page in a window `viewport_width` wide while the side panel stands beside
// it, which the caption keeps left of; none while the panel shows nothing.
std::optional<float> page_right_edge(float viewport_width, Beside const& beside);
float bottom_offset(float rem, bool canvas);

// The dock's width: the launcher's (two buttons, padding, divider and gaps) grown towards 256 px
// by `grown`.
float width(float rem, float grown);

}  // namespace workspace::vael::dock
