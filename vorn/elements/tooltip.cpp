// Showing and hiding an element's tooltip after its delays.

#include "vorn/elements/tooltip.h"

#include "vorn/app/app.h"
#include "vorn/elements/div_hit_test.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

// Runs `f(Window&, App&)` in the window once a task's wait is over; a window or application that
// is gone by then ends the task without effect.
template <typename F>
void in_window(AsyncApp const& cx, AnyWindowHandle const& handle, F f)
{
    (void)cx.update([&](App& app) {
        return app.update_window_id<Window>(handle.window_id(), [&](Window& window, App& app) { f(window, app); });
    });
}

// Takes the task out of the state so that it can finish: it is the task running this code.
template <typename State>
void release_running_task(ActiveTooltip& active)
{
    // Does nothing when the state has already moved on to another alternative.
    if (auto* waiting = std::get_if<State>(&active.state)) {
        // Detaching must come before the assignment: that destroys the stored task, and dropping
        // it undetached would cancel the code running now.
        waiting->task.detach();
        active.state = ActiveTooltip::None{};
    }
}

// Holds the state weakly, so a pending timer does not keep the tooltip of a dropped element alive.
// The caller stores the returned task in the state, which lets a state change cancel the wait.
Task<void> spawn_show_task(std::weak_ptr<ActiveTooltip> weak, TooltipCallbacks callbacks,
                           std::chrono::milliseconds delay, Window& window, App& app)
{
    return app.spawn([weak, callbacks, delay, handle = window.handle()](AsyncApp cx) -> Task<void> {
        co_await cx.background_executor().timer(delay);
        in_window(cx, handle, [&](Window& window, App& app) {
            ActiveTooltipCell active = weak.lock();
            // The element may be gone after the wait, or its state may no longer be the one this
            // timer was started for.
            if (!active || !std::holds_alternative<ActiveTooltip::WaitingToShow>(active->state)) {
                return;
            }
            // Needed before showing, as `show_tooltip` overwrites the state that owns this task.
            // If the builder then gives no view, the state is left at None and a later move can
            // start a new wait.
            release_running_task<ActiveTooltip::WaitingToShow>(*active);
            // Without a long-press flag the tooltip's check goes by hover alone.
            show_tooltip(active, callbacks, nullptr, window, app);
        });
    });
}

Task<void> spawn_hide_task(std::weak_ptr<ActiveTooltip> weak, Window& window, App& app)
{
    return app.spawn([weak, handle = window.handle()](AsyncApp cx) -> Task<void> {
        co_await cx.background_executor().timer(hoverable_tooltip_hide_delay);
        in_window(cx, handle, [&](Window& window, App&) {
            ActiveTooltipCell active = weak.lock();
            if (!active || !std::holds_alternative<ActiveTooltip::WaitingToHide>(active->state)) {
                return;
            }
            release_running_task<ActiveTooltip::WaitingToHide>(*active);
            // The state is None by now, so the next frame requests no tooltip from it.
            window.refresh();
        });
    });
}

// The window's check of a shown tooltip, each frame it lays the tooltip out: whether it is still
// wanted, moving a hoverable one the pointer left to waiting to hide, and back.
bool check_tooltip(std::weak_ptr<ActiveTooltip> const& weak, TooltipCallbacks const& callbacks,
                   std::shared_ptr<bool> const& long_press, bool hoverable, Bounds<Pixels> const& bounds,
                   Window& window, App& app)
{
    // Tested before hover, so a pointer that is not over the element cannot hide the tooltip
    // during the press. The flag is shared with the long-press handler, which resets it at the
    // end.
    if (long_press && *long_press) {
        return true;  // a long-press tooltip stays until the press ends
    }
    ActiveTooltipCell active = weak.lock();
    if (!active) {
        return false;
    }
    bool wanted = (*callbacks.is_hovered_in_prepaint)(window);
    // A hoverable tooltip is also wanted while the pointer is inside the bounds it is being laid
    // out with.
    if (!wanted && hoverable) {
        wanted = bounds.contains(mouse_position(window));
    }
    if (auto* visible = std::get_if<ActiveTooltip::Visible>(&active->state); visible && !wanted) {
        if (visible->hoverable) {
            // Copied out because the assignment below destroys the Visible state it lives in.
            AnyTooltip tooltip = visible->tooltip;
            active->state = ActiveTooltip::WaitingToHide{std::move(tooltip), spawn_hide_task(weak, window, app)};
        } else {
            clear_active_tooltip(active, window);
        }
    } else if (auto* hiding = std::get_if<ActiveTooltip::WaitingToHide>(&active->state); hiding && wanted) {
        // Assigning Visible drops the hide task and so cancels its timer; leaving again starts a
        // full delay.
        AnyTooltip tooltip = std::move(hiding->tooltip);
        active->state = ActiveTooltip::Visible{std::move(tooltip), hoverable};
    }
    // A tooltip waiting to hide still answers true, so it stays up until its timer ends.
    return !active->is_none();
}

