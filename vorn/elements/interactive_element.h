#pragma once

#include <memory>
#include <utility>

#include "vorn/elements/div_hit_test.h"
#include "vorn/elements/div_interactivity.h"

namespace vorn {

// The builders of every interactive element (div, image, SVG): each only sets a field of the
// element's `Interactivity` or appends a listener wrapped in the filter of its dispatch phase and
// hit test. The element provides `Interactivity& interactivity()`. Listeners that keep state
// between frames (clicks, drags, hover, tooltips) need the element's id.
template <typename Self>
class InteractiveElement {
public:
    Self id(ElementId id) && { return edit([&](Interactivity& i) { i.element_id = std::move(id); }); }
    Self group(util::SharedString name) && { return edit([&](Interactivity& i) { i.group = std::move(name); }); }
    // A key context such as "Editor" or "Editor mode=full"; text that is not a context sets none.
    Self key_context(std::string_view context) &&
    {
        return edit([&](Interactivity& i) {
            if (auto parsed = KeyContext::parse(context)) {
                i.key_context = std::move(*parsed);
            }
        });
    }
    Self track_focus(FocusHandle const& handle) && { return edit([&](Interactivity& i) { i.tracked_focus_handle = handle; }); }
    // The element makes and keeps a focus handle of its own.
    Self focusable() && { return edit([](Interactivity& i) { i.focusable = true; }); }
    Self tab_index(std::int64_t index) && { return edit([&](Interactivity& i) { i.tab_index = index; }); }
    Self tab_stop(bool stop = true) && { return edit([&](Interactivity& i) { i.tab_stop = stop; }); }
    Self tab_group() && { return edit([](Interactivity& i) { i.tab_group = true; }); }
    // A modal part (a panel over the window): while it is drawn, the window's Tab, Shift-Tab and F6
    // keep the focus among the stops inside it. It needs a tracked focus handle; the one painted
    // last holds.
    Self holds_focus() && { return edit([](Interactivity& i) { i.holds_focus = true; }); }
    Self block_mouse_except_scroll() &&
    {
        return edit([](Interactivity& i) { i.hitbox_behavior = HitboxBehaviour::BlocksMouseExceptScroll; });
    }
    Self occlude() && { return edit([](Interactivity& i) { i.hitbox_behavior = HitboxBehaviour::BlocksMouse; }); }
    // Makes the element part of the window's frame in a window that draws its own: its title bar
    // (the drag area) or one of its buttons.
    Self window_control_area(WindowControlArea area) && { return edit([&](Interactivity& i) { i.window_control = area; }); }

    // ---- styles per state ----
    template <typename F>
    Self hover(F&& f) && { return edit([&](Interactivity& i) { i.hover_style = f(StyleRefinement{}); }); }
    template <typename F>
    Self active(F&& f) && { return edit([&](Interactivity& i) { i.active_style = f(StyleRefinement{}); }); }
    template <typename F>
    Self focus(F&& f) && { return edit([&](Interactivity& i) { i.focus_style = f(StyleRefinement{}); }); }
    template <typename F>
    Self in_focus(F&& f) && { return edit([&](Interactivity& i) { i.in_focus_style = f(StyleRefinement{}); }); }
    template <typename F>
    Self focus_visible(F&& f) && { return edit([&](Interactivity& i) { i.focus_visible_style = f(StyleRefinement{}); }); }
    template <typename F>
    Self group_hover(util::SharedString group, F&& f) &&
    {
        return edit([&](Interactivity& i) { i.group_hover_style = GroupStyle{std::move(group), f(StyleRefinement{})}; });
    }
    template <typename F>
    Self group_active(util::SharedString group, F&& f) &&
    {
        return edit([&](Interactivity& i) { i.group_active_style = GroupStyle{std::move(group), f(StyleRefinement{})}; });
    }
    // `f(T const& dragged, Window&, App&)` gives the style while a T is dragged over the element.
    template <typename T, typename F>
    Self drag_over(F f) &&
    {
        return edit([&](Interactivity& i) {
            i.drag_over_styles.emplace_back(TypeId::of<T>(), [f = std::move(f)](void const* value, Window& w, App& a) {
                return f(*static_cast<T const*>(value), w, a);
            });
        });
    }
    template <typename T, typename F>
    Self group_drag_over(util::SharedString group, F&& f) &&
    {
        return edit([&](Interactivity& i) {
            i.group_drag_over_styles.emplace_back(TypeId::of<T>(), GroupStyle{std::move(group), f(StyleRefinement{})});
        });
    }
    // Whether a dragged value may be dropped here: `f(void const* value, Window&, App&)`.
    template <typename F>
    Self can_drop(F f) && { return edit([&](Interactivity& i) { i.can_drop.emplace(std::move(f)); }); }

