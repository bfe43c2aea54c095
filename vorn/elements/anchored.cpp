// The anchored element: popups placed at a corner of their anchor and kept inside the window.

#include "vorn/elements/anchored.h"

#include <cmath>

#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace vorn {

// Lays the children out in one absolutely positioned flex box, then shifts them as a group so the
// chosen point of their combined bounds meets the anchor. The builder methods only fill
// placement_, and place() turns that into a window box with the corner helpers and snap_axis.
// request_layout stores the children's layout ids in AnchoredState and prepaint looks up their
// bounds through them, so layout must come first. The shift reaches the children as an element
// offset during their prepaint; paint adds none.
AnchorCorner mirror_horizontally(AnchorCorner corner)
{
    switch (corner) {
    case AnchorCorner::TopLeft: return AnchorCorner::TopRight;
    case AnchorCorner::TopRight: return AnchorCorner::TopLeft;
    case AnchorCorner::BottomLeft: return AnchorCorner::BottomRight;
    case AnchorCorner::BottomRight: return AnchorCorner::BottomLeft;
    case AnchorCorner::LeftCenter: return AnchorCorner::RightCenter;
    case AnchorCorner::RightCenter: return AnchorCorner::LeftCenter;
    case AnchorCorner::TopCenter:
    case AnchorCorner::BottomCenter: return corner;
    }
    return corner;
}

// Swaps top and bottom and keeps the horizontal part. The side midpoints lie on the mirror line
// and come back unchanged, and applying it twice restores the corner.
AnchorCorner mirror_vertically(AnchorCorner corner)
{
    switch (corner) {
    case AnchorCorner::TopLeft: return AnchorCorner::BottomLeft;
    case AnchorCorner::BottomLeft: return AnchorCorner::TopLeft;
    case AnchorCorner::TopRight: return AnchorCorner::BottomRight;
    case AnchorCorner::BottomRight: return AnchorCorner::TopRight;
    case AnchorCorner::TopCenter: return AnchorCorner::BottomCenter;
    case AnchorCorner::BottomCenter: return AnchorCorner::TopCenter;
    case AnchorCorner::LeftCenter:
    case AnchorCorner::RightCenter: return corner;
    }
    return corner;
}

// Subtracts the corner's own position inside the box from `at`. With `at` (100, 50) and a size of
// 40 by 20, BottomRight gives origin (60, 30) and TopCenter gives (80, 50).
Bounds<Pixels> box_at_corner(AnchorCorner corner, Point<Pixels> at, Size<Pixels> size)
{
    Pixels const w = size.width;
    Pixels const h = size.height;
    Point<Pixels> origin = at;
    switch (corner) {
    case AnchorCorner::TopLeft: break;
    case AnchorCorner::TopRight: origin.x -= w; break;
    case AnchorCorner::BottomLeft: origin.y -= h; break;
    case AnchorCorner::BottomRight: origin = {at.x - w, at.y - h}; break;
    case AnchorCorner::TopCenter: origin.x -= w / 2.0f; break;
    case AnchorCorner::BottomCenter: origin = {at.x - w / 2.0f, at.y - h}; break;
    case AnchorCorner::LeftCenter: origin.y -= h / 2.0f; break;
    case AnchorCorner::RightCenter: origin = {at.x - w, at.y - h / 2.0f}; break;
    }
    return {origin, size};
}

namespace {

// Moves a box back inside [0, limit) on one axis: its far edge first, then its origin, so a box
// larger than the window ends up at the near edge.
Pixels snap_axis(Pixels origin, Pixels extent, Pixels limit, Pixels inset, Pixels near_margin, Pixels far_margin)
{
    // Inset and margin count only once the edge is crossed. With limit 800, inset 0 and far margin
    // 8, a 200 wide box at 596 stays, while one at 650 moves to 592.
    if (origin + extent > limit) {
        origin = limit - inset - far_margin - extent;
    }
    // Also catches an origin that the step above made negative: an extent of 900 in a limit of 800
    // gives -100, then 0 without inset or margin.
    if (origin < px(0)) {
        origin = inset + near_margin;
    }
    return origin;
}

}  // namespace

