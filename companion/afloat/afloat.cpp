// Going afloat and coming back: the floating window opens in a deferred step (never from inside
// the observer that decided it), which looks again whether the writer is still away; its record
// is kept only when no other opening overtook it.

#include "companion/afloat/afloat.h"
#include "companion/figure/figure.h"

#include <algorithm>

#include "ui/text_area/text_area.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/platform/platform.h"
#include "vorn/platform/window_options.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "companion/dock/dock.h"
#include "companion/host/host.h"
#include "companion/links.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace afloat {

// Moves the companion between the main window and a floating one. go_afloat checks the conditions,
// measures the figure's place and defers open_step, which checks again, builds the window and
// hands its Afloat to record_afloat; that stores the record in floating_ or closes the window.
// come_back and leave_screen take the record out again and remove the window. Positions travel as
// screen points: a window's origin is added on leaving it and subtracted on entering the next. For
// example, screen point 1910,500 in a 1920 by 1080 window at 0,0 is capped to perch 1896,500.
vorn::Point<vorn::Pixels> perch_for(vorn::Point<vorn::Pixels> screen_point, vorn::Point<vorn::Pixels> origin,
                                    vorn::Size<vorn::Pixels> viewport)
{
    return {vorn::px(std::min(screen_point.x.value - origin.x.value, viewport.width.value - 24.0f)),
            vorn::px(std::min(screen_point.y.value - origin.y.value, viewport.height.value - 25.0f))};
}

namespace {

// From the figure's hit area to its anchor.
constexpr vorn::Point<vorn::Pixels> to_anchor{vorn::px(9), vorn::px(15)};

// A see-through, non-activating panel over the display's work area, above every other window.
vorn::WindowOptions floating_options(vorn::PlatformDisplay const& display)
{
    vorn::WindowOptions options;
    // The window covers the whole work area and is fixed in place below, so the figure moves by
    // changing its place inside the window, not by moving the window.
    options.window_bounds = vorn::WindowBounds::windowed(display.visible_bounds());
    options.display_id = display.id();
    options.kind = vorn::WindowKind::Overlay;
    options.titlebar.reset();
    // The writer may be working in another application when this opens, so the window doesn't ask
    // for the keyboard.
    options.focus = false;
    options.show = true;
    options.is_movable = false;
    options.is_resizable = false;
    options.is_minimizable = false;
    options.window_background = vorn::WindowBackgroundAppearance::Transparent;
    return options;
}

// The writer is away from the window: Orlith is not the active application, or the window cannot
// be seen.
bool writer_away(vorn::Window const& window, vorn::App const& app)
{
    // Vael::follow_the_writer makes the same two tests before the deferral. Change them together,
    // or an opening decided there is dropped in open_step.
    return !app.is_active() || window.visibility() == vorn::WindowVisibility::Hidden;
}

// `failure` is a runtime format string with one {} for the error's message, so each caller words
// its own log line. A window that is already gone is only logged, which lets callers close without
// checking first.
void remove_window(vorn::AnyWindowHandle const& handle, vorn::App& app, std::string_view failure)
{
    auto removed = app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& window, vorn::App&) { window.remove(); });
    if (!removed) {
        util::log::debug(target, fmt::runtime(failure), removed.error().message());
    }
}

// What the deferred step needs, held by value. The main window is a handle and the companion a
// weak reference, since either may be gone when the step runs. `screen_point` is the figure's
// anchor on the screen, and `rem` the main window's rem size.
struct Opening {
    vorn::WindowOptions options;
    vorn::AnyWindowHandle app_window;
    vorn::WeakEntity<Vael> companion;
    vorn::Point<vorn::Pixels> screen_point;
    vorn::Pixels rem;
};

