// The kit's on/off switch.

#include "ui/switch.h"

#include <chrono>
#include <string>

#include "theme/theme.h"
#include "ui/control_size.h"
#include "ui/focus.h"
#include "ui/roles.h"
#include "vorn/elements/animation.h"
#include "vorn/window/keyed_state.h"

namespace ui::switch_ {

namespace {

// Draws the switch from the state its owner passes in and slides the thumb when that state differs
// from the one drawn last. The last state is kept in the window, because render consumes the
// Switch itself; its count decides whether to animate and also names the animation, so each change
// starts afresh. A click only passes the opposite state to the handler, and the slide follows once
// the owner renders with it.
constexpr std::chrono::milliseconds slide{180};

vorn::ElementId drawn_id(vorn::ElementId const& id)
{
    return vorn::ElementId(util::SharedString(id.to_string() + "-drawn"));
}

}  // namespace

float thumb_left(bool on, float eased)
{
    // Only the end is given, so the start is taken to be the other one: turning on with eased =
    // 0.5 gives 0.125 + 0.625 * 0.5 = 0.4375.
    float const to = on ? thumb_on : thumb_off;
    float const from = on ? thumb_off : thumb_on;
    return from + (to - from) * eased;
}

vorn::AnyElement Switch::render(vorn::Window& window, vorn::App& app) &&
{
    vorn::FocusHandle const handle = tab_stop(id, window, app);
    vorn::Entity<Drawn> const drawn = window.use_keyed_state<Drawn>(drawn_id(id), app, [&](vorn::Window&, vorn::Context<Drawn>&) {
        // Starts with the current state, so the first render counts no change and the thumb stands
        // at its end without sliding.
        return Drawn{0, on};
    });
    // Counted while rendering, without a notification: the new state is already being drawn.
    std::uint64_t const count = app.update_entity(drawn, [&](Drawn& d, vorn::Context<Drawn>&) {
        // A render with the same state leaves the count alone, so a slide under way keeps its id
        // and goes on instead of starting over.
        if (d.on != on) {
            d = Drawn{d.count + 1, on};
        }
        return d.count;
    });

    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    // Disabled hides the accent colour, so only the thumb's place shows the state then.
    vorn::Hsla const track = disabled ? palette.*roles::fill_disabled : on ? palette.*roles::accent : palette.*roles::track_off;

    auto thumb_at = [](vorn::Div thumb, float left) { return std::move(thumb).left(vorn::rems(left)); };
    vorn::Div thumb = vorn::div()
                          .absolute()
                          .top(vorn::rems(0.125f))
                          .w(vorn::rems(0.875f))
                          .h(vorn::rems(0.875f))
                          .rounded(vorn::rems(pill_radius))
                          .bg(palette.*roles::white);
    vorn::Div body = vorn::div().relative().w(vorn::rems(1.75f)).h(vorn::rems(1.125f)).rounded(vorn::rems(pill_radius)).bg(track);
    if (disabled) {
        body = std::move(body).border(vorn::px(0.5f)).border_color(palette.*roles::text_disabled);
    } else {
        vorn::Hsla wash = palette.*roles::text;
        wash.a *= 0.08f;
        body = std::move(body).child(vorn::div().absolute().inset(vorn::px(0)).rounded(vorn::rems(pill_radius)).group_hover("switch", [&](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(wash);
            return s;
        }));
    }
    if (count > 0 && !app.reduced_motion) {
        bool const now = on;
        body = std::move(body).child(vorn::with_animation(
            std::move(thumb), vorn::ElementId::named_integer("switch-thumb", count),
            vorn::Animation::make(slide).with_easing(vorn::easing::ease_in_out),
            [now, thumb_at](vorn::Div t, float eased) { return thumb_at(std::move(t), thumb_left(now, eased)); }));
    } else {
        body = std::move(body).child(thumb_at(std::move(thumb), on ? thumb_on : thumb_off));
    }

    vorn::Div outer = vorn::div()
                          .id(id)
                          .track_focus(handle)
                          .role(vorn::A11yRole::CheckBox)
                          .aria_label(label)
                          .aria([&](vorn::AriaProperties& aria) { aria.toggled = on ? vorn::A11yToggled::True : vorn::A11yToggled::False; })
                          .group("switch")
                          .relative()
                          .flex()
                          .flex_row()
                          .flex_none()
                          .items_center()
                          .justify_center()
                          .w(vorn::rems(2.0f))
                          .h(vorn::rems(2.0f))
                          .rounded(vorn::rems(pill_radius))
                          .child(std::move(body));
    if (shows_focus_ring(handle, window)) {
        // The ring lies 4 px outside, so the pill's radius in pixels grows by the same 4 to keep
        // the two curves parallel.
        float const radius = pill_radius * window.rem_size().value + 4.0f;
        outer = std::move(outer).child(
            vorn::div().absolute().inset(vorn::px(-4)).border_2().border_color(palette.*roles::focus_ring).rounded(vorn::px(radius)));
    }
    // Leaves after the focus handle and role are set but before the pointer cursor and click
    // handler are.
    if (disabled) {
        return vorn::into_any_element(std::move(outer));
    }
    outer = std::move(outer).cursor_pointer();
    if (on_change) {
        // Takes its own share of the handler, since the Switch is gone by the time of a click.
        outer = std::move(outer).on_click([change = on_change, wanted = !on](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
            (*change)(wanted, window, app);
        });
    }
    return vorn::into_any_element(std::move(outer));
}

}  // namespace ui::switch_
