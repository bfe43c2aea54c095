#pragma once

// The gallery's own switches and buttons, until the kit's controls arrive. A switch records where
// it was last drawn, so that a test can press it as the writer would.

#include <functional>
#include <memory>

#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace gallery {

// A labelled on-off switch.
struct Toggle {
    vorn::ElementId id;
    util::SharedString label;
    bool on = false;
    std::function<void(vorn::App&)> flip;
    // Where it was drawn last, in window coordinates.
    std::shared_ptr<vorn::Bounds<vorn::Pixels>> drawn_at;

    vorn::Div render(vorn::Window& window, vorn::App& app) &&;
};

// A small text button.
vorn::Div button(vorn::ElementId id, util::SharedString label, std::function<void(vorn::App&)> press, vorn::App& app);

}  // namespace gallery