// Works in two updates: one opens the window, the next gives it its root and reads back where it
// is. If the second fails, the window is removed before the error is returned, so the caller has
// nothing to close.
util::Result<Afloat> open_floating(Opening const& opening, vorn::App& app)
{
    auto opened = app.try_add_window(vorn::TypeId::of<vorn::Window>(),
                                     [&](vorn::AnyWindowHandle h, vorn::App& app) -> util::Result<std::unique_ptr<vorn::WindowBase>> {
                                         return vorn::Window::open(h, opening.options, app);
                                     });
    if (!opened) {
        return std::unexpected(std::move(opened.error()));
    }
    auto built = app.update_window_id<vorn::Window>(opened->window_id(), [&](vorn::Window& window, vorn::App& app) {
        // The figure, its caption and its menu keep the size they have in the main window.
        window.set_rem_size(opening.rem);
        auto overlay = app.new_entity<Overlay>([&](vorn::Context<Overlay>& c) { return Overlay(opening.companion, c); });
        window.set_root(vorn::AnyView(overlay));
        // The perch is worked out from the origin the opened window reports, not from the bounds
        // that were asked for. Without a platform window the origin counts as 0,0.
        vorn::Point<vorn::Pixels> const origin = window.platform_window() ? window.platform_window()->bounds().origin
                                                                          : vorn::Point<vorn::Pixels>{};
        return Afloat{*opened, overlay.downgrade(), origin, perch_for(opening.screen_point, origin, window.viewport_size())};
    });
    if (!built) {
        remove_window(*opened, app, "Vael's window on the screen went as it opened: {}");
        return std::unexpected(std::move(built.error()));
    }
    return *built;
}

void open_step(Opening const& opening, vorn::App& app)
{
    auto away = app.update_window_id<vorn::Window>(opening.app_window.window_id(),
                                                   [](vorn::Window& window, vorn::App& app) { return writer_away(window, app); });
    // The first test catches a main window that is gone, the second a writer who came back before
    // this step ran.
    if (!away || !*away) {
        return;
    }
    auto floating = open_floating(opening, app);
    if (!floating) {
        util::log::warn(target, "Vael couldn't stay on top: {}", floating.error().message());
        return;
    }
    auto const overlay = floating->overlay;
    // The record is passed as a copy, so its window handle is still here to close the window with
    // if the companion is gone.
    auto recorded = opening.companion.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.record_afloat(*floating, c); });
    if (!recorded) {
        util::log::debug(target, "Vael went as it went on the screen: {}", recorded.error().message());
        remove_window(floating->window, app, "Vael's window on the screen went as it opened: {}");
        return;
    }
    // The overlay adds the companion's view only while it is afloat, which record_afloat may just
    // have made true. Without this notify, a frame drawn before that could stay empty.
    if (!overlay.update(app, [](Overlay&, vorn::Context<Overlay>& c) { c.notify(); })) {
        util::log::debug(target, "Vael's window on the screen closed as it opened");
    }
}

}  // namespace

}  // namespace afloat

// Decides and measures but opens nothing itself. An unmet condition simply returns, and the next
// change that follow_the_writer hears of tries again.
void Vael::go_afloat(vorn::Window& window, vorn::Context<Vael>& cx)
{
    auto const& around = dock_->surroundings();
    if (!around || !links_->host()->present()) {
        return;
    }
    // An opening that is deferred but not yet recorded doesn't show in afloat(), so two changes in
    // a row can both pass here. record_afloat then closes the second window.
    if (!floating_->stays_on_top() || floating_->afloat() || dock_->hidden() || around->writing_record) {
        return;
    }
    auto const hit = ui::vael_target::VaelTargets::all_on_screen("vael.pointer", window, cx);
    vorn::PlatformWindow* platform = window.platform_window();
    auto display = platform ? platform->display() : nullptr;
    // The place to float from is the figure's hit area, so there must be exactly one: none gives
    // no place, and several give no single one.
    if (hit.size() != 1 || !display) {
        return;
    }
    vorn::Point<vorn::Pixels> const origin = platform->bounds().origin;
    // With the main window at 100,50 and the hit area at 300,400 inside it, the anchor is at
    // 409,465 on the screen.
    vorn::Point<vorn::Pixels> const screen_point{origin.x + hit.front().origin.x + afloat::to_anchor.x,
                                                 origin.y + hit.front().origin.y + afloat::to_anchor.y};
    afloat::Opening opening{afloat::floating_options(*display), links_->app_window(), cx.weak_entity(), screen_point, window.rem_size()};
    cx->defer([opening = std::move(opening)](vorn::App& app) { afloat::open_step(opening, app); });
}

