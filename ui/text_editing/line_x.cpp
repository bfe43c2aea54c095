// Offsets and x positions on a shaped line.

#include "ui/text_editing/line_x.h"

namespace ui::text_editing {

// Translates between byte indexes and x positions by scanning a shaped line's glyphs run by run,
// relying on them being stored left to right with ascending indexes.
vorn::Pixels x_for_index(vorn::LineLayout const& line, std::size_t index)
{
    for (auto const& run : line.runs) {
        for (auto const& glyph : run.glyphs) {
            if (glyph.index >= index) {
                return glyph.position.x;
            }
        }
    }
    return line.width;
}

std::size_t closest_index_for_x(vorn::LineLayout const& line, vorn::Pixels x)
{
    std::optional<vorn::ShapedGlyph> previous;
    for (auto const& run : line.runs) {
        for (auto const& glyph : run.glyphs) {
            if (glyph.position.x >= x) {
                if (!previous) {
                    return glyph.index;
                }
                // The strict comparison gives a tie to the earlier glyph: with glyphs at 0 and 10,
                // an x of 5 returns the index of the one at 0.
                return glyph.position.x - x < x - previous->position.x ? glyph.index : previous->index;
            }
            previous = glyph;
        }
    }
    if (line.len == 1) {
        return x > line.width / 2.0f ? 1 : 0;
    }
    return line.len;
}

}  // namespace ui::text_editing
