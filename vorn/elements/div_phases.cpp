// An interactive element's layout, prepaint and paint with its state taken from the window's store.

#include "vorn/app/app.h"
#include "vorn/elements/div_hit_test.h"
#include "vorn/elements/div_interactivity.h"
#include "vorn/elements/group_hover.h"
#include "vorn/elements/tooltip.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

// Runs `f(InteractiveElementState*)` with the element's state taken out of the window's store
// (made on first use) and put back after; without an id, with none.
template <typename F>
auto with_interactive_state(GlobalElementId const* id, Window& window, F&& f)
{
    using R = std::invoke_result_t<F&, InteractiveElementState*>;
    // Callbacks must allow for a null state: an element without an id keeps nothing from one frame
    // to the next.
    if (!id) {
        return f(nullptr);
    }
    return window.with_element_state<InteractiveElementState>(
        *id, [&](std::optional<InteractiveElementState> previous, Window&) {
            // Moving the previous state out avoids copying it; an element seen for the first time
            // starts from a default one.
            InteractiveElementState state = previous ? std::move(*previous) : InteractiveElementState{};
            // `f` must finish before the state is moved into the pair, since it edits that state
            // through the pointer. The result is stored in a variable, so `f` has to return a
            // value and cannot be void.
            R result = f(&state);
            return std::pair{std::move(result), std::move(state)};
        });
}

// Runs `f` with the style's text refinement pushed, when it has any.
template <typename F>
void with_text_style(Style const& style, Window& window, F&& f)
{
    // Decided once, before `f` runs, so that the push and the pop stay paired.
    bool const pushed = !style.text.is_empty();
    if (pushed) {
        window.push_text_style(style.text);
    }
    f();
    if (pushed) {
        window.pop_text_style();
    }
}

// Runs `f` with the provider's image cache in effect for the subtree, when there is a provider.
template <typename F>
decltype(auto) with_image_cache(ImageCacheProvider* provider, Window& window, App& app, F&& f)
{
    if (!provider) {
        return f();
    }
    // The provider is called before the push, so while it runs the enclosing cache is still the
    // top of the stack.
    window.image_cache_stack.push_back((*provider)(window, app));
    // The pop sits in a destructor so that it happens after `f` has produced its return value, and
    // also if `f` throws.
    struct Pop {
        Window& window;
        ~Pop() { window.image_cache_stack.pop_back(); }
    } pop{window};
    return f();
}

Edges<Pixels> resolved_padding(Style const& style, Bounds<Pixels> bounds, Pixels rem_size)
{
    // Relative top and bottom paddings are measured against the height, left and right ones
    // against the width. In a 200 by 100 element, a tenth is 10 at the top and 20 at the left.
    return {style.padding.top.to_pixels(bounds.size.height, rem_size),
            style.padding.right.to_pixels(bounds.size.width, rem_size),
            style.padding.bottom.to_pixels(bounds.size.height, rem_size),
            style.padding.left.to_pixels(bounds.size.width, rem_size)};
}

}  // namespace

LayoutId Interactivity::request_layout(GlobalElementId const* id, Window& window, App& app, LayoutContent content)
{
    return with_image_cache(image_cache.get(), window, app, [&] { return request_layout_with_state(id, window, app, content); });
}

LayoutId Interactivity::request_layout_with_state(GlobalElementId const* id, Window& window, App& app,
                                                  LayoutContent content)
{
    return with_interactive_state(id, window, [&](InteractiveElementState* state) {
        // Done before the style is computed, so an element whose press turned into a drag is no
        // longer styled as pressed. Both values are cleared through their pointers, which stay in
        // place for anything else that shares them.
        if (app.active_drag && state) {
            // A press that became a drag can no longer click.
            if (state->pending_mouse_down) {
                state->pending_mouse_down->reset();
            }
            if (state->clicked_state) {
                *state->clicked_state = {};
            }
        }
        // A handle supplied from outside wins. Otherwise one is made once and kept in the
        // element's state, so the element has the same focus identity in every frame; without an
        // id there is no state and no handle is made here.
        if (focusable && state && !tracked_focus_handle) {
            if (!state->focus_handle) {
                state->focus_handle = app.focus_handle();
            }
            // Applied at each layout, because the handle outlives the frame and the element's tab
            // settings may have changed since.
            state->focus_handle->set_tab_stop(tab_stop);
            if (tab_index) {
                state->focus_handle->set_tab_index(*tab_index);
            }
            // Must be set before the style is computed, as the focus styles are skipped without a
            // tracked handle. Prepaint and paint read it too, for the hitbox test and the tab
            // stops.
            tracked_focus_handle = *state->focus_handle;
        }
        if (scroll_handle) {
            scroll_offset = scroll_handle->state().offset;
            scroll_axis_state = scroll_handle->state().axis_state;
        } else if (state && (base_style.overflow.x == Overflow::Scroll || base_style.overflow.y == Overflow::Scroll)) {
            // The offset and the axis state are created together, so checking one is enough. The
            // test above reads the base style, so a scroll overflow that comes from a hover or
            // focus style alone does not create an offset.
            if (!state->scroll_offset) {
                state->scroll_offset = std::make_shared<Point<Pixels>>();
                state->scroll_axis_state = std::make_shared<gestures::OngoingScroll>();
            }
            scroll_offset = state->scroll_offset;
            scroll_axis_state = state->scroll_axis_state;
        }
        // There is no hitbox yet, so hover comes from the flags recorded in the state, and
        // drag-over styles do not apply.
        Style const& style = phase_style(nullptr, state, window, app);
        LayoutId layout_id;
        with_text_style(style, window, [&] { layout_id = content(style, window, app); });
        return layout_id;
    });
}

