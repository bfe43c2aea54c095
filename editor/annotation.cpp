#include "editor/annotation.h"

namespace editor::annotation {

boost::container::small_vector<layout::GlyphBox, 2> text_boxes(blocks::Blocks const& blocks,
                                                               frame::PlacedBlock const& block, document::Range range)
{
    if (block.index >= blocks.size() || !block.layout) {
        return {};
    }
    auto const bytes = blocks[block.index].text_range(range.from, range.to);
    if (!bytes) {
        return {};
    }
    return block.layout->glyph_bounds(bytes->start, bytes->end);
}

}  // namespace editor::annotation
