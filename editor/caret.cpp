#include "editor/frame.h"

namespace editor::frame {

std::optional<vorn::Bounds<vorn::Pixels>> Frame::caret_bar(blocks::Blocks const& blocks,
                                                           document::Position position) const
{
    auto const index = blocks.holding(position);
    if (!index) {
        return std::nullopt;
    }
    PlacedBlock const* block = placed_block(*index);
    auto const byte = blocks[*index].index_of(position);
    if (!block || !block->layout || !byte) {
        return std::nullopt;
    }
    layout::GlyphEdge const edge = block->layout->glyph_edge(*byte);
    return vorn::Bounds<vorn::Pixels>{
        {block->text_origin.x + vorn::px(edge.x), block->text_origin.y + vorn::px(edge.y)},
        {vorn::px(2), vorn::px(edge.height)}};
}

}  // namespace editor::frame