    // ---- mouse ----
    template <typename F>
    Self on_mouse_down(MouseButton button, F f) &&
    {
        return edit([&](Interactivity& i) {
            i.mouse_down_listeners.emplace_back([button, f = std::move(f)](MouseDownEvent const& e, DispatchPhase phase,
                                                                           Hitbox const& hitbox, Window& w, App& a) {
                if (phase == DispatchPhase::Bubble && e.button == button && is_hovered(hitbox.id, w)) {
                    f(e, w, a);
                }
            });
        });
    }
    template <typename F>
    Self on_any_mouse_down(F f) && { return std::move(*this).any_mouse_down(DispatchPhase::Bubble, std::move(f)); }
    template <typename F>
    Self capture_any_mouse_down(F f) && { return std::move(*this).any_mouse_down(DispatchPhase::Capture, std::move(f)); }
    // A press anywhere outside the element (not while the window shows a prompt).
    template <typename F>
    Self on_mouse_down_out(F f) &&
    {
        return edit([&](Interactivity& i) {
            i.mouse_down_listeners.emplace_back(
                [f = std::move(f)](MouseDownEvent const& e, DispatchPhase phase, Hitbox const& hitbox, Window& w, App& a) {
                    if (phase == DispatchPhase::Capture && is_pressed_outside(hitbox, w)) {
                        f(e, w, a);
                    }
                });
        });
    }
    template <typename F>
    Self on_mouse_up(MouseButton button, F f) &&
    {
        return edit([&](Interactivity& i) {
            i.mouse_up_listeners.emplace_back([button, f = std::move(f)](MouseUpEvent const& e, DispatchPhase phase,
                                                                         Hitbox const& hitbox, Window& w, App& a) {
                if (phase == DispatchPhase::Bubble && e.button == button && is_hovered(hitbox.id, w)) {
                    f(e, w, a);
                }
            });
        });
    }
    template <typename F>
    Self on_mouse_move(F f) && { return on_hovered<MouseMoveEvent>(&Interactivity::mouse_move_listeners, std::move(f)); }
    template <typename F>
    Self on_pinch(F f) && { return on_hovered<PinchEvent>(&Interactivity::pinch_listeners, std::move(f)); }
    // Wheel events reach the element wherever it is hit, also under an element that blocks hover.
    template <typename F>
    Self on_scroll_wheel(F f) &&
    {
        return edit([&](Interactivity& i) {
            i.scroll_wheel_listeners.emplace_back([f = std::move(f)](ScrollWheelEvent const& e, DispatchPhase phase,
                                                                     Hitbox const& hitbox, Window& w, App& a) {
                if (phase == DispatchPhase::Bubble && is_hit_anywhere(hitbox.id, w)) {
                    f(e, w, a);
                }
            });
        });
    }
    // `f(DragMoveEvent<T> const&, Window&, App&)` while a T is dragged, wherever the pointer is.
    template <typename T, typename F>
    Self on_drag_move(F f) &&
    {
        return edit([&](Interactivity& i) {
            i.mouse_move_listeners.emplace_back([f = std::move(f)](MouseMoveEvent const& e, DispatchPhase phase,
                                                                   Hitbox const& hitbox, Window& w, App& a) {
                if (phase != DispatchPhase::Capture || !a.active_drag) {
                    return;
                }
                if (T const* value = a.active_drag->template value_as<T>()) {
                    f(DragMoveEvent<T>{e, hitbox.bounds, *value}, w, a);
                }
            });
        });
    }

