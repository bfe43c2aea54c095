#pragma once

// Things arrive and leave with a short eased motion: a fade, a small vertical slide and a scale
// about a chosen point, moving from one still pose to another over a timing. The frames are
// driven by the framework's animation element; the pose is applied by `Moved` while painting, so
// a moving element never reflows its neighbours.

#include <cstdint>

#include "theme/easing.h"
#include "vorn/base/runtime.h"
#include "vorn/element/into_element.h"
#include "vorn/geometry/geometry.h"

namespace ui::motion {

// The fixed point of the scaling. Callers write `Center` as 255; every value from 8 to 254 is
// read as `Center` too.
enum class Origin : std::uint8_t {
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
    Top = 4,
    Bottom = 5,
    Left = 6,
    Right = 7,
    Center = 255,
};

// The point an origin names, as fractions of the element's width and height from its top left.
vorn::Point<float> origin_fractions(Origin origin);

// One still state of a moved element.
struct Pose {
    // Multiplies the alpha of everything the element paints.
    float opacity = 1.0f;
    // About the origin point; 1 is the natural size.
    float scale = 1.0f;
    // Logical pixels, positive downward.
    float offset = 0.0f;
    Origin origin = Origin::Center;

    friend bool operator==(Pose const&, Pose const&) = default;
};

// The resting pose: what an arriving element moves to and a leaving one moves from.
inline constexpr Pose resting{};

// The poses a run moves between. While it runs only the origin of `from` counts; the origin of
// `to` is used only when the motion is skipped.
struct Motion {
    Pose from;
    Pose to;
};

// How a run proceeds: the curve and the length of one run.
struct Timing {
    theme::Easing easing;
    vorn::Duration duration{};

    // How far a run is after `elapsed`: elapsed over the duration in single-precision seconds,
    // 0 before the start and capped at 1. A zero duration is at its end at once.
    float progress(vorn::Duration elapsed) const;
    // The curve's value at that progress: exactly 1 once the duration has passed.
    float eased(vorn::Duration elapsed) const { return easing.ease(progress(elapsed)); }
};

// A duration in single-precision seconds, whole seconds plus nanoseconds.
float seconds(vorn::Duration duration);

// The element moving from `motion.from` to `motion.to` over `timing`, its run kept under `id` for
// as long as the id is drawn every frame. With `skip` (callers pass the application's reduced
// motion) it is drawn at `motion.to` at once and asks for no frames.
vorn::AnyElement animate_any(vorn::ElementId id, vorn::AnyElement element, Motion const& motion, Timing const& timing,
                             bool skip);

template <typename E>
    requires vorn::IntoElement<E>
vorn::AnyElement animate(vorn::ElementId id, E element, Motion const& motion, Timing const& timing, bool skip)
{
    return animate_any(std::move(id), vorn::into_any_element(std::move(element)), motion, timing, skip);
}

}  // namespace ui::motion