std::optional<Hitbox> Interactivity::prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, Size<Pixels> content_size_,
                                              Window& window, App& app, PrepaintContent content)
{
    // Stored first because clamping the scroll position below depends on it.
    content_size = content_size_;
    prepaint_focus(id, window, app);
    return with_interactive_state(id, window, [&](InteractiveElementState* state) {
        Style const& style = phase_style(nullptr, state, window, app);
        if (state) {
            pressed_snapshot = state->clicked_state && state->clicked_state->element;
            // Layout and prepaint have no hitbox to test, so this record is what they read for
            // hover. It is allocated just for elements with a hover style to apply.
            if (!state->hover_state && (hover_style || group_hover_style)) {
                state->hover_state = std::make_shared<ElementHoverState>();
            }
            // An element that has lost its tooltip builder drops the tooltip left in its state,
            // while one that still has a builder registers its active tooltip again for this
            // frame.
            if (!tooltip_builder) {
                state->active_tooltip.reset();
                if (state->long_press_tooltip) {
                    *state->long_press_tooltip = false;
                }
            } else if (state->active_tooltip) {
                tooltip_id = set_tooltip_on_window(state->active_tooltip, window);
            }
        }
        std::optional<Hitbox> hitbox;
        with_text_style(style, window, [&] {
            // The mask is in force before the hitbox is inserted, so the mask handed to the hitbox
            // already includes this element's own clipping.
            window.with_content_mask(overflow_mask(bounds, style, window.rem_size(), window.content_mask()), [&] {
                if (should_insert_hitbox(style.mouse_cursor)) {
                    if (WindowInput* input = window.input()) {
                        hitbox = input->insert_hitbox(bounds, window.content_mask().bounds, hitbox_behavior);
                    }
                }
                Point<Pixels> const offset = clamp_scroll_position(bounds, style, window);
                // With display none the children are skipped, but the hitbox and the scroll clamp
                // above have already been handled.
                if (style.display != Display::None) {
                    with_image_cache(image_cache.get(), window, app, [&] { content(style, offset, window, app); });
                }
            });
        });
        return hitbox;
    });
}

Point<Pixels> Interactivity::clamp_scroll_position(Bounds<Pixels> bounds, Style const& style, Window& window)
{
    if (!scroll_offset) {
        return {};
    }
    // Uses the content size saved by prepaint, so calling this earlier would clamp against an
    // outdated size.
    ScrollClampInput const input{bounds, content_size, resolved_padding(style, bounds, window.rem_size()), style.overflow,
                                 window.scale_factor()};
    return clamp_scroll_offset(*scroll_offset, scroll_handle ? &scroll_handle->state() : nullptr, input);
}

void Interactivity::paint(GlobalElementId const* id, Bounds<Pixels> bounds, std::optional<Hitbox> const& hitbox,
                          Window& window, App& app, PaintContent content)
{
    with_image_cache(image_cache.get(), window, app, [&] { paint_with_state(id, bounds, hitbox, window, app, content); });
}

