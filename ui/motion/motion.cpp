// Eased arrivals and departures: fades, slides and scales over a timing.

#include "ui/motion/motion.h"

#include <algorithm>

#include "ui/motion/moved.h"
#include "vorn/elements/animation.h"

namespace ui::motion {

// Moves an element between two poses and supplies the arithmetic for runs. `animate_any` wraps the
// element in a `Moved`, and the framework's animation calls back with the eased value from which
// the frame's pose is mixed. `Timing::progress` serves code that works a value out from the clock
// instead.
vorn::Point<float> origin_fractions(Origin origin)
{
    switch (origin) {
    case Origin::TopLeft:
        return {0.0f, 0.0f};
    case Origin::TopRight:
        return {1.0f, 0.0f};
    case Origin::BottomLeft:
        return {0.0f, 1.0f};
    case Origin::BottomRight:
        return {1.0f, 1.0f};
    case Origin::Top:
        return {0.5f, 0.0f};
    case Origin::Bottom:
        return {0.5f, 1.0f};
    case Origin::Left:
        return {0.0f, 0.5f};
    case Origin::Right:
        return {1.0f, 0.5f};
    default:
        return {0.5f, 0.5f};
    }
}

float seconds(vorn::Duration duration)
{
    // Whole seconds and the rest are converted separately: 1.5 s becomes 1 plus 500,000,000 / 1e9.
    auto const whole = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return static_cast<float>(whole.count()) + static_cast<float>((duration - whole).count()) / 1e9f;
}

float Timing::progress(vorn::Duration elapsed) const
{
    // Tested before the elapsed time, so a zero duration gives 1 even when nothing has elapsed,
    // and the division below has no zero divisor.
    if (duration <= vorn::Duration::zero()) {
        return 1.0f;
    }
    if (elapsed <= vorn::Duration::zero()) {
        return 0.0f;
    }
    return std::min(seconds(elapsed) / seconds(duration), 1.0f);
}

vorn::AnyElement animate_any(vorn::ElementId id, vorn::AnyElement element, Motion const& motion, Timing const& timing,
                             bool skip)
{
    if (skip) {
        return vorn::into_any_element(Moved(std::move(element), motion.to));
    }
    vorn::Animation animation =
        vorn::Animation::make(timing.duration).with_easing([easing = timing.easing](float p) { return easing.ease(p); });
    return vorn::into_any_element(vorn::with_animation(
        Moved(std::move(element), motion.from), std::move(id), std::move(animation),
        [from = motion.from, to = motion.to](Moved moved, float d) {
            // Opacity, scale and offset are mixed linearly, as the easing is already in `d`: an
            // offset from 8 to 0 stands at 2 when `d` is 0.75.
            moved.pose = Pose{from.opacity + (to.opacity - from.opacity) * d, from.scale + (to.scale - from.scale) * d,
                              from.offset + d * (to.offset - from.offset), from.origin};
            return moved;
        }));
}

}  // namespace ui::motion
