// The rectangles of the checks' annotations and the one under a point.

#include "editor/annotation.h"

#include <algorithm>

#include "editor/drawn_annotation.h"
#include "editor/editor.h"

namespace editor::annotation {

// Positions become byte offsets within the block before the layout is asked for glyph bounds. A
// block without a layout, or one in which the range has no text, gives no boxes.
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

namespace editor {

// Gives the rectangles of from..to in the last frame, block by block, and none before there is a
// frame. Boxes are relative to their block's text, so text_origin is added to each.
std::vector<vorn::Bounds<vorn::Pixels>> Editor::text_rects(document::Position from, document::Position to) const
{
    std::vector<vorn::Bounds<vorn::Pixels>> rects;
    if (!frame()) {
        return rects;
    }
    rects.reserve(4);
    vorn::Bounds<vorn::Pixels> const visible = frame()->bounds;
    for (frame::PlacedBlock const& block : frame()->placed) {
        for (layout::GlyphBox const& box : annotation::text_boxes(blocks(), block, {from, to})) {
            vorn::Bounds<vorn::Pixels> const r{{block.text_origin.x + vorn::px(box.x), block.text_origin.y + vorn::px(box.y)},
                                               {vorn::px(box.width), vorn::px(box.height)}};
            // A box that only touches the visible top or bottom is dropped too, as clipping it
            // would leave a rectangle without height.
            if (r.bottom() <= visible.top() || r.top() >= visible.bottom()) {
                continue;
            }
            rects.push_back(r.intersect(visible));
        }
    }
    return rects;
}

// The open card is tried before the text, since it can cover text that carries another annotation.
std::optional<std::uint64_t> Editor::annotation_at(vorn::Point<vorn::Pixels> point) const
{
    auto const& card_shown = annotation_card();
    if (card_shown && card_shown->placed && *card_shown->placed) {
        vorn::Bounds<vorn::Pixels> const& card = **card_shown->placed;
        if (card.left() <= point.x && point.x < card.right() && card.top() <= point.y && point.y < card.bottom()) {
            // A point on the card never falls through to the text beneath, even when annotations
            // are hidden and the answer is none.
            return annotations_shown() ? open_annotation() : std::nullopt;
        }
    }
    if (!frame() || !annotations_shown() || annotations().empty()) {
        return std::nullopt;
    }
    auto const p = frame()->position_for_point(blocks(), point.x.value, point.y.value);
    if (!p) {
        return std::nullopt;
    }
    // The end is exclusive, so with 3..7 and 7..9 position 7 belongs to the second. Where
    // annotations overlap, the first in the list wins.
    auto const found = std::ranges::find_if(annotations(), [&](auto const& a) { return a.start <= *p && *p < a.end; });
    return found == annotations().end() ? std::nullopt : std::optional(found->id);
}

}  // namespace editor
