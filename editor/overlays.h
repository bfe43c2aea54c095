#pragma once

// What floats above the page: the writing tools at the selection, the trigger at the caret, the
// proposal's tools, the open annotation's card and the markers in the left margin. The editor
// decides each frame which are shown and where they are anchored; these functions place them
// inside the window, and the element hands them to the window as deferred draws.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "editor/tools.h"
#include "vorn/geometry/geometry.h"

namespace editor::overlays {

// Draw priorities of the deferred overlays: lower ones draw first.
inline constexpr std::uint64_t tools_priority = 0;
inline constexpr std::uint64_t caret_tools_priority = 1;
inline constexpr std::uint64_t markers_priority = 2;
inline constexpr std::uint64_t card_priority = 3;

struct Placed {
    vorn::Point<vorn::Pixels> origin;
    selection_tools::Placement placement = selection_tools::Placement::Above;
    friend bool operator==(Placed, Placed) = default;
};

// The selection tools above the selection's first row, or below it when they would come closer
// than half a rem to the window's top; centred on the anchor and kept inside the window.
// `below_size` is asked for only when the tools go below.
template <typename MeasureBelow>
Placed place_selection_tools(vorn::Bounds<vorn::Pixels> anchor, vorn::Size<vorn::Pixels> above_size,
                             MeasureBelow below_size, vorn::Size<vorn::Pixels> viewport, float rem);

// The annotation card centred under its annotation, or above it when it would pass the window's
// bottom, never nearer than 0.75 rem to the window's edges; whether it went above.
std::pair<vorn::Point<vorn::Pixels>, bool> place_card(vorn::Bounds<vorn::Pixels> anchor, vorn::Size<vorn::Pixels> size,
                                                      vorn::Size<vorn::Pixels> viewport, float rem);

// A held passage's card beside the column at the passage's top, 2.5 rem right of the column, when
// it fits inside the element and the window; else under the passage, or over it when the room
// below is short; kept 0.75 rem inside the window. Whether it went above the passage.
std::pair<vorn::Point<vorn::Pixels>, bool> place_passage_card(vorn::Bounds<vorn::Pixels> anchor, float column_right,
                                                              float bounds_right, vorn::Size<vorn::Pixels> size,
                                                              vorn::Size<vorn::Pixels> viewport, float rem);

// Tools at a point, kept half a rem inside the window.
vorn::Point<vorn::Pixels> place_at_point(vorn::Point<vorn::Pixels> point, vorn::Size<vorn::Pixels> size,
                                         vorn::Size<vorn::Pixels> viewport, float rem);

// The tops of margin markers wanted at `tops` (sorted) with `heights`: each stacks below the one
// before when they would overlap.
std::vector<float> stack(std::span<float const> tops, std::span<float const> heights);

// ---- template ------------------------------------------------------------------------------

float clamp_inside(float value, float size, float extent, float margin);

template <typename MeasureBelow>
Placed place_selection_tools(vorn::Bounds<vorn::Pixels> anchor, vorn::Size<vorn::Pixels> above_size,
                             MeasureBelow below_size, vorn::Size<vorn::Pixels> viewport, float rem)
{
    vorn::Size<vorn::Pixels> size = above_size;
    float y = anchor.top().value - size.height.value - rem / 8.0f;
    selection_tools::Placement placement = selection_tools::Placement::Above;
    if (y < rem / 2.0f) {
        size = below_size();
        y = anchor.bottom().value + rem / 8.0f;
        placement = selection_tools::Placement::Below;
    }
    float const x = anchor.left().value + anchor.size.width.value / 2.0f - size.width.value / 2.0f;
    return {{vorn::px(std::round(clamp_inside(x, size.width.value, viewport.width.value, rem / 2.0f))),
             vorn::px(std::round(clamp_inside(y, size.height.value, viewport.height.value, rem / 2.0f)))},
            placement};
}

}  // namespace editor::overlays