    // ---- keys and actions ----
    template <typename F>
    Self on_key_down(F f) && { return on_key<KeyDownEvent>(&Interactivity::key_down_listeners, DispatchPhase::Bubble, std::move(f)); }
    template <typename F>
    Self capture_key_down(F f) && { return on_key<KeyDownEvent>(&Interactivity::key_down_listeners, DispatchPhase::Capture, std::move(f)); }
    template <typename F>
    Self on_key_up(F f) && { return on_key<KeyUpEvent>(&Interactivity::key_up_listeners, DispatchPhase::Bubble, std::move(f)); }
    template <typename F>
    Self on_modifiers_changed(F f) && { return edit([&](Interactivity& i) { i.modifiers_changed_listeners.emplace_back(std::move(f)); }); }
    // `f(A const&, Window&, App&)` in the bubble phase.
    template <typename A, typename F>
    Self on_action(F f) &&
    {
        return edit([&](Interactivity& i) {
            i.action_listeners.emplace_back(TypeId::of<A>(), [f = std::move(f)](Action const& action, DispatchPhase phase,
                                                                              Window& w, App& a) {
                if (phase == DispatchPhase::Bubble) {
                    f(static_cast<A const&>(action), w, a);
                }
            });
        });
    }
    // In the capture phase; its presence alone must not count as handling the action, so in the
    // bubble phase it lets the action propagate.
    template <typename A, typename F>
    Self capture_action(F f) &&
    {
        return edit([&](Interactivity& i) {
            i.action_listeners.emplace_back(TypeId::of<A>(), [f = std::move(f)](Action const& action, DispatchPhase phase,
                                                                              Window& w, App& a) {
                if (phase == DispatchPhase::Capture) {
                    f(static_cast<A const&>(action), w, a);
                } else {
                    a.propagate();
                }
            });
        });
    }

    // ---- clicks, drags, drops, hover and tooltips ----
    template <typename F>
    Self on_click(F f) &&
    {
        return edit([&](Interactivity& i) {
            i.click_listeners.push_back(std::make_shared<Callback<void(ClickEvent const&, Window&, App&)>>(std::move(f)));
        });
    }
    // Clicks of any button but the primary one.
    template <typename F>
    Self on_aux_click(F f) &&
    {
        return edit([&](Interactivity& i) {
            i.aux_click_listeners.push_back(std::make_shared<Callback<void(ClickEvent const&, Window&, App&)>>(std::move(f)));
        });
    }
    // Drags `value`; `preview(T const&, Point<Pixels> offset, Window&, App&)` builds the view that
    // follows the pointer.
    template <typename T, typename F>
    Self on_drag(std::shared_ptr<T> value, F preview) &&
    {
        return edit([&](Interactivity& i) {
            i.drag_listener = DragListener{
                std::move(value), TypeId::of<T>(),
                [preview = std::move(preview)](std::shared_ptr<void> const& v, Point<Pixels> offset, Window& w, App& a) {
                    return preview(*static_cast<T const*>(v.get()), offset, w, a);
                },
                nullptr};
        });
    }
    // `f(T const& dropped, Window&, App&)` when a T is dropped on the element.
    template <typename T, typename F>
    Self on_drop(F f) &&
    {
        return edit([&](Interactivity& i) {
            i.drop_listeners.emplace_back(TypeId::of<T>(), [f = std::move(f)](void const* value, Window& w, App& a) {
                f(*static_cast<T const*>(value), w, a);
            });
        });
    }
    // `f(bool hovered, Window&, App&)` when hovering starts and ends.
    template <typename F>
    Self on_hover(F f) && { return edit([&](Interactivity& i) { i.hover_listener.emplace(std::move(f)); }); }
    // The hover listener counts the pointer as hovering also after keyboard input.
    Self hover_after_keys() && { return edit([](Interactivity& i) { i.hover_after_keys = true; }); }
    // `build(Window&, App&)` returns the tooltip's view.
    template <typename F>
    Self tooltip(F build) && { return std::move(*this).set_tooltip(std::move(build), false); }
    // A tooltip the pointer may move onto.
    template <typename F>
    Self hoverable_tooltip(F build) && { return std::move(*this).set_tooltip(std::move(build), true); }
    Self tooltip_delay(std::chrono::milliseconds delay) && { return edit([&](Interactivity& i) { i.tooltip_delay = delay; }); }

