// The animated element's phases, each advancing its animation first.

#include "vorn/app/app.h"
#include "vorn/elements/animation.h"
#include "vorn/window/window.h"

namespace vorn {

namespace detail {

float advance_animation(GlobalElementId const& id, Animation const& animation, Window& window, App& app)
{
    Instant const now = app.background_executor().now();
    AnimationProgress const at = window.with_element_state<AnimationState>(
        id, [&](std::optional<AnimationState> state, Window&) {
            AnimationState current = state.value_or(AnimationState{now});
            return std::pair{animation_progress(animation, now - current.start), current};
        });
    // With reduced motion nothing moves: a one-shot stands at its end, a repeating one at its
    // start, and no frame is asked for.
    if (app.reduced_motion && !animation.ignores_reduced_motion) {
        return (*animation.easing)(animation.repeats ? 0.0f : 1.0f);
    }
    float const eased = (*animation.easing)(at.progress);
    if (!at.finished) {
        window.request_animation_frame();
    }
    return eased;
}

LayoutId request_produced_layout(AnyElement& produced, Window& window, App& app)
{
    return produced.request_layout(window, app);
}

void prepaint_produced(AnyElement& produced, Window& window, App& app) { produced.prepaint(window, app); }

void paint_produced(AnyElement& produced, Window& window, App& app) { produced.paint(window, app); }

}  // namespace detail

}  // namespace vorn
