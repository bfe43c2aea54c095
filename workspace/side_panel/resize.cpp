// The side panel's width and its resize edge.

#include "workspace/side_panel/resize.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/roles.h"
#include "ui/tooltip.h"
#include "util/log.h"
#include "vorn/elements/div.h"
#include "vorn/window_input/window_input.h"
#include "workspace/side_panel/beside.h"

namespace workspace::side_panel::resize {

namespace {

using beside::Beside;

constexpr std::string_view resize_log = "workspace::side_panel::resize";
// The upper limit for a widened panel, and the fixed width in windows wider than 1920.
constexpr float widest_panel = 618.0f;

// How one range of window widths sizes the panel: a share of the window held between floor and
// ceiling, and the room kept for the page when the panel is widened.
struct Band {
    float share;
    float floor;
    float ceiling;
    float page_reserve;
};

// Lower limits are inclusive: 1280 falls in the first band, 1279 in the second and 1023 in the
// last.
Band band_of(float width)
{
    if (width >= 1280.0f) {
        return {0.35f, 480.0f, 580.0f, 450.0f};
    }
    if (width >= 1024.0f) {
        return {0.40f, 380.0f, 480.0f, 400.0f};
    }
    return {0.45f, 320.0f, 420.0f, 320.0f};
}

}  // namespace

Bounds bounds(float width, float rem, bool sidebar_open)
{
    // Both bounds are equal here, so the panel cannot be resized. A window of exactly 1920 still
    // goes by its band: 35% is 672, cut to the ceiling of 580.
    if (width > 1920.0f) {
        return {widest_panel, widest_panel};
    }
    Band const band = band_of(width);
    float const sidebar = sidebar_open ? 18.0f * rem : 0.0f;
    // At 1440 the share gives 504, already between 480 and 580; at 1280 it gives 448 and is raised
    // to 480.
    float const natural = std::min(std::max(width * band.share, band.floor), band.ceiling);
    // The 3 px and the page's reserve come off what the sidebar leaves. At 1100 with a 16 px rem
    // and the sidebar open that is 1100 - 288 - 3 - 400 = 409, below the natural 440, so the outer
    // max makes widest 440. This keeps natural <= widest, which std::clamp requires of its limits.
    float const widest = std::max(natural, std::min(widest_panel, width - sidebar - 3.0f - band.page_reserve));
    return {natural, widest};
}

Bounds bounds_in(vorn::Window const& window, bool sidebar_open)
{
    return bounds(window.viewport_size().width.value, window.rem_size().value, sidebar_open);
}

// The stored choice is not altered by clamping. A chosen 600 is drawn at 440 in a window whose
// bounds are both 440, and at 600 again once the window allows it.
float SideWidth::effective(Bounds const& bounds) const { return std::clamp(chosen.value_or(bounds.natural), bounds.natural, bounds.widest); }

// Builds a strip half a rem wide, centred on the panel's left border, that acts as a slider for
// pointer, keyboard and assistive technology. Its handlers hold the Beside weakly, so the element
// does not keep it alive.
vorn::AnyElement render_resize_edge(Beside const& beside, Bounds const& bounds, vorn::Window& window, vorn::Context<Beside>& cx)
{
    theme::Palette const& palette = theme::ActiveTheme::theme(cx).palette();
    float const effective = beside.width.effective(bounds);
    auto self = cx.weak_entity();
    vorn::Div edge =
        vorn::div()
            .id("chat-resize-edge")
            .absolute()
            .top(vorn::px(0))
            .left(vorn::rems(-0.25f))
            .w(vorn::rems(0.5f))
            .h_full()
            .cursor(vorn::CursorStyle::ResizeLeftRight)
            .role(vorn::A11yRole::Slider)
            .aria_label(util::SharedString::from_static("Resize chat panel"))
            .aria_value(util::SharedString(fmt::format("{} pixels wide", std::lround(effective))))
            .aria([&](vorn::AriaProperties& aria) {
                aria.numeric_value = effective;
                aria.min_numeric_value = bounds.natural;
                aria.max_numeric_value = bounds.widest;
            })
            .track_focus(beside.width.edge_focus)
            .tooltip(ui::tooltip::tooltip(util::SharedString::from_static("Resize")))
            .on_mouse_down(vorn::MouseButton::left(),
                           [self](vorn::MouseDownEvent const& event, vorn::Window& window, vorn::App& app) {
                               (void)self.update(app, [&](Beside& beside, vorn::Context<Beside>& cx) {
                                   // The drag starts from the width as drawn, not from the stored
                                   // choice, so the edge does not jump at the first move when the
                                   // choice lies outside the bounds. The notify brings the frame
                                   // that registers the drag's listeners.
                                   beside.width.drag = Drag{event.position.x.value, beside.width.effective(bounds_in(window, beside.sidebar_open))};
                                   cx.notify();
                               });
                           })
            .on_key_down([self](vorn::KeyDownEvent const& event, vorn::Window& window, vorn::App& app) {
                (void)self.update(app, [&](Beside& beside, vorn::Context<Beside>& cx) {
                    // Propagation stops for handled keys alone; others go on to the parents'
                    // handlers.
                    if (resize_by_key(beside, event, window, cx)) {
                        cx->stop_propagation();
                    }
                });
            });
    if (ui::shows_focus_ring(beside.width.edge_focus, window)) {
        edge = std::move(edge).child(vorn::div().absolute().inset(vorn::px(0)).border_2().border_color(palette.*ui::roles::focus_ring));
    }
    return vorn::into_any_element(std::move(edge));
}

void follow_drag(vorn::WeakEntity<Beside> const& beside, vorn::Window& window)
{
    vorn::WindowInput* input = window.input();
    if (input == nullptr) {
        return;
    }
    input->on_mouse_event<vorn::MouseMoveEvent>([beside](vorn::MouseMoveEvent const& event, vorn::DispatchPhase phase,
                                                         vorn::Window& window, vorn::App& app) {
        // Moves without the left button held are ignored, even while a drag is recorded.
        if (phase != vorn::DispatchPhase::Bubble || event.pressed_button != vorn::MouseButton::left()) {
            return;
        }
        auto alive = beside.update(app, [&](Beside& beside, vorn::Context<Beside>& cx) {
            if (!beside.width.drag) {
                return;
            }
            // Bounds are taken afresh on each move, so a resized window or toggled sidebar counts
            // at once. The width is measured from the start of the drag: from x 936 and width 504,
            // a move to 836 gives 604, and one to 536 gives 904, cut to a widest of 618.
            Bounds const now = bounds_in(window, beside.sidebar_open);
            // Moving left widens the panel.
            float const width = std::clamp(beside.width.drag->start_width - (event.position.x.value - beside.width.drag->start_x),
                                           now.natural, now.widest);
            // Past a limit the clamped width stays the same, so further moves cause no redraw.
            if (beside.width.chosen != width) {
                beside.width.chosen = width;
                cx.notify();
            }
        });
        if (!alive) {
            util::log::debug(resize_log, "the window closed while the panel was resized");
        }
    });
    input->on_mouse_event<vorn::MouseUpEvent>([beside](vorn::MouseUpEvent const&, vorn::DispatchPhase phase, vorn::Window&,
                                                       vorn::App& app) {
        // Acting in the capture phase ends the drag before handlers of the bubble phase get the
        // release.
        if (phase != vorn::DispatchPhase::Capture) {
            return;
        }
        // Whatever the button, and wherever in the window it is released.
        auto alive = beside.update(app, [](Beside& beside, vorn::Context<Beside>& cx) {
            // With the drag gone, the next render leaves out the canvas that registers these
            // listeners. The chosen width stays.
            beside.width.drag.reset();
            cx.notify();
        });
        if (!alive) {
            util::log::debug(resize_log, "the window closed while the panel was resized");
        }
    });
}

bool resize_by_key(Beside& beside, vorn::KeyDownEvent const& event, vorn::Window& window, vorn::Context<Beside>& cx)
{
    Bounds const now = bounds_in(window, beside.sidebar_open);
    // Steps count from the drawn width, so a choice beyond the bounds does not swallow the first
    // key presses.
    float const effective = beside.width.effective(now);
    // One rem a press, three with shift: 16 and 48 px at a 16 px rem.
    float const step = window.rem_size().value * (event.keystroke.modifiers.shift ? 3.0f : 1.0f);
    std::string const& key = event.keystroke.key;
    float width = 0.0f;
    if (key == "left") {
        width = effective + step;
    } else if (key == "right") {
        width = effective - step;
    } else if (key == "home") {
        // This stores the present natural width as a choice rather than clearing it, so a window
        // with a smaller natural width may still draw the panel at the stored one.
        width = now.natural;
    } else if (key == "end") {
        width = now.widest;
    } else {
        return false;
    }
    // At a limit the key still counts as handled: left at a widest of 618 asks for 634, stays at
    // 618 and returns true.
    beside.width.chosen = std::clamp(width, now.natural, now.widest);
    cx.notify();
    return true;
}

}  // namespace workspace::side_panel::resize
