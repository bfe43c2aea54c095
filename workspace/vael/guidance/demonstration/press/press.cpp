// A demonstration presses the application's own controls as the writer would: it finds the
// control's target in the frame on screen and clicks its centre with synthetic events dispatched
// into the window, through its ordinary hit testing and listeners.

#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "workspace/vael/guidance/demonstration/flow.h"
#include "workspace/vael/guidance/demonstration/press/pressing.h"

namespace workspace::vael::guidance::demonstration {

namespace {

using namespace std::chrono_literals;

constexpr vorn::Duration rest = 250ms;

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

Acted pressing_control(Flow flow, std::string id, Wanted wanted, std::optional<Selection> kept)
{
    if (auto ready = co_await flow.ready(id); !ready) {
        co_return ready;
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

Acted resting_on(Flow flow, std::string id, Selection kept)
{
    if (auto ready = co_await flow.ready(id); !ready) {
        co_return ready;
    }
    auto hovered = flow.window().update([&](vorn::Window& window, vorn::App& app) -> Outcome<vorn::Point<vorn::Pixels>> {
        auto const* target = first_drawn(id, window, app);
        if (!target) {
            return std::unexpected(say(sentences::unavailable));
        }
        auto const before = window.mouse_position();
        move_to(centre(target->bounds), window, app);
        return before;
    });
    if (!hovered) {
        co_return std::unexpected(stopped(hovered.error().message()));
    }
    if (!*hovered) {
        co_return std::unexpected(hovered->error());
    }
    co_await flow.window().app().background_executor().timer(rest);
    auto now = flow.selection();
    if (!now) {
        co_return std::unexpected(now.error());
    }
    if (*now != kept) {
        co_return std::unexpected(say(sentences::selection_changed));
    }
    co_return flow.click(id, Wanted::any, **hovered);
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

Acted Flow::open_rewrite_menu(RewriteMenu menu) const { return opening_menu(*this, menu); }

Outcome<> Flow::click(std::string_view id, Wanted wanted, std::optional<vorn::Point<vorn::Pixels>> restore) const
{
    auto clicked = window_.update([&](vorn::Window& window, vorn::App& app) -> Outcome<> {
        auto const* target = first_drawn(id, window, app);
        if (!target) {
            return std::unexpected(say(sentences::unavailable));
        }
        if (!needs_click(wanted, target->on)) {
            return {};
        }
        auto const at = centre(target->bounds);
        auto const back = restore.value_or(window.mouse_position());
        // The whole click happens in this one update, so no real event comes between its parts
        // and the protection lets exactly these through.
        press::pressing(vael_, true, app);
        window.dispatch_event(vorn::PlatformInput{vorn::MouseDownEvent{vorn::MouseButton::left(), at, {}, 1, false}}, app);
        window.dispatch_event(vorn::PlatformInput{vorn::MouseUpEvent{vorn::MouseButton::left(), at, {}, 1}}, app);
        move_to(back, window, app);
        press::pressing(vael_, false, app);
        return {};
    });
    if (!clicked) {
        return std::unexpected(stopped(clicked.error().message()));
    }
    return *clicked;
}

}  // namespace workspace::vael::guidance::demonstration
