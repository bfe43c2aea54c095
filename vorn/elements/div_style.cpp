// An interactive element's style refined by its hover, press, focus and drag state.

#include "vorn/app/app.h"
#include "vorn/elements/div_hit_test.h"
#include "vorn/elements/div_interactivity.h"
#include "vorn/elements/group_hover.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

bool Interactivity::should_insert_hitbox(std::optional<CursorStyle> cursor) const
{
    // Layout must run first, since it sets the scroll offset and the focus handle tested here. The
    // cursor is passed in because it comes from the refined style. One reason is enough to need a
    // hitbox.
    return hitbox_behavior != HitboxBehaviour::Normal || window_control || cursor || group || scroll_offset || tracked_focus_handle ||
           hover_style || group_hover_style || hover_listener || !mouse_down_listeners.empty() ||
           !mouse_up_listeners.empty() || !mouse_move_listeners.empty() || !scroll_wheel_listeners.empty() ||
           !pinch_listeners.empty() || !mouse_pressure_listeners.empty() || !mouse_exit_listeners.empty() ||
           !file_drop_listeners.empty() || !drop_listeners.empty() || !click_listeners.empty() ||
           !aux_click_listeners.empty() || drag_listener || !drag_over_styles.empty() || tooltip_builder;
}

namespace {

// Hovered for styling: captured, or (unless the last input was a key) under the pointer. Touch
// input hovers nothing, not even the captured hitbox.
bool styled_as_hovered(HitboxId id, InputModality modality, Window& window)
{
    if (modality == InputModality::Touch) {
        return false;
    }
    return is_captured(id, window) || (modality != InputModality::Keyboard && is_under_pointer(id, window));
}

bool drag_over_hovered(HitboxId id, Window& window)
{
    // Unlike the hover test above, this does not rule out touch, so a drag made by touch can still
    // highlight its target.
    return is_captured(id, window) || (input_modality(window) != InputModality::Keyboard && is_under_pointer(id, window));
}

}  // namespace

Style Interactivity::compute_style_internal(Hitbox const* hitbox, InteractiveElementState* state, Window& window,
                                            App& app) const
{
    // Works on a fresh style and leaves the cached phase style alone.
    Style style;
    refine_style(style, hitbox, state, window, app);
    return style;
}

void Interactivity::refine_style(Style& style, Hitbox const* hitbox, InteractiveElementState* state, Window& window,
                                 App& app) const
{
    // Later refinements override earlier ones, so the order of the blocks is the priority. With a
    // red base, a blue hover style and a green active style, an element that is both hovered and
    // pressed comes out green.
    style.refine(base_style);
    InputModality const modality = input_modality(window);

    if (tracked_focus_handle) {
        FocusId const id = tracked_focus_handle->id();
        WindowInput* input = window.input();
        bool const focused = window.focused() == id;
        if (in_focus_style && input && input->within_focused(id, app)) {
            style.refine(*in_focus_style);
        }
        if (focus_style && focused) {
            style.refine(*focus_style);
        }
        // Focus gained by a click shows the focus style but not this one, until a key becomes the
        // latest input.
        if (focus_visible_style && focused && modality == InputModality::Keyboard) {
            style.refine(*focus_visible_style);
        }
    }

    // Hover styles are suspended during a drag, when the drag-over styles take their place.
    if (!app.active_drag) {
        if (group_hover_style) {
            // Groups are pushed during paint, so there the live hitbox decides. When no group is
            // found, the recorded flag is used instead; a group that is found but not hovered does
            // not fall back to it.
            if (std::optional<HitboxId> group = GroupHitboxes::get(group_hover_style->group, app)) {
                if (styled_as_hovered(*group, modality, window)) {
                    style.refine(group_hover_style->style);
                }
            } else if (state && state->hover_state && modality != InputModality::Touch && state->hover_state->group) {
                style.refine(group_hover_style->style);
            }
        }
        if (hover_style) {
            bool const hovered = hitbox ? styled_as_hovered(hitbox->id, modality, window)
                                        : state && state->hover_state && modality != InputModality::Touch &&
                                              state->hover_state->element;
            if (hovered) {
                style.refine(*hover_style);
            }
        }
    }

    if (hitbox && app.active_drag) {
        // The dragged value is taken out while the styles look at it, as a drop would.
        AnyDrag drag = std::move(*app.active_drag);
        // A moved-from optional still holds a value, so without the reset the callbacks would see
        // a drag that is active but emptied.
        app.active_drag.reset();
        // Without a predicate every drag is accepted; a refusal turns off both the group's and the
        // element's drag-over styles.
        if (!can_drop || (*can_drop)(drag.value.get(), window, app)) {
            for (auto const& [type, group_style] : group_drag_over_styles) {
                if (type != drag.value_type) {
                    continue;
                }
                std::optional<HitboxId> group = GroupHitboxes::get(group_style.group, app);
                if (group && drag_over_hovered(*group, window)) {
                    style.refine(group_style.style);
                }
            }
            for (auto const& [type, callback] : drag_over_styles) {
                if (type == drag.value_type && drag_over_hovered(hitbox->id, window)) {
                    style.refine(callback(drag.value.get(), window, app));
                }
            }
        }
        // Must be reached on each path through this block, as returning earlier would lose the
        // drag.
        app.active_drag = std::move(drag);
    }

    if (state) {
        // Created on first use so that the checks below can dereference it. The element's style
        // comes after the group's and overrides it.
        if (!state->clicked_state) {
            state->clicked_state = std::make_shared<ElementClickedState>();
        }
        if (group_active_style && state->clicked_state->group) {
            style.refine(group_active_style->style);
        }
        if (active_style && state->clicked_state->element) {
            style.refine(*active_style);
        }
    }
}

