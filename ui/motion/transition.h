#pragma once

// Progress values for a component to apply itself (to an opacity, a height, a colour): how far an
// element has come since it was first drawn, and how far toward its current on or off state. Both
// are read while rendering, keep their state under the element's id for as long as it is drawn
// every frame, and ask for the next frame only while a run lasts.

#include "ui/motion/motion.h"
#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace ui::motion::transition {

// The run of one toggled element.
struct Change {
    vorn::Instant start;
    // The value at `start`.
    float from = 0.0f;
    // The state the run heads for: 1 when on, 0 when off.
    bool target = false;

    // The value at `now`: from `from` toward the target along the timing's curve. An instant
    // before `start` counts as no time passed; at the end of the run it is exactly the target.
    float progress(Timing const& timing, vorn::Instant now) const;
};

// The curve and length of an element's entrance.
inline constexpr Timing entrance{{0.16f, 1.0f, 0.3f, 1.0f}, std::chrono::milliseconds(120)};

// How long ago the element was first drawn under `id` (zero in the frame it first is); the
// instant is kept for as long as the id is drawn every frame.
vorn::Duration since_drawn(vorn::ElementId id, vorn::Window& window, vorn::App& app);

// How far the element has come, 0 to 1, since it was first drawn under `id`: 1 from 120 ms on,
// and 1 at once with reduced motion.
float entered(vorn::ElementId id, vorn::Window& window, vorn::App& app);

// The element's value, 0 to 1, on its way to `on`. An element drawn for the first time stands at
// its state; a flip starts a run from the value reached. With reduced motion, exactly 0 or 1.
float toggled(vorn::ElementId id, bool on, Timing const& timing, vorn::Window& window, vorn::App& app);

}  // namespace ui::motion::transition
