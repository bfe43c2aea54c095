// Progress since an element was first drawn and since it last changed state.

#include "ui/motion/transition.h"

#include <algorithm>

#include "vorn/window/keyed_state.h"

namespace ui::motion::transition {

namespace {

// When an element was first drawn.
struct EnteredAt {
    // Set in the first frame and handed back unchanged in later ones.
    vorn::Instant start;
};

}  // namespace

float Change::progress(Timing const& timing, vorn::Instant now) const
{
    float const goal = target ? 1.0f : 0.0f;
    return from + (goal - from) * timing.eased(now - start);
}

vorn::Duration since_drawn(vorn::ElementId id, vorn::Window& window, vorn::App& app)
{
    vorn::Instant const now = app.background_executor().now();
    // With the id on the stack, the global id also covers the enclosing ids, so equal ids under
    // different parents keep separate instants. The pop below restores the stack for whatever is
    // drawn next.
    window.element_id_stack.push(std::move(id));
    vorn::GlobalElementId const global =
        vorn::GlobalElementId::with_hash(window.element_id_stack.ids(), window.element_id_stack.top_hash());
    vorn::Instant const start = window.with_element_state<EnteredAt>(global, [&](std::optional<EnteredAt> kept, vorn::Window&) {
        EnteredAt const at = kept.value_or(EnteredAt{now});
        return std::pair(at.start, at);
    });
    window.element_id_stack.pop();
    return std::max(now - start, vorn::Duration::zero());
}

float entered(vorn::ElementId id, vorn::Window& window, vorn::App& app)
{
    if (app.reduced_motion) {
        return 1.0f;
    }
    vorn::Duration const elapsed = since_drawn(std::move(id), window, app);
    // Strictly less: at exactly 120 ms the value is already 1 and no further frame is needed.
    if (elapsed < entrance.duration) {
        window.request_animation_frame();
    }
    return entrance.eased(elapsed);
}

float toggled(vorn::ElementId id, bool on, Timing const& timing, vorn::Window& window, vorn::App& app)
{
    if (app.reduced_motion) {
        return on ? 1.0f : 0.0f;
    }
    vorn::Instant const now = app.background_executor().now();
    // On first drawing `from` equals the goal, so the value stands still at 0 or 1 until the first
    // flip.
    vorn::Entity<Change> const state = window.use_keyed_state<Change>(
        std::move(id), app, [&](vorn::Window&, vorn::Context<Change>&) { return Change{now, on ? 1.0f : 0.0f, on}; });
    Change change = app.read_entity(state);
    if (change.target != on) {
        // The old run's value is worked out before it is overwritten: switched off at 0.6, the new
        // run goes from 0.6 to 0. The local copy changes too, so this frame already uses the new
        // run.
        change = Change{now, change.progress(timing, now), on};
        app.update_entity(state, [&](Change& kept, vorn::Context<Change>&) { kept = change; });
    }
    if (std::max(now - change.start, vorn::Duration::zero()) < timing.duration) {
        window.request_animation_frame();
    }
    return change.progress(timing, now);
}

}  // namespace ui::motion::transition
