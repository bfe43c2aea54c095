// How far the side panel has grown in or shrunk out.

#include "workspace/side_panel/motion.h"

namespace workspace::side_panel::motion {

namespace {

std::chrono::nanoseconds duration_of(bool showing) { return showing ? enter_time : leave_time; }

}  // namespace

bool Motion::finished(vorn::Instant now) const
{
    return !started || (now >= *started && now - *started >= duration_of(showing));
}

float Motion::progress(vorn::Instant now) const
{
    float const target = showing ? 1.0f : 0.0f;
    if (finished(now)) {
        return target;
    }
    // A clock that reads earlier than the start counts as the start.
    auto const elapsed = now < *started ? std::chrono::nanoseconds(0) : now - *started;
    float const t = std::chrono::duration<float>(elapsed) / std::chrono::duration<float>(duration_of(showing));
    float const eased = (showing ? enter_easing : leave_easing).ease(t);
    return from + eased * (target - from);
}

}  // namespace workspace::side_panel::motion
