// The scrolling box with faded edges where content lies beyond.

#include "ui/scroll_fade.h"

#include <fmt/format.h>

#include "vorn/window/keyed_state.h"

namespace ui::scroll_fade {

namespace {

// The band's height, in rems.
constexpr float band_rems = 1.5f;

// A band over one edge: absolute across the box, the surface's colour at `angle`'s first stop.
vorn::Div band(float opacity, float angle, vorn::Hsla color)
{
    return vorn::div()
        .absolute()
        .left(vorn::px(0))
        .right(vorn::px(0))
        .h(vorn::rems(band_rems))
        .opacity(opacity)
        .bg(vorn::linear_gradient(angle, vorn::linear_color_stop(color, 0.0f),
                                  vorn::linear_color_stop(color.opacity(0.0f), 1.0f)));
}

}  // namespace

void Band::want(bool wanted, vorn::Instant now)
{
    if (shown != wanted) {
        shown = wanted;
        since = now;
    }
}

float Band::opacity(vorn::Instant now, bool reduced_motion) const
{
    if (!since || reduced_motion) {
        return shown ? 1.0f : 0.0f;
    }
    float const eased = band_fade.eased(now - *since);
    return shown ? eased : 1.0f - eased;
}

bool Band::fading(vorn::Instant now, bool reduced_motion) const
{
    return since && !reduced_motion && band_fade.progress(now - *since) < 1.0f;
}

Wanted wanted(vorn::ScrollHandle const& handle)
{
    float const y = handle.offset().y.value;
    float const h = handle.max_offset().height.value;
    return {-y > 0.5f, -y < h - 0.5f};
}

vorn::Div ScrollFade::render(vorn::Window& window, vorn::App& app) &&
{
    Wanted const now_wanted = wanted(handle_);
    vorn::Instant const now = app.background_executor().now();
    bool created = false;
    vorn::Entity<Bands> state = window.use_keyed_state<Bands>(
        vorn::ElementId(util::SharedString(fmt::format("{}-bands", id_.view()))), app,
        [&](vorn::Window&, vorn::Context<Bands>&) {
            created = true;
            return Bands{};
        });
    Bands const bands = app.update_entity(state, [&](Bands& b, vorn::Context<Bands>&) {
        // Bands wanted from the start show at once, without a fade. The handle learns how far the
        // box can scroll only when the box is laid out, after this render, so a new box is placed
        // again in the frame after its first.
        if (!b.settled) {
            b.top = {std::nullopt, now_wanted.top};
            b.bottom = {std::nullopt, now_wanted.bottom};
            b.settled = !created;
        } else {
            b.top.want(now_wanted.top, now);
            b.bottom.want(now_wanted.bottom, now);
        }
        return b;
    });
    bool const reduced = app.reduced_motion;
    if (created || bands.top.fading(now, reduced) || bands.bottom.fading(now, reduced)) {
        window.request_animation_frame();
    }

    vorn::Div outer = vorn::div().relative().flex_none().child(vorn::div()
                                                                   .id(id_)
                                                                   .max_h(vorn::px(max_height_))
                                                                   .overflow_y_scroll()
                                                                   .track_scroll(handle_)
                                                                   .child(std::move(child_)));
    if (float const top = bands.top.opacity(now, reduced); top > 0.0f) {
        outer = std::move(outer).child(band(top, 180.0f, color_).top(vorn::px(0)));
    }
    if (float const bottom = bands.bottom.opacity(now, reduced); bottom > 0.0f) {
        outer = std::move(outer).child(band(bottom, 0.0f, color_).bottom(vorn::px(0)));
    }
    return outer;
}

}  // namespace ui::scroll_fade