// Whether the pointer is over the tooltip the window drew last for this element.
bool over_drawn_tooltip(std::optional<TooltipId> tooltip_id, Window& window)
{
    // The window's bounds may belong to another element's tooltip, hence the comparison of ids.
    return tooltip_id && window.tooltip_bounds && window.tooltip_bounds->id == *tooltip_id &&
           window.tooltip_bounds->bounds.contains(mouse_position(window));
}

}  // namespace

// Builds the view and replaces whatever state there was. A wait to show that is still pending is
// cancelled by that, so a long press does not lead to a second showing when the delay ends.
bool show_tooltip(ActiveTooltipCell const& active, TooltipCallbacks const& callbacks,
                  std::shared_ptr<bool> const& long_press, Window& window, App& app)
{
    std::optional<std::pair<AnyView, bool>> built = (*callbacks.build)(window, app);
    // With nothing to show, the state stays as it was.
    if (!built) {
        return false;
    }
    auto [view, hoverable] = std::move(*built);
    // The check is stored in the tooltip inside this very state; a strong pointer would form a
    // cycle and keep both alive.
    std::weak_ptr<ActiveTooltip> weak = active;
    auto check = std::make_shared<Callback<bool(Bounds<Pixels> const&, Window&, App&)>>(
        [weak, callbacks, long_press, hoverable](Bounds<Pixels> const& bounds, Window& window, App& app) {
            return check_tooltip(weak, callbacks, long_press, hoverable, bounds, window, app);
        });
    // The pointer's position is taken once, at showing; later moves do not change the stored one.
    active->state = ActiveTooltip::Visible{AnyTooltip{std::move(view), mouse_position(window), std::move(check)}, hoverable};
    window.refresh();
    return true;
}

std::optional<TooltipId> set_tooltip_on_window(ActiveTooltipCell const& active, Window& window)
{
    AnyTooltip const* tooltip = nullptr;
    if (auto* visible = std::get_if<ActiveTooltip::Visible>(&active->state)) {
        tooltip = &visible->tooltip;
    } else if (auto* hiding = std::get_if<ActiveTooltip::WaitingToHide>(&active->state)) {
        // A tooltip waiting to hide is still requested, otherwise it would vanish before its delay
        // is over.
        tooltip = &hiding->tooltip;
    }
    if (!tooltip) {
        return std::nullopt;
    }
    return window.request_tooltip(*tooltip);
}

void clear_active_tooltip(ActiveTooltipCell const& active, Window& window)
{
    // Read before the reset, which would make it false. A wait to show has drawn nothing, so
    // cancelling it needs no new frame.
    bool const was_shown = active->is_shown();
    active->state = ActiveTooltip::None{};
    if (was_shown) {
        window.refresh();
    }
}

void clear_active_tooltip_if_not_hoverable(ActiveTooltipCell const& active, Window& window)
{
    // Leaves a pending show and a pending hide alone, along with hoverable tooltips.
    if (auto* visible = std::get_if<ActiveTooltip::Visible>(&active->state); visible && !visible->hoverable) {
        active->state = ActiveTooltip::None{};
        window.refresh();
    }
}

