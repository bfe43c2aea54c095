// Scroll handles: scrolling a child into view, clamping offsets, and wheel movement.

#include "vorn/elements/scroll_handle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vorn {

// Measures the box around the children from their own edges, so space before the first child is
// not counted: tops from 20 and bottoms to 120 give a height of 100. No children gives a zero
// size, which the early return must supply because `left` and `top` start at the largest float.
Size<Pixels> children_extent(std::span<Bounds<Pixels> const> children)
{
    if (children.empty()) {
        return {};
    }
    Pixels left = px(std::numeric_limits<float>::max());
    Pixels top = left;
    Pixels right = px(0);
    Pixels bottom = px(0);
    for (Bounds<Pixels> const& child : children) {
        left = std::min(left, child.left());
        top = std::min(top, child.top());
        right = std::max(right, child.right());
        bottom = std::max(bottom, child.bottom());
    }
    return {right - left, bottom - top};
}

namespace {

// The offset along one axis that shows a child of `start` and `length` in a viewport of
// `view_start` and `view_length`, moving as little as possible.
Pixels nearest(Pixels offset, Pixels view_start, Pixels view_length, Pixels start, Pixels length)
{
    // A child longer than the view can't be shown whole, so its start is lined up with the view's
    // start.
    if (length > view_length) {
        return view_start - start;
    }
    if (start + offset < view_start) {
        return view_start - start;
    }
    // With a view of 0 to 100, an offset of 0 and a child at 130 of length 20, this gives 100 -
    // 150 = -50, which puts the child's end on the view's end.
    if (view_start + view_length < start + offset + length) {
        return view_start + view_length - (start + length);
    }
    return offset;
}

}  // namespace

void apply_requested_item(ScrollHandleState& state, std::span<Bounds<Pixels> const> children, Point<Overflow> overflow)
{
    // Taken out on every call, so a kept item lasts for one call even when a requested item
    // overrides it.
    std::optional<std::pair<std::size_t, Pixels>> const kept = std::exchange(state.kept_item, std::nullopt);
    if (!state.requested_item && kept && kept->first < children.size()) {
        // The offset absorbs what the child moved: kept at 200 below the view's top but now laid
        // out at 240, it lowers the offset by 40 and the child stays put on screen.
        state.offset->y = state.offset->y - (children[kept->first].top() - state.bounds.top() - kept->second);
        return;
    }
    // A request for a child that isn't there yet stays pending, since only an applied one is reset
    // below.
    if (!state.requested_item || state.requested_item->first >= children.size()) {
        return;
    }
    auto const [index, alignment] = *state.requested_item;
    Bounds<Pixels> const child = children[index];
    Bounds<Pixels> const view = state.bounds;
    Point<Pixels>& offset = *state.offset;
    if (alignment == ScrollAlignment::Top) {
        offset.y = view.top() - child.top();
    } else if (overflow.y == Overflow::Scroll) {
        // Children's bounds are taken without the offset, which `nearest` adds itself.
        offset.y = nearest(offset.y, view.top(), view.size.height, child.top(), child.size.height);
    }
    if (overflow.x == Overflow::Scroll) {
        offset.x = nearest(offset.x, view.left(), view.size.width, child.left(), child.size.width);
    }
    state.requested_item.reset();
}

namespace {

// A padding on the device pixel grid, as layout places it.
Pixels on_device_grid(Pixels p, float scale_factor)
{
    return px(snap_to_device(p.value * scale_factor) / scale_factor);
}

// Two decimals, so that layout's float noise does not leave a scroll distance of a hair.
Pixels max_distance(Pixels content, Pixels padding, Pixels viewport)
{
    float const max = std::round((content + padding - viewport).value * 100.0f) / 100.0f;
    return px(max > 0.0f ? max : 0.0f);
}

}  // namespace

Point<Pixels> clamp_scroll_offset(Point<Pixels>& offset, ScrollHandleState* handle, ScrollClampInput const& input)
{
    bool to_bottom = false;
    if (handle) {
        handle->overflow = input.overflow;
        // The request is used up here, so later calls clamp normally and the user can scroll away
        // from the bottom.
        to_bottom = std::exchange(handle->scroll_to_bottom, false);
    }
    float const s = input.scale_factor;
    Pixels const padding_x = on_device_grid(input.padding.left, s) + on_device_grid(input.padding.right, s);
    Pixels const padding_y = on_device_grid(input.padding.top, s) + on_device_grid(input.padding.bottom, s);
    Size<Pixels> const max{max_distance(input.content_size.width, padding_x, input.bounds.size.width),
                           max_distance(input.content_size.height, padding_y, input.bounds.size.height)};
    // 0 - max rather than -max: a distance of zero must give plus zero, which is the offset's rest.
    offset.x = std::clamp(offset.x, px(0) - max.width, px(0));
    // Offsets run from minus the largest distance, the far end, up to zero: content of 500 in a
    // view of 200 without padding allows -300 to 0.
    offset.y = to_bottom ? px(0) - max.height : std::clamp(offset.y, px(0) - max.height, px(0));
    if (handle) {
        handle->max_offset = max;
        handle->bounds = input.bounds;
    }
    return offset;
}

Point<Pixels> wheel_movement(Point<Pixels> delta, Point<Overflow> overflow, bool axis_locked, bool both_axes)
{
    bool const scroll_x = overflow.x == Overflow::Scroll;
    bool const scroll_y = overflow.y == Overflow::Scroll;
    Point<Pixels> movement;
    if (scroll_x) {
        // An element that scrolls only sideways takes a purely vertical wheel delta as horizontal
        // movement, unless the axis is locked.
        movement.x = (delta.x.is_zero() && !axis_locked && !scroll_y) ? delta.y : delta.x;
    }
    if (scroll_y) {
        movement.y = (delta.y.is_zero() && !scroll_x && !axis_locked) ? delta.x : delta.y;
    }
    // Keeps only the larger movement when both axes would move, with a tie going to the vertical:
    // (3, -5) becomes (0, -5).
    if (!movement.x.is_zero() && !movement.y.is_zero() && !both_axes) {
        if (std::fabs(movement.x.value) > std::fabs(movement.y.value)) {
            movement.y = px(0);
        } else {
            movement.x = px(0);
        }
    }
    return movement;
}

}  // namespace vorn
