// The container whose height glides to its content's.

#include "ui/motion/height.h"

#include "vorn/window/keyed_state.h"

namespace ui::motion::height {

// Keeps one height run per element id and draws the container at the height that run has reached.
// `render` first reads the height to show, then registers a listener that passes the content's
// prepainted height to `measure`. A change in mid-run starts again from the height on screen, so
// nothing jumps: on the way from 100 to 200, a new height of 300 arriving at eased 0.5 starts from
// 150.
std::optional<float> Growth::shown(Timing const& timing, vorn::Instant now, bool reduced_motion) const
{
    if (!target || reduced_motion || !since) {
        return target;
    }
    return from + (*target - from) * timing.eased(now - *since);
}

bool Growth::measure(float height, Timing const& timing, vorn::Instant now, bool reduced_motion)
{
    if (target && *target == height) {
        return false;
    }
    // `from` has to be taken before `since` and `target` change, because `shown` reads all three.
    // The first measurement leaves `since` empty, so the content appears at its height without a
    // run.
    if (target) {
        from = *shown(timing, now, reduced_motion);
        since = now;
    }
    target = height;
    return true;
}

vorn::Div EasedHeight::render(vorn::Window& window, vorn::App& app) &&
{
    vorn::Entity<Growth> growth =
        window.use_keyed_state<Growth>(id_, app, [](vorn::Window&, vorn::Context<Growth>&) { return Growth{}; });
    vorn::Instant const now = app.background_executor().now();
    Growth const& kept = app.read_entity(growth);
    std::optional<float> const shown = kept.shown(timing_, now, app.reduced_motion);
    if (shown && *shown != *kept.target) {
        window.request_animation_frame();
    }

    vorn::Div content = vorn::div().child(std::move(child_));
    vorn::Div container = std::move(container_).relative().on_children_prepainted(
        [growth, timing = timing_](std::span<vorn::Bounds<vorn::Pixels> const> children, vorn::Window& window,
                                   vorn::App& app) {
            if (children.empty()) {
                return;
            }
            float const height = children.front().size.height.value;
            vorn::Instant const now = app.background_executor().now();
            bool const changed = app.update_entity(growth, [&](Growth& g, vorn::Context<Growth>&) {
                return g.measure(height, timing, now, app.reduced_motion);
            });
            // The measurement of this frame shows in the next, which must be drawn.
            if (changed) {
                window.request_animation_frame();
            }
        });
    if (!shown) {
        // The first frame: the content in flow gives the container its natural height.
        return std::move(container).child(std::move(content));
    }
    // Out of flow, the content cannot stretch the container and keeps its full height to be
    // measured. Pinning left and right holds it to the container's width.
    content = std::move(content).absolute().left(vorn::px(0)).right(vorn::px(0));
    content = anchor_bottom_ ? std::move(content).bottom(vorn::px(0)) : std::move(content).top(vorn::px(0));
    return std::move(container).h(vorn::px(*shown)).overflow_hidden().child(std::move(content));
}

}  // namespace ui::motion::height
