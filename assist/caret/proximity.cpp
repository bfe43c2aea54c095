// Whether the pointer has rested near the caret.

#include "assist/caret/proximity.h"

#include <cmath>

namespace assist::caret::proximity {

void Pointer::moved(Point to, Point caret, bool dragging, vorn::Instant now)
{
    position = to;
    anchor = caret;
    if (dragging) {
        // Each dragging move pushes the end of the quiet time on, so it runs from the last of
        // them: a drag last seen at 1000 ms keeps the trigger away until 1260 ms.
        quiet_until = now + quiet_time;
        level = Away;
    } else if (pressed) {
        // A move without dragging while `pressed` is still set ends the press just as `release`
        // does. A release that was never reported here thus cannot keep the trigger away for good.
        pressed = false;
        quiet_until = now + quiet_time;
        level = Away;
    }
}

void Pointer::press(vorn::Instant now)
{
    pressed = true;
    quiet_until = now + quiet_time;
    level = Away;
}

void Pointer::release(vorn::Instant now)
{
    if (pressed) {
        pressed = false;
        quiet_until = now + quiet_time;
        level = Away;
    }
}

bool Pointer::clear(vorn::Instant now) const
{
    // The end of the quiet time is exclusive: at exactly `quiet_until` the pointer is clear again.
    return position && anchor && !pressed && !(quiet_until && now < *quiet_until);
}

std::optional<float> Pointer::distance() const
{
    if (!position || !anchor) {
        return std::nullopt;
    }
    return std::hypot(position->x - anchor->x, position->y - anchor->y);
}

Rest Pointer::follow(bool blocked, vorn::Instant now, bool rest_pending)
{
    if (blocked || !clear(now)) {
        level = Away;
        return Rest::Cancel;
    }
    // `clear` has just established that position and anchor are set, so the distance has a value.
    float const d = *distance();
    if (d <= rest_radius) {
        if (level == Shown) {
            return Rest::Keep;
        }
        level = Near;
        // The rest counts from the first move into the circle, not from the last.
        return rest_pending ? Rest::Keep : Rest::Start;
    }
    // Between the two radii, at 50 px for example, the level is `Near` but the rest timer is
    // cancelled.
    level = d <= near_radius ? Near : Away;
    return Rest::Cancel;
}

void Pointer::rested(bool blocked, vorn::Instant now)
{
    // Everything is tested again, since the pointer, the caret or the blocking state may have
    // changed while the timer ran.
    if (!blocked && clear(now) && *distance() <= rest_radius) {
        level = Shown;
    }
}

}  // namespace assist::caret::proximity