// Takes over the window that open_step made, or closes it. Floating::opened overwrites what it
// holds, so without the test an earlier window's handle would be lost and neither come_back nor
// leave_screen could close it.
void Vael::record_afloat(afloat::Afloat floating, vorn::Context<Vael>& cx)
{
    // A second opening overtook this one, or the writer hid the companion meanwhile.
    if (floating_->afloat() || dock_->hidden()) {
        land(floating.window, cx);
        return;
    }
    floating_->opened(std::move(floating));
    // A draft moves into the follow-up field under the caption; an empty field just closes.
    dock_->float_field(!util::utf8::trim_white_space(std::string_view(links_->message_field().read(cx).content.text)).empty());
    figure_->let_go();
    moved_between_windows(cx);
}

// For a window that was not recorded: floating_ stays as it is, unlike with Floating::land.
void Vael::land(vorn::AnyWindowHandle floating, vorn::Context<Vael>& cx)
{
    afloat::remove_window(floating, cx, "Vael's window on the screen went as it opened: {}");
}

void Vael::come_back(vorn::Window& window, vorn::Context<Vael>& cx)
{
    // This empties the record before the window is removed, so a repeated call ends at the test
    // below.
    auto floating = floating_->land();
    if (!floating) {
        return;
    }
    auto const field = links_->message_field().read(cx).focus_handle;
    auto focused = cx->update_window_id<vorn::Window>(floating->window.window_id(), [&](vorn::Window& w, vorn::App&) {
        // The focus must be read before the window is removed; it decides below whether the main
        // window's field gets the keyboard.
        bool const in_field = w.input() && w.input()->is_focused(field);
        w.remove();
        return in_field;
    });
    if (!focused) {
        util::log::debug(afloat::target, "Vael's window on the screen went before Vael: {}", focused.error().message());
    }
    vorn::Point<vorn::Pixels> const window_origin = window.platform_window() ? window.platform_window()->bounds().origin
                                                                             : vorn::Point<vorn::Pixels>{};
    vorn::Point<vorn::Pixels> const landing{floating->origin.x + floating->perch.x - window_origin.x,
                                            floating->origin.y + floating->perch.y - window_origin.y};
    auto const viewport = window.viewport_size();
    // With the main window at 1000,600 and 800 by 500 in size, a figure at 1200,700 on the screen
    // lands at 200,100. One at 900,700 gives x = -100, outside the window, and land_at is skipped.
    if (landing.x.value >= 0 && landing.y.value >= 0 && landing.x < viewport.width && landing.y < viewport.height) {
        figure_->land_at(visit(), landing);
    }
    // A floating window that was already gone counts as not having had the focus.
    if (focused.value_or(false) && dock_->follow_up_open() && window.input()) {
        window.input()->focus(field, cx);
    }
    moved_between_windows(cx);
}

// For callers without the main window at hand: come_back needs it, so the deferred step looks it
// up by its handle.
void Vael::come_back_from_the_screen(vorn::Context<Vael>& cx)
{
    cx->defer([home_window = links_->app_window(), self = cx.weak_entity()](vorn::App& app) {
        auto back = app.update_window_id<vorn::Window>(home_window.window_id(), [&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.come_back(window, c); });
        });
        // The results are nested: the outer one fails when the main window is gone, the inner one
        // when the companion is.
        if (!back || !*back) {
            util::log::debug(afloat::target, "Vael or Orlith's window went as Vael came back: {}",
                             back ? back->error().message() : back.error().message());
        }
    });
}

void Vael::moved_between_windows(vorn::Context<Vael>& cx)
{
    figure_->moved_between_windows();
    links_->host()->redraw(cx);
    cx.notify();
}

// Only drops the record and closes the window. Unlike come_back, it places no figure, moves no
// focus and asks for no redraw.
void Vael::leave_screen(Vael& companion, vorn::App& app)
{
    auto floating = companion.floating_->land();
    if (!floating) {
        return;
    }
    afloat::remove_window(floating->window, app, "Vael's window on the screen went before Vael: {}");
}

}  // namespace workspace::vael