    // ---- scrolling ----
    Self track_scroll(ScrollHandle const& handle) && { return edit([&](Interactivity& i) { i.scroll_handle = handle; }); }
    Self anchor_scroll(ScrollAnchor const& anchor) && { return edit([&](Interactivity& i) { i.scroll_anchor = anchor; }); }

    // ---- accessibility ----
    Self role(A11yRole role) && { return edit([&](Interactivity& i) { i.aria.ensure().role = role; }); }
    Self aria_label(util::SharedString label) && { return edit([&](Interactivity& i) { i.aria.ensure().label = std::move(label); }); }
    Self aria_value(util::SharedString value) && { return edit([&](Interactivity& i) { i.aria.ensure().value = std::move(value); }); }
    // Any other accessibility field: `f(AriaProperties&)`.
    template <typename F>
    Self aria(F&& f) && { return edit([&](Interactivity& i) { f(i.aria.ensure()); }); }
    Self a11y_active_descendant() && { return edit([](Interactivity& i) { i.a11y_active_descendant = true; }); }
    template <typename F>
    Self on_a11y_action(A11yAction action, F f) &&
    {
        return edit([&](Interactivity& i) { i.a11y_actions.emplace_back(action, std::move(f)); });
    }
    // `f(A11yNodeBuilder&, node id)` adds nodes under the element's node after its prepaint.
    template <typename F>
    Self a11y_children(F f) && { return edit([&](Interactivity& i) { i.a11y_children.emplace(std::move(f)); }); }

private:
    template <typename F>
    Self edit(F&& f)
    {
        Self& self = static_cast<Self&>(*this);
        f(self.interactivity());
        return std::move(self);
    }
    template <typename F>
    Self any_mouse_down(DispatchPhase wanted, F f) &&
    {
        return edit([&](Interactivity& i) {
            i.mouse_down_listeners.emplace_back([wanted, f = std::move(f)](MouseDownEvent const& e, DispatchPhase phase,
                                                                           Hitbox const& hitbox, Window& w, App& a) {
                if (phase == wanted && is_hovered(hitbox.id, w)) {
                    f(e, w, a);
                }
            });
        });
    }
    template <typename E, typename F>
    Self on_hovered(std::vector<HitboxListener<E>> Interactivity::*list, F f)
    {
        return edit([&](Interactivity& i) {
            (i.*list).emplace_back([f = std::move(f)](E const& e, DispatchPhase phase, Hitbox const& hitbox, Window& w, App& a) {
                if (phase == DispatchPhase::Bubble && is_hovered(hitbox.id, w)) {
                    f(e, w, a);
                }
            });
        });
    }
    template <typename E, typename F>
    Self on_key(std::vector<ElementKeyListener<E>> Interactivity::*list, DispatchPhase wanted, F f)
    {
        return edit([&](Interactivity& i) {
            (i.*list).emplace_back([wanted, f = std::move(f)](E const& e, DispatchPhase phase, Window& w, App& a) {
                if (phase == wanted) {
                    f(e, w, a);
                }
            });
        });
    }
    template <typename F>
    Self set_tooltip(F build, bool hoverable) &&
    {
        return edit([&](Interactivity& i) {
            i.tooltip_builder = TooltipBuilder{std::make_shared<Callback<AnyView(Window&, App&)>>(std::move(build)), hoverable};
        });
    }
};

}  // namespace vorn
