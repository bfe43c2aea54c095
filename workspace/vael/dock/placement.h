#pragma once

// Where the dock stands: at the bottom right of the main window's content, left of the panel
// beside the page while a page shows, higher on the card canvas.

#include <optional>

namespace workspace::vael::dock {

struct Beside {
    bool page = false;
    // Minimal mode with a writing view open: the page goes edge to edge, no gap.
    bool minimal_page = false;
    // The side panel's width as it is drawn now (0 while it shows nothing).
    float panel_width = 0.0f;
};

float right_offset(float rem, Beside const& beside);
// The right edge of the page in a window `viewport_width` wide while the side panel stands beside
// it, which the caption keeps left of; none while the panel shows nothing.
std::optional<float> page_right_edge(float viewport_width, Beside const& beside);
float bottom_offset(float rem, bool canvas);

// The dock's width: the launcher's (two buttons, padding, divider and gaps) grown towards 256 px
// by `grown`.
float width(float rem, float grown);

}  // namespace workspace::vael::dock
