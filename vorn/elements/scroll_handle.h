#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "vorn/geometry/geometry.h"
#include "vorn/input/scroll_physics.h"
#include "vorn/style/style.h"

namespace vorn {

enum class ScrollAlignment : std::uint8_t {
    // Moves the least that shows the child whole; a child already in view does not move.
    Nearest,
    // Puts the child's top at the top.
    Top,
};

struct ScrollHandleState {
    // The window-space bounds of each child of the scrolled element, as of its last prepaint.
    std::vector<Bounds<Pixels>> child_bounds;
    std::optional<std::pair<std::size_t, ScrollAlignment>> requested_item;
    // A child that holds its place on screen through the next layout: its index among that
    // layout's children and its top's distance below the element's top in the last one.
    std::optional<std::pair<std::size_t, Pixels>> kept_item;
    std::shared_ptr<Point<Pixels>> offset = std::make_shared<Point<Pixels>>();
    std::shared_ptr<gestures::OngoingScroll> axis_state = std::make_shared<gestures::OngoingScroll>();
    // The scrolled element's bounds, largest scroll distance and overflow at the last clamp.
    Bounds<Pixels> bounds;
    Size<Pixels> max_offset;
    Point<Overflow> overflow{Overflow::Visible, Overflow::Visible};
    bool scroll_to_bottom = false;
};

// A view's handle on the scrolling of an element it draws: it reads where the element is scrolled
// and how far it can go, and asks it to scroll. Copies share the state, which outlives the element.
// Offsets are never positive: content moves up and left as the offset decreases.
class ScrollHandle {
public:
    ScrollHandle() : state_(std::make_shared<ScrollHandleState>()) {}

    Point<Pixels> offset() const { return *state_->offset; }
    void set_offset(Point<Pixels> offset) { *state_->offset = offset; }
    Size<Pixels> max_offset() const { return state_->max_offset; }
    Bounds<Pixels> bounds() const { return state_->bounds; }
    std::vector<Bounds<Pixels>> const& child_bounds() const { return state_->child_bounds; }
    // Brings the child at `index` into view at the element's next prepaint (or the first one at
    // which the child exists).
    void scroll_to_item(std::size_t index, ScrollAlignment alignment = ScrollAlignment::Nearest)
    {
        state_->requested_item = {index, alignment};
    }
    // Keeps the child at `index` of the next layout `top` below the element's top, as it was in
    // the last one, by moving the offset as much as the content above it grew or shrank. A
    // request to bring a child into view goes first.
    void keep_item(std::size_t index, Pixels top) { state_->kept_item = {index, top}; }
    // Scrolls to the end vertically at the next prepaint.
    void scroll_to_bottom() { state_->scroll_to_bottom = true; }

    ScrollHandleState& state() const { return *state_; }
    friend bool operator==(ScrollHandle const& a, ScrollHandle const& b) { return a.state_ == b.state_; }

private:
    std::shared_ptr<ScrollHandleState> state_;
};

// A scroll handle plus a cell that receives the anchored element's origin (relative to the
// element offset it is drawn at) each prepaint.
struct ScrollAnchor {
    ScrollHandle handle;
    std::shared_ptr<Point<Pixels>> origin = std::make_shared<Point<Pixels>>();
};

// The extent of a set of child bounds: from the smallest left and top edges to the largest right
// and bottom edges (never below zero).
Size<Pixels> children_extent(std::span<Bounds<Pixels> const> children);

// Applies a pending scroll-to-item request against the children just laid out; a request for a
// child that does not exist yet stays pending. Without one, a kept child holds its place (that
// request lasts one layout). The handle's bounds are those of the last clamp.
void apply_requested_item(ScrollHandleState& state, std::span<Bounds<Pixels> const> children,
                          Point<Overflow> overflow);

// What the scroll clamp needs of the element and the window.
struct ScrollClampInput {
    Bounds<Pixels> bounds;
    Size<Pixels> content_size;
    // The padding of each side, resolved to pixels.
    Edges<Pixels> padding;
    Point<Overflow> overflow;
    float scale_factor = 1.0f;
};

// Keeps `offset` between minus the largest scroll distance and zero and writes it back; with a
// handle, also consumes its scroll-to-bottom request and records the overflow, the largest
// distance and the bounds. Answers the clamped offset.
Point<Pixels> clamp_scroll_offset(Point<Pixels>& offset, ScrollHandleState* handle, ScrollClampInput const& input);

// How far a wheel delta (in pixels) moves an element with `overflow`: a vertical wheel moves a
// horizontal-only scroller unless the axis is locked, and a diagonal delta moves only its larger
// axis (the vertical one on a tie) unless both axes may scroll at once.
Point<Pixels> wheel_movement(Point<Pixels> delta, Point<Overflow> overflow, bool axis_locked, bool both_axes);

}  // namespace vorn