bool Interactivity::has_state_styles() const
{
    // Has to name each style that `refine_style` applies conditionally. One left out would let the
    // style be cached as plain, and later phases would miss the change of state.
    return in_focus_style || focus_style || focus_visible_style || hover_style || active_style || group_hover_style ||
           group_active_style || !drag_over_styles.empty() || !group_drag_over_styles.empty();
}

Style const& Interactivity::phase_style(Hitbox const* hitbox, InteractiveElementState* state, Window& window, App& app)
{
    // A style that does not depend on state is computed in the first phase and reused by the later
    // ones. Otherwise each call overwrites the same object, so a reference returned earlier then
    // shows the new values.
    if (phase_style_plain_ && phase_style_) {
        return *phase_style_;
    }
    phase_style_plain_ = !has_state_styles();
    // Refined in place: a style is near a kilobyte, and every element of a frame computes one.
    if (phase_style_) {
        *phase_style_ = Style{};
    } else {
        phase_style_.emplace();
    }
    refine_style(*phase_style_, hitbox, state, window, app);
    return *phase_style_;
}

std::optional<ContentMask<Pixels>> overflow_mask(Bounds<Pixels> bounds, Style const& style, Pixels rem_size,
                                                 ContentMask<Pixels> const& current)
{
    bool const clip_x = style.overflow.x != Overflow::Visible;
    bool const clip_y = style.overflow.y != Overflow::Visible;
    // An empty result means that this element adds no clipping.
    if (!clip_x && !clip_y) {
        return std::nullopt;
    }
    Bounds<Pixels> inner = bounds;
    // A transparent border takes no room from the mask. With a visible border of 2 on each side,
    // bounds at (10, 10) sized 100 by 50 become (12, 12) sized 96 by 46.
    if (style.border_color && !style.border_color->is_transparent()) {
        Edges<Pixels> const b = style.border_widths.map([&](AbsoluteLength w) { return w.to_pixels(rem_size); });
        inner = {{bounds.origin.x + b.left, bounds.origin.y + b.top},
                 {bounds.size.width - b.left - b.right, bounds.size.height - b.top - b.bottom}};
    }
    // An axis that does not clip keeps the current mask's extent, so content may overflow there.
    Bounds<Pixels> mask = inner;
    // If just x clips in that example and the current mask spans y from 0 to 600, the result keeps
    // x at 12 and width 96 but takes y 0 and height 600.
    if (!clip_y) {
        mask.origin.y = current.bounds.origin.y;
        mask.size.height = current.bounds.size.height;
    }
    if (!clip_x) {
        mask.origin.x = current.bounds.origin.x;
        mask.size.width = current.bounds.size.width;
    }
    return ContentMask<Pixels>{mask};
}

}  // namespace vorn
