#pragma once

// How a frame answers the scroll requests the rest of the editor leaves behind: a scrollbar drag
// to a fraction of the page, revealing the caret's row, and keeping a found position in view by an
// animated scroll. Pure steps over the anchor, so that prepaint only places and asks.

#include <cstddef>
#include <optional>

#include "editor/drawn.h"
#include "editor/editor.h"
#include "editor/frame.h"
#include "editor/placement.h"

namespace editor::element {

// The block a fraction of the block count falls in, and how far into it (0 up to 1).
struct FractionAt {
    std::size_t block = 0;
    float within = 0.0f;
    friend bool operator==(FractionAt, FractionAt) = default;
};
FractionAt at_fraction(float fraction, std::size_t block_count);

// The anchor that brings the row into view with a margin of a quarter view (at most the row's
// height) above or below it; none when it is in view already. `top` and `bottom` are the view's
// edges; a row whose block was not placed is relative to that block placed alone at 0.
std::optional<frame::ScrollAnchor> reveal(placement::RowAt const& row, frame::ScrollAnchor anchor, float top,
                                          float bottom);

// One frame of keeping a position in view: the anchor (changed or not) and the request to store
// again while the scroll animates.
struct KeepStep {
    frame::ScrollAnchor anchor;
    bool moved = false;
    std::optional<KeepInView> again;
};
KeepStep keep_in_view(KeepInView const& request, placement::RowAt const& row, frame::ScrollAnchor anchor, float top,
                      float bottom, bool reduced_motion);

}  // namespace editor::element