void Interactivity::paint_with_state(GlobalElementId const* id, Bounds<Pixels> bounds,
                                     std::optional<Hitbox> const& hitbox, Window& window, App& app, PaintContent content)
{
    with_interactive_state(id, window, [&](InteractiveElementState* state) -> bool {
        // Empty means there was no hitbox to test, which differs from false, a hitbox that is not
        // hovered.
        hovered_snapshot = hitbox ? std::optional<bool>(is_hovered(hitbox->id, window)) : std::nullopt;
        // The first phase with a hitbox, so hover is tested live and drag-over styles can apply.
        // Those styles affect painting but not the layout, which was made without them.
        Style const& style = phase_style(hitbox ? &*hitbox : nullptr, state, window, app);
        paint_hover_group_handler(window, app);
        // A hidden element paints nothing, and its children, listeners and tab stops are skipped
        // with it. The hover group handler has already run by then.
        if (style.visibility == Visibility::Hidden) {
            return false;
        }
        window.with_element_opacity(style.opacity, [&] {
            Pixels const rem = window.rem_size();
            Corners<Pixels> const radii = clamp_radii_for_quad_size(
                style.corner_radii.map([&](AbsoluteLength r) { return r.to_pixels(rem); }), bounds.size);
            // The order sets what covers what: drop shadows, background, inset shadows, content,
            // then the border on top.
            window.paint_drop_shadows(bounds, radii, style.box_shadow);
            if (style.background && !style.background->is_transparent()) {
                window.paint_quad(PaintQuad{.background = *style.background, .bounds = bounds, .corner_radii = radii});
            }
            window.paint_inset_shadows(bounds, radii, style.box_shadow);

            with_text_style(style, window, [&] {
                window.with_content_mask(overflow_mask(bounds, style, rem, window.content_mask()), [&] {
                    TabStopMap* tab_stops = window.input() ? &window.input()->next_frame().tab_stops : nullptr;
                    // A group needs both the flag and an index. The answer is kept so that the
                    // matching end is called exactly when a group was begun.
                    bool const group_opened = tab_stops && tab_group && tab_index;
                    if (group_opened) {
                        tab_stops->begin_group(*tab_index);
                    }
                    if (tab_stops && tracked_focus_handle) {
                        // Inserted after the group opens and before the content paints, so the
                        // element's own handle belongs to its group and is entered ahead of its
                        // children's.
                        tab_stops->insert(*tracked_focus_handle);
                        if (holds_focus) {
                            // `tab_stops` is non-null here, which implies that the window has an
                            // input. If several elements hold focus, the one painted last wins.
                            window.input()->next_frame().focus_holder = tracked_focus_handle->id();
                        }
                    }
                    if (hitbox) {
                        if (WindowInput* input = window.input()) {
                            // During a drag the element's own cursor is ignored. The drag's
                            // cursor, if it has one, is set without tying it to a hitbox.
                            if (!app.active_drag && style.mouse_cursor) {
                                input->set_cursor_style(*style.mouse_cursor, hitbox->id);
                            } else if (app.active_drag && app.active_drag->cursor_style) {
                                input->set_cursor_style(*app.active_drag->cursor_style, std::nullopt);
                            }
                        }
                        // Descendants look the group up while the content paints, so the push must
                        // come before it and the pop after it. This element's own style was
                        // computed earlier and does not see this push.
                        if (group) {
                            GroupHitboxes::push(*group, hitbox->id, app);
                        }
                        if (window_control) {
                            window.insert_window_control_hitbox(*window_control, *hitbox);
                        }
                        paint_mouse_listeners(*hitbox, state, window, app);
                        paint_scroll_listener(*hitbox, style, window);
                    }
                    // Outside the hitbox test, so keys and accessibility actions also work for
                    // elements that need no hitbox.
                    paint_keyboard_listeners(window);
                    paint_a11y_actions(id, window);
                    if (style.display != Display::None) {
                        content(style, window, app);
                    }
                    // Repeats the condition of the push, and stays outside the display test so
                    // that skipped content cannot leave the group on the stack.
                    if (hitbox && group) {
                        GroupHitboxes::pop(*group, app);
                    }
                    if (group_opened) {
                        tab_stops->end_group();
                    }
                });
            });

            // Painted after the content mask is gone, because that mask ends at the border's inner
            // edge and would cut the border away.
            Edges<Pixels> const widths = style.border_widths.map([&](AbsoluteLength w) { return w.to_pixels(rem); });
            bool const any_width = widths.top > px(0) || widths.right > px(0) || widths.bottom > px(0) || widths.left > px(0);
            if (style.border_color && !style.border_color->is_transparent() && any_width) {
                // The background is transparent because this quad lies over the content, which a
                // filled one would hide.
                window.paint_quad(PaintQuad{.border_style = style.border_style,
                                            .background = solid_background(transparent_black()),
                                            .bounds = bounds,
                                            .corner_radii = radii,
                                            .border_widths = widths,
                                            .border_color = *style.border_color});
            }
        });
        return true;
    });
}

}  // namespace vorn
