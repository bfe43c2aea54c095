// Answering the editor's scroll requests in a frame.

#include "editor/element_scroll.h"

#include <algorithm>
#include <cmath>

namespace editor::element {

// Computes scroll anchors from a fraction, a row's place and the view's edges. An anchor's offset
// runs from its block's top to the view's top, so raising it scrolls further down the page. The
// functions keep no state, so keep_in_view hands back the request that the next frame has to pass
// in again. Fractions count blocks, not pixels: 0.25 of 10 blocks gives x = 2.5, block 2 and half
// way in.
FractionAt at_fraction(float fraction, std::size_t block_count)
{
    if (block_count == 0) {
        return {};
    }
    float const x = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(block_count);
    std::size_t const block = std::min(static_cast<std::size_t>(std::floor(x)), block_count - 1);
    return {block, x - std::trunc(x)};
}

std::optional<frame::ScrollAnchor> reveal(placement::RowAt const& row, frame::ScrollAnchor anchor, float top,
                                          float bottom)
{
    float const view = bottom - top;
    float const margin = std::min(0.25f * view, row.height);
    if (!row.found) {
        // A row in an earlier block lands near the view's top, any other near its bottom, so the
        // page moves no further than needed.
        return row.block < anchor.block ? frame::ScrollAnchor{row.block, row.top - margin}
                                        : frame::ScrollAnchor{row.block, row.top + row.height + margin - view};
    }
    if (row.top - margin < top) {
        anchor.offset += (row.top - margin) - top;
    } else if (row.top + row.height + margin > bottom) {
        // In a view from 0 to 400, a row 20 high at 390 has a margin of 20 and ends at 430, so the
        // offset grows by 30.
        anchor.offset += (row.top + row.height + margin) - bottom;
    } else {
        return std::nullopt;
    }
    return anchor;
}

KeepStep keep_in_view(KeepInView const& request, placement::RowAt const& row, frame::ScrollAnchor anchor, float top,
                      float bottom, bool reduced_motion)
{
    float const view = bottom - top;
    float const target = request.instant ? view / 3.0f : 0.25f * view;
    // The distance to an unplaced block is unknown, so this jumps straight to the target and asks
    // for no further frame.
    if (!row.found) {
        return {{row.block, row.top - target}, true, std::nullopt};
    }
    float const d = row.top - (top + target);
    if (request.state == KeepInView::State::New) {
        bool const visible = request.instant ? (row.top >= top && row.top + row.height <= bottom)
                                             : (top + 96.0f < row.top && row.top < bottom - 160.0f);
        if (visible) {
            return {anchor, false, std::nullopt};
        }
    } else if (!(std::fabs(d) < std::fabs(request.last_distance) - 0.5f)) {
        // A frame that brings the row no closer ends the scroll.
        return {anchor, false, std::nullopt};
    }
    if (request.instant || reduced_motion || std::fabs(d) <= 1.0f) {
        anchor.offset += d;
        return {anchor, true, std::nullopt};
    }
    // A distance of 100 moves 25 and leaves 75, so the scroll slows as it arrives. The floor of 1
    // matters below a distance of 4: it keeps each step above the 0.5 of progress the next frame
    // demands.
    anchor.offset += std::copysign(std::max(0.25f * std::fabs(d), 1.0f), d);
    KeepInView again = request;
    again.state = KeepInView::State::Animating;
    again.last_distance = d;
    again.instant = false;
    return {anchor, true, again};
}

}  // namespace editor::element
