// The caret's bar in a laid-out frame.

#include "editor/frame.h"

namespace editor::frame {

std::optional<vorn::Bounds<vorn::Pixels>> Frame::caret_bar(blocks::Blocks const& blocks,
                                                           document::Position position) const
{
    auto const at = placed_position(blocks, position);
    // No bar when no placed block holds the position.
    if (!at) {
        return std::nullopt;
    }
    PlacedBlock const* block = at->block;
    layout::GlyphEdge const edge = block->layout->glyph_edge(at->index);
    // The glyph edge is measured from the block's text origin, which is added to bring it into
    // frame coordinates; the width stays two pixels.
    return vorn::Bounds<vorn::Pixels>{
        {block->text_origin.x + vorn::px(edge.x), block->text_origin.y + vorn::px(edge.y)},
        {vorn::px(2), vorn::px(edge.height)}};
}

}  // namespace editor::frame
