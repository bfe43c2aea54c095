// How far a sliding part has grown in or shrunk out.

#include "ui/motion/slide.h"

namespace ui::motion {

bool Slide::finished(vorn::Instant now) const
{
    return !started || (now >= *started && now - *started >= (showing ? in : out).time);
}

float Slide::progress(vorn::Instant now) const
{
    float const target = showing ? 1.0f : 0.0f;
    if (finished(now)) {
        return target;
    }
    Way const& way = showing ? in : out;
    // A clock that reads earlier than the start counts as the start.
    auto const elapsed = now < *started ? std::chrono::nanoseconds(0) : now - *started;
    float const t = std::chrono::duration<float>(elapsed) / std::chrono::duration<float>(way.time);
    return from + way.easing.ease(t) * (target - from);
}

}  // namespace ui::motion