Bounds<Pixels> AnchoredPlacement::place(Point<Pixels> element_origin, Size<Pixels> size, Size<Pixels> viewport,
                                        Pixels inset) const
{
    Point<Pixels> const shift = offset.value_or(Point<Pixels>{});
    // The anchor in window coordinates. In local space the anchor is relative to the element, and
    // so is a switched box: it stays beside the element, not beside the window's corner.
    Point<Pixels> anchor;
    if (position_mode == AnchoredPositionMode::WindowSpace) {
        // Without an explicit position the popup opens at the element's own origin.
        anchor = anchor_position.value_or(element_origin);
    } else {
        anchor = element_origin + anchor_position.value_or(Point<Pixels>{});
    }
    AnchorCorner corner = anchor_corner;
    Bounds<Pixels> box = box_at_corner(corner, anchor + shift, size);

    if (fit_mode.kind == AnchoredFitMode::Kind::SwitchAnchor) {
        auto fits_horizontally = [&](Bounds<Pixels> const& b) { return b.left() >= px(0) && b.right() <= viewport.width; };
        auto fits_vertically = [&](Bounds<Pixels> const& b) { return b.top() >= px(0) && b.bottom() <= viewport.height; };
        if (!fits_horizontally(box)) {
            AnchorCorner const mirrored = mirror_horizontally(corner);
            // Measured from the bare anchor, so a box that switches sides does not carry the
            // configured offset.
            Bounds<Pixels> candidate = box_at_corner(mirrored, anchor, size);
            // The mirrored corner is taken only if it fits. In an 800 wide viewport, a 200 wide
            // TopLeft box at 700 would end at 900, while TopRight spans 500 to 700 and wins.
            if (fits_horizontally(candidate)) {
                box = candidate;
                corner = mirrored;
            }
        }
        if (!fits_vertically(box)) {
            // Starts from the corner the horizontal step settled on, so both switches can combine
            // and TopLeft can end as BottomRight.
            Bounds<Pixels> candidate = box_at_corner(mirror_vertically(corner), anchor, size);
            if (fits_vertically(candidate)) {
                box = candidate;
            }
        }
    }

    Edges<Pixels> const margins = fit_mode.kind == AnchoredFitMode::Kind::SnapToWindowWithMargin
                                      ? fit_mode.margins
                                      : Edges<Pixels>{};
    // Runs for every fit mode, so a box that fits on neither side of its anchor is still pulled
    // in. A box already within the viewport is left as it is.
    box.origin.x = snap_axis(box.origin.x, size.width, viewport.width, inset, margins.left, margins.right);
    box.origin.y = snap_axis(box.origin.y, size.height, viewport.height, inset, margins.top, margins.bottom);
    return box;
}

// Like the other builder methods, this consumes the element and returns it, so calls chain on a
// temporary and a named element needs std::move.
Anchored Anchored::anchor(AnchorCorner corner) &&
{
    placement_.anchor_corner = corner;
    return std::move(*this);
}

Anchored Anchored::position(Point<Pixels> position) &&
{
    placement_.anchor_position = position;
    return std::move(*this);
}

Anchored Anchored::offset(Point<Pixels> offset) &&
{
    placement_.offset = offset;
    return std::move(*this);
}

Anchored Anchored::position_mode(AnchoredPositionMode mode) &&
{
    placement_.position_mode = mode;
    return std::move(*this);
}

Anchored Anchored::fit_mode(AnchoredFitMode mode) &&
{
    placement_.fit_mode = mode;
    return std::move(*this);
}

std::pair<LayoutId, AnchoredState> Anchored::request_layout(GlobalElementId const*, Window& window, App& app)
{
    AnchoredState state;
    for (AnyElement& child : children_) {
        state.child_layout_ids.push_back(child.request_layout(window, app));
    }
    Style style;
    style.position = Position::Absolute;
    style.display = Display::Flex;
    LayoutId id = window.request_layout(style, {state.child_layout_ids.data(), state.child_layout_ids.size()}, app);
    return {id, std::move(state)};
}

Anchored::PaintState Anchored::prepaint(GlobalElementId const*, Bounds<Pixels> bounds, AnchoredState& state,
                                        Window& window, App& app)
{
    // With no children `combined` would stay empty, and it is dereferenced below.
    if (state.child_layout_ids.empty()) {
        return {};
    }
    std::optional<Bounds<Pixels>> combined;
    for (LayoutId child : state.child_layout_ids) {
        Bounds<Pixels> const child_bounds = window.layout_bounds(child);
        // Grows to enclose every child: spans of 10 to 50 and 40 to 120 give 10 to 120.
        combined = combined ? combined->union_with(child_bounds) : child_bounds;
    }
    Bounds<Pixels> const box = placement_.place(bounds.origin, combined->size, window.viewport_size(),
                                                window.client_inset.value_or(px(0)));
    // Halves away from zero, as `std::round` does.
    Point<Pixels> const offset{(box.origin.x - bounds.origin.x).round(), (box.origin.y - bounds.origin.y).round()};
    if (offset.x.value == 0.0f && offset.y.value == 0.0f) {
        for (AnyElement& child : children_) {
            child.prepaint(window, app);
        }
        return {};
    }
    // Added to the current offset so that shifts from enclosing elements are kept. The pop below
    // must match it, or later elements would be displaced too.
    window.push_element_offset(window.element_offset() + offset);
    for (AnyElement& child : children_) {
        child.prepaint(window, app);
    }
    window.pop_element_offset();
    return {};
}

void Anchored::paint(GlobalElementId const*, Bounds<Pixels>, AnchoredState&, PaintState&, Window& window, App& app)
{
    for (AnyElement& child : children_) {
        child.paint(window, app);
    }
}

}  // namespace vorn