void register_tooltip_mouse_handlers(ActiveTooltipCell const& active, std::optional<TooltipId> tooltip_id,
                                     TooltipCallbacks const& callbacks, std::shared_ptr<bool> const& long_press,
                                     std::chrono::milliseconds delay, Window& window)
{
    WindowInput* input = window.input();
    if (!input) {
        return;
    }
    // The handlers run later, so the view to notify is captured at registration; without one,
    // notifying does nothing.
    std::optional<EntityId> const view = window.current_view();
    auto notify = [view](App& app) {
        if (view) {
            app.notify(*view);
        }
    };

    input->on_mouse_event<MouseMoveEvent>(
        [active, tooltip_id, callbacks, delay, notify](MouseMoveEvent const&, DispatchPhase phase, Window& window, App& app) {
            bool const hovered = (*callbacks.is_hovered)(window);
            if (active->is_none()) {
                // Only the bubble phase starts the wait, and further moves over the element do not
                // restart it: with a 500 ms delay, entering at 0 and moving at 300 still shows the
                // tooltip at 500.
                if (phase == DispatchPhase::Bubble && hovered) {
                    Task<void> task = spawn_show_task(active, callbacks, delay, window, app);
                    active->state = ActiveTooltip::WaitingToShow{std::move(task)};
                }
            } else if (std::holds_alternative<ActiveTooltip::WaitingToShow>(active->state)) {
                if (!hovered) {
                    // Dropping the state cancels the timer, so coming back starts the whole delay
                    // again.
                    active->state = ActiveTooltip::None{};
                }
            } else if (auto* visible = std::get_if<ActiveTooltip::Visible>(&active->state)) {
                // The state is not changed here: the handler only asks for a frame, and
                // `check_tooltip` decides with that frame's hover and bounds. Resting on a
                // hoverable tooltip needs no such frame.
                if (phase == DispatchPhase::Capture && !hovered &&
                    !(visible->hoverable && over_drawn_tooltip(tooltip_id, window))) {
                    notify(app);  // the next frame's check hides it
                }
            } else if (phase == DispatchPhase::Capture && (hovered || over_drawn_tooltip(tooltip_id, window))) {
                notify(app);  // the next frame's check shows it again
            }
        });

    // Shared by mouse-down and scrolling. It runs in whichever phase the event arrives; once the
    // tooltip is cleared, a further call finds nothing visible and does nothing.
    auto clear_unless_over_tooltip = [active, tooltip_id](Window& window) {
        if (!over_drawn_tooltip(tooltip_id, window)) {
            clear_active_tooltip_if_not_hoverable(active, window);
        }
    };
    input->on_mouse_event<MouseDownEvent>(
        [clear_unless_over_tooltip](MouseDownEvent const&, DispatchPhase, Window& window, App&) {
            clear_unless_over_tooltip(window);
        });

    input->on_mouse_event<LongPressEvent>([active, callbacks, long_press](LongPressEvent const& event, DispatchPhase phase,
                                                                          Window& window, App& app) {
        if (phase != DispatchPhase::Bubble) {
            return;
        }
        WindowInput& input = *window.input();
        if (event.phase == TouchPhase::Started) {
            // The order matters: the view is built only when nobody has claimed the press and the
            // element is hovered, and the flag is set only if a tooltip came up.
            if (!input.default_prevented() && (*callbacks.is_hovered)(window) &&
                show_tooltip(active, callbacks, long_press, window, app)) {
                *long_press = true;
                input.prevent_default();
                app.stop_propagation();
            }
        } else if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
            // Only a press that showed this tooltip ends it; other presses pass through without
            // being stopped.
            if (*long_press) {
                *long_press = false;
                clear_active_tooltip(active, window);
                app.stop_propagation();
            }
        }
    });

    input->on_mouse_event<ScrollWheelEvent>(
        [clear_unless_over_tooltip](ScrollWheelEvent const&, DispatchPhase, Window& window, App&) {
            clear_unless_over_tooltip(window);
        });
}

}  // namespace vorn
