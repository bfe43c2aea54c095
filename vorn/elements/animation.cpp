// Animations' easing curves and progress over time.

#include "vorn/elements/animation.h"

#include <cmath>


namespace vorn {

namespace easing {

float linear(float t) { return t; }

float ease_in_out(float t)
{
    if (t < 0.5f) {
        return t * (t + t);
    }
    float const u = 2.0f - (t + t);
    return 1.0f + -0.5f * (u * u);
}

std::function<float(float)> ease_out_quint()
{
    return [](float t) {
        float const u = 1.0f - t;
        return 1.0f - u * ((u * u) * (u * u));
    };
}

}  // namespace easing

Animation Animation::make(Duration duration)
{
    static EasingFn const linear = std::make_shared<std::function<float(float)> const>(easing::linear);
    return Animation{duration, false, linear};
}

Animation Animation::repeat() &&
{
    repeats = true;
    return std::move(*this);
}

Animation Animation::with_easing(std::function<float(float)> fn) &&
{
    easing = std::make_shared<std::function<float(float)> const>(std::move(fn));
    return std::move(*this);
}

namespace {

float seconds(Duration d)
{
    auto const whole = std::chrono::duration_cast<std::chrono::seconds>(d);
    auto const nanos = (d - whole).count();
    return static_cast<float>(nanos) / 1e9f + static_cast<float>(whole.count());
}

}  // namespace

AnimationProgress animation_progress(Animation const& animation, Duration elapsed)
{
    // A zero-length animation has nothing to play: it is at its end on its first frame, instead
    // of dividing zero by zero (and, repeating, instead of asking for frames forever).
    if (animation.duration <= Duration::zero()) {
        return {1.0f, true};
    }
    float progress = seconds(std::max(elapsed, Duration::zero())) / seconds(animation.duration);
    if (progress > 1.0f) {
        if (!animation.repeats) {
            return {1.0f, true};
        }
        progress -= std::trunc(progress);
    }
    return {progress, false};
}
}  // namespace vorn
