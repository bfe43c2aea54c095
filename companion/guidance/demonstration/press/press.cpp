// A demonstration presses the application's own controls as the writer would: it finds the
// control's target in the frame on screen and clicks its centre with synthetic events dispatched
// into the window, through its ordinary hit testing and listeners.

#include <algorithm>

#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "companion/guidance/demonstration/flow.h"
#include "companion/guidance/demonstration/press/pressing.h"

namespace workspace::vael::guidance::demonstration {

namespace {

using namespace std::chrono_literals;

constexpr vorn::Duration rest = 250ms;
constexpr vorn::Duration raise_limit = 10s;
constexpr vorn::Duration raise_poll = 50ms;
// How far inside the window's edge a control scrolled into view comes to rest.
constexpr float reveal_margin = 24.0f;

// The first target of that id drawn in the frame on screen. One that only the writer may press
// (it confirms a destruction) counts as missing: the companion never presses it.
ui::vael_target::Drawn const* first_drawn(std::string_view id, vorn::Window const& window, vorn::App const& app)
{
    for (auto const& target : ui::vael_target::VaelTargets::on_screen(window, app)) {
        if (target.id == id) {
            return target.writer_only ? nullptr : &target;
        }
    }
    return nullptr;
}

bool needs_click(Wanted wanted, std::optional<bool> on)
{
    if (wanted == Wanted::any) {
        return true;
    }
    return on != (wanted == Wanted::on);
}

vorn::Point<vorn::Pixels> centre(vorn::Bounds<vorn::Pixels> const& b)
{
    return {b.origin.x + b.size.width / 2.0f, b.origin.y + b.size.height / 2.0f};
}

void move_to(vorn::Point<vorn::Pixels> at, vorn::Window& window, vorn::App& app)
{
    window.dispatch_event(vorn::PlatformInput{vorn::MouseMoveEvent{at, std::nullopt, {}}}, app);
}

// Whether the window shows the control's centre, where a press lands and the pointer points.
bool centre_shown(vorn::Bounds<vorn::Pixels> const& b, vorn::Size<vorn::Pixels> window)
{
    float const middle = centre(b).y.value;
    return middle >= 0.0f && middle < window.height.value;
}

// How far the content moves down (up when negative) to show the control whole, a margin from the
// window's edge; none when the window shows it whole or it fills the window. One taller than the
// window less its margins comes in top first, and rests with its top near the window's.
float shift_into_view(vorn::Bounds<vorn::Pixels> const& b, float height)
{
    float const top = b.origin.y.value;
    float const bottom = top + b.size.height.value;
    bool const tall = b.size.height.value > height - 2.0f * reveal_margin;
    if ((top >= 0.0f && bottom <= height) || (top <= 0.0f && bottom >= height) ||
        (tall && top >= 0.0f && top <= 2.0f * reveal_margin)) {
        return 0.0f;
    }
    if (top < 0.0f) {
        return reveal_margin - top;
    }
    return std::max(height - reveal_margin - bottom, reveal_margin - top);
}

struct Placed {
    vorn::Bounds<vorn::Pixels> bounds;
    vorn::Size<vorn::Pixels> window;
    std::uint64_t frame = 0;
};

// Where the first target of that id is drawn; one only the writer may press is pointed at too.
[[nodiscard]] Outcome<Placed> placed(Flow const& flow, std::string_view id)
{
    auto looked = flow.window().update([&](vorn::Window& window, vorn::App& app) -> Outcome<Placed> {
        for (auto const& target : ui::vael_target::VaelTargets::on_screen(window, app)) {
            if (target.id == id) {
                return Placed{target.bounds, window.viewport_size(), window.rendered_frame_number()};
            }
        }
        return std::unexpected(say(sentences::unavailable));
    });
    if (!looked) {
        return std::unexpected(stopped(looked.error().message()));
    }
    return *looked;
}

// Turns the wheel by `shift` over the control's pane, at the control's column and as near its side
// of the window as stays clear of the window's edges, and puts the pointer back.
[[nodiscard]] Outcome<> wheel(Flow const& flow, Placed const& at, float shift)
{
    auto turned = flow.window().update([&](vorn::Window& window, vorn::App& app) {
        float const width = at.window.width.value;
        float const height = at.window.height.value;
        vorn::Point<vorn::Pixels> const over{
            vorn::px(std::clamp(centre(at.bounds).x.value, 1.0f, std::max(1.0f, width - 1.0f))),
            vorn::px(std::clamp(centre(at.bounds).y.value, height / 4.0f, height * 3.0f / 4.0f))};
        auto const back = window.mouse_position();
        window.dispatch_event(
            vorn::PlatformInput{vorn::ScrollWheelEvent{over, vorn::ScrollDelta::in_pixels({vorn::px(0.0f), vorn::px(shift)}), {}}},
            app);
        move_to(back, window, app);
        // Every view draws again, so the next frame records the control where it scrolled to.
        window.refresh();
    });
    if (!turned) {
        return std::unexpected(stopped(turned.error().message()));
    }
    return {};
}

// A control scrolled out of the window, below the fold of a settings pane, is brought into it as
// the writer would, by the wheel over its pane. Each turn waits for a frame drawn after the one
// before, so none is counted twice. One that moved nothing is turned again: a list still fading out
// over the pane may have taken it. A control that stays put for a few frames sits in a pane at its
// end, or in none: it does with its centre shown, where the press lands; one never shown within
// the wait is out of the pointer's reach.
Acted revealing(Flow flow, std::string id)
{
    constexpr int unmoved_enough = 3;
    auto const& clock = flow.window().app().background_executor();
    auto const deadline = clock.now() + raise_limit;
    std::optional<Placed> turned;
    int unmoved = 0;
    for (;;) {
        auto now = placed(flow, id);
        if (!now) {
            co_return std::unexpected(now.error());
        }
        float const shift = shift_into_view(now->bounds, now->window.height.value);
        if (shift == 0.0f) {
            co_return Outcome<>{};
        }
        if (clock.now() >= deadline) {
            co_return centre_shown(now->bounds, now->window) ? Outcome<>{} : std::unexpected(say(sentences::unreached));
        }
        if (!turned || turned->frame != now->frame) {
            unmoved = turned && turned->bounds == now->bounds ? unmoved + 1 : 0;
            if (unmoved >= unmoved_enough && centre_shown(now->bounds, now->window)) {
                co_return Outcome<>{};
            }
            if (auto wheeled = wheel(flow, *now, shift); !wheeled) {
                co_return std::unexpected(wheeled.error());
            }
            turned = *now;
        }
        co_await clock.timer(raise_poll);
    }
}

Acted pressing_control(Flow flow, std::string id, Wanted wanted, std::optional<Selection> kept)
{
    if (auto ready = co_await flow.ready(id); !ready) {
        co_return ready;
    }
    if (auto shown = co_await flow.reveal(id); !shown) {
        co_return shown;
    }
    if (kept) {
        auto now = flow.selection();
        if (!now) {
            co_return std::unexpected(now.error());
        }
        if (*now != *kept) {
            co_return std::unexpected(say(sentences::selection_changed));
        }
    }
    co_return flow.click(id, wanted, std::nullopt);
}

// Moves the pointer onto the control's centre and says whether the frame on screen draws it on,
// which a control that opens only under a resting pointer is once its opener is there to press.
[[nodiscard]] Outcome<bool> hover(Flow const& flow, std::string_view id)
{
    auto hovered = flow.window().update([&](vorn::Window& window, vorn::App& app) -> Outcome<bool> {
        auto const* target = first_drawn(id, window, app);
        if (!target) {
            return std::unexpected(say(sentences::unavailable));
        }
        bool const raised = target->on == true;
        move_to(centre(target->bounds), window, app);
        return raised;
    });
    if (!hovered) {
        return std::unexpected(stopped(hovered.error().message()));
    }
    return *hovered;
}

Acted resting_on(Flow flow, std::string id, Selection kept)
{
    if (auto ready = co_await flow.ready(id); !ready) {
        co_return ready;
    }
    if (auto shown = co_await flow.reveal(id); !shown) {
        co_return shown;
    }
    auto const before = flow.window().update([](vorn::Window& window, vorn::App&) { return window.mouse_position(); });
    if (!before) {
        co_return std::unexpected(stopped(before.error().message()));
    }
    if (auto hovered = hover(flow, id); !hovered) {
        co_return std::unexpected(hovered.error());
    }
    auto const& clock = flow.window().app().background_executor();
    co_await clock.timer(rest);
    // The control answers the rest only in a frame drawn after its own timer ran, which a loaded
    // machine may not have drawn when the rest is over: a click before it lands on the page
    // beneath, and the menu stays shut. The pointer stays on the control until a frame shows it
    // raised, each look asking for that frame.
    auto const deadline = clock.now() + raise_limit;
    for (;;) {
        if (auto looked = flow.glance(); !looked) {
            co_return std::unexpected(looked.error());
        }
        auto raised = hover(flow, id);
        if (!raised) {
            co_return std::unexpected(raised.error());
        }
        if (*raised) {
            break;
        }
        if (clock.now() >= deadline) {
            co_return std::unexpected(say(sentences::unavailable));
        }
        co_await clock.timer(raise_poll);
    }
    auto now = flow.selection();
    if (!now) {
        co_return std::unexpected(now.error());
    }
    if (*now != kept) {
        co_return std::unexpected(say(sentences::selection_changed));
    }
    co_return flow.click(id, Wanted::any, *before);
}

Acted opening_menu(Flow flow, RewriteMenu menu)
{
    auto kept = flow.selection();
    if (!kept) {
        co_return std::unexpected(kept.error());
    }
    auto showing = flow.has(target(menu));
    if (!showing) {
        co_return std::unexpected(showing.error());
    }
    if (!*showing) {
        if (auto defined = co_await flow.press("editor.rewrite.define", Wanted::any, *kept); !defined) {
            co_return defined;
        }
    }
    co_return co_await flow.press(std::string(target(menu)), Wanted::on, *kept);
}

}  // namespace

Acted Flow::press(std::string id, Wanted wanted, std::optional<Selection> kept) const
{
    return pressing_control(*this, std::move(id), wanted, kept);
}

Acted Flow::press_resting(std::string id, Selection kept) const { return resting_on(*this, std::move(id), kept); }

Acted Flow::reveal(std::string id) const { return revealing(*this, std::move(id)); }

Acted Flow::open_rewrite_menu(RewriteMenu menu) const { return opening_menu(*this, menu); }

Outcome<> Flow::click(std::string_view id, Wanted wanted, std::optional<vorn::Point<vorn::Pixels>> restore) const
{
    // The press and the release go in one update each, back to back, as the platform delivers a
    // writer's: what the press sets off (a menu pressed outside closing itself) happens before the
    // release clicks, so a press on an open list's trigger closes the list instead of opening it
    // anew. Nothing runs between the two updates, so no real event comes between the parts and
    // the protection lets exactly these through.
    struct Pressed {
        vorn::Point<vorn::Pixels> at;
        vorn::Point<vorn::Pixels> back;
    };
    auto pressed = window_.update([&](vorn::Window& window, vorn::App& app) -> Outcome<std::optional<Pressed>> {
        auto const* target = first_drawn(id, window, app);
        if (!target) {
            return std::unexpected(say(sentences::unavailable));
        }
        if (!needs_click(wanted, target->on)) {
            return std::nullopt;
        }
        Pressed const down{centre(target->bounds), restore.value_or(window.mouse_position())};
        press::pressing(vael_, true, app);
        window.dispatch_event(vorn::PlatformInput{vorn::MouseDownEvent{vorn::MouseButton::left(), down.at, {}, 1, false}}, app);
        return down;
    });
    if (!pressed) {
        return std::unexpected(stopped(pressed.error().message()));
    }
    if (!*pressed) {
        return std::unexpected(pressed->error());
    }
    auto const& down = **pressed;
    if (!down) {
        return {};
    }
    auto released = window_.update([&](vorn::Window& window, vorn::App& app) {
        window.dispatch_event(vorn::PlatformInput{vorn::MouseUpEvent{vorn::MouseButton::left(), down->at, {}, 1}}, app);
        move_to(down->back, window, app);
        press::pressing(vael_, false, app);
    });
    if (!released) {
        return std::unexpected(stopped(released.error().message()));
    }
    return {};
}

}  // namespace workspace::vael::guidance::demonstration
