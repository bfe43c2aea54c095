#pragma once

// Popups, menus and dropdowns: children placed so that one corner or edge midpoint of their
// combined box sits at an anchor, kept inside the window, out of the parent's flow.

#include <cstdint>
#include <optional>
#include <utility>

#include <boost/container/small_vector.hpp>

#include "vorn/element/parent_element.h"

namespace vorn {

// The point of the children's box that is placed at the anchor.
enum class AnchorCorner : std::uint8_t {
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    TopCenter,
    BottomCenter,
    LeftCenter,
    RightCenter,
};

AnchorCorner mirror_horizontally(AnchorCorner corner);
AnchorCorner mirror_vertically(AnchorCorner corner);
// The box of `size` whose `corner` lies at `at`.
Bounds<Pixels> box_at_corner(AnchorCorner corner, Point<Pixels> at, Size<Pixels> size);

// What happens to a box that would leave the window.
struct AnchoredFitMode {
    enum class Kind : std::uint8_t { SnapToWindow, SnapToWindowWithMargin, SwitchAnchor };
    Kind kind = Kind::SwitchAnchor;
    Edges<Pixels> margins;

    static AnchoredFitMode snap_to_window() { return {Kind::SnapToWindow, {}}; }
    static AnchoredFitMode snap_to_window_with_margin(Edges<Pixels> margins)
    {
        return {Kind::SnapToWindowWithMargin, margins};
    }
    static AnchoredFitMode switch_anchor() { return {Kind::SwitchAnchor, {}}; }
};

// Whether the anchor is in window coordinates or relative to the element's own origin.
enum class AnchoredPositionMode : std::uint8_t { WindowSpace, LocalSpace };

// Everything that decides where the children go, apart from the element tree.
struct AnchoredPlacement {
    AnchorCorner anchor_corner = AnchorCorner::TopLeft;
    AnchoredFitMode fit_mode = AnchoredFitMode::switch_anchor();
    std::optional<Point<Pixels>> anchor_position;
    AnchoredPositionMode position_mode = AnchoredPositionMode::WindowSpace;
    std::optional<Point<Pixels>> offset;

    // Where a box of `size` goes for an element at `element_origin` in a viewport with the
    // window's client inset.
    Bounds<Pixels> place(Point<Pixels> element_origin, Size<Pixels> size, Size<Pixels> viewport, Pixels inset) const;
};

struct AnchoredState {
    boost::container::small_vector<LayoutId, 4> child_layout_ids;
};

class Anchored : public ParentElement<Anchored> {
public:
    using LayoutState = AnchoredState;
    struct PaintState {};

    Anchored anchor(AnchorCorner corner) &&;
    Anchored position(Point<Pixels> position) &&;
    Anchored offset(Point<Pixels> offset) &&;
    Anchored position_mode(AnchoredPositionMode mode) &&;
    Anchored fit_mode(AnchoredFitMode mode) &&;
    Anchored snap_to_window() && { return std::move(*this).fit_mode(AnchoredFitMode::snap_to_window()); }
    Anchored snap_to_window_with_margin(Edges<Pixels> margins) &&
    {
        return std::move(*this).fit_mode(AnchoredFitMode::snap_to_window_with_margin(margins));
    }

    ElementChildren& children_list() { return children_; }

    std::optional<ElementId> id() const { return std::nullopt; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app);
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState& state, Window& window, App& app);
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window& window, App& app);

private:
    ElementChildren children_;
    AnchoredPlacement placement_;
};

inline Anchored anchored() { return Anchored(); }

}  // namespace vorn
