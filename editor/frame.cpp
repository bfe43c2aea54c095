// The frame's column geometry and placed blocks, and the questions asked of them.

#include "editor/frame.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "util/fatal.h"

namespace editor::frame {

namespace {

// A clamp whose bounds come from outside: crossed bounds are a broken invariant, not a value.
float checked_clamp(float value, float min, float max)
{
    // Written as a negation so that a NaN bound fails too. std::clamp has undefined behaviour when
    // its bounds are crossed.
    if (!(min <= max)) {
        util::fatal("assertion failed: min <= max");
    }
    return std::clamp(value, min, max);
}

// One text width setting: the share of the usable width to fill, and the limits on the result in
// rems.
struct WidthChoice {
    float fraction;
    float min_rems;
    float max_rems;
};

// Indexed by the appearance's text_width, from narrowest to widest.
constexpr std::array<WidthChoice, 4> width_choices{{{0.58f, 34, 42}, {0.64f, 38, 48}, {0.72f, 42, 56}, {0.84f, 46, 64}}};

}  // namespace

Column Column::create(appearance::Appearance const& appearance, float rem, vorn::Size<vorn::Pixels> viewport,
                      float left, float available_width)
{
    // The margin follows the whole viewport's width, while the column is fitted into the available
    // width, which may differ.
    float const margin = checked_clamp(viewport.width.value * 0.07f, 1.5f * rem, 3.5f * rem);
    float const usable = std::max(available_width - 2.0f * margin, 0.0f);
    // A setting past the table's end takes the widest choice.
    WidthChoice const& choice = width_choices[std::min<std::size_t>(appearance.text_width, width_choices.size() - 1)];
    float const width =
        std::min(checked_clamp(usable * choice.fraction, choice.min_rems * rem, choice.max_rems * rem), usable);
    Column column;
    column.x = left + (available_width - width) / 2.0f;
    column.width = width;
    column.text_size = appearance::text_size_px(appearance.text_size, rem);
    column.rem = rem;
    column.bottom_space = checked_clamp(viewport.height.value * 0.25f, 6.0f * rem, 15.0f * rem);
    return column;
}

// Each origin here is stored on its own, not relative to the block's box, so a new drawn part with
// a vertical position has to be moved here as well. Layouts stay untouched, since their points are
// relative to an origin.
void PlacedBlock::shift(float dy)
{
    vorn::Pixels const d = vorn::px(dy);
    bounds.origin.y += d;
    text_origin.y += d;
    auto move = [&](std::vector<ParagraphBelow>& paragraphs) {
        for (ParagraphBelow& p : paragraphs) {
            p.origin.y += d;
        }
    };
    if (draft) {
        move(draft->paragraphs);
        draft->head.y += dy;
    }
    if (proposal) {
        move(proposal->paragraphs);
    }
}

PlacedBlock const* Frame::placed_block(std::size_t index) const
{
    // The binary search relies on `placed` being sorted by index. It finds the first block at or
    // after the index, so the equality test rejects a block that was not placed.
    auto it = std::ranges::lower_bound(placed, index, {}, &PlacedBlock::index);
    return it != placed.end() && it->index == index ? &*it : nullptr;
}

std::optional<Frame::PlacedPosition> Frame::placed_position(blocks::Blocks const& blocks,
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
    return PlacedPosition{block, *byte};
}

std::optional<vorn::Bounds<vorn::Pixels>> Frame::caret_bounds(blocks::Blocks const& blocks,
                                                              document::Position position) const
{
    auto const at = placed_position(blocks, position);
    if (!at) {
        return std::nullopt;
    }
    PlacedBlock const* block = at->block;
    // The shaped text can hold a proposal's spliced text, so the block's text index is converted
    // to a layout index before asking for a point, which is relative to the text origin.
    layout::DrawnPoint const point = block->layout->drawn_point(block->layout->to_layout(at->index));
    return vorn::Bounds<vorn::Pixels>{{block->text_origin.x + vorn::px(point.x), block->text_origin.y + vorn::px(point.y)},
                                      {vorn::px(2), vorn::px(block->layout->line_height)}};
}

std::optional<document::Position> Frame::position_for_point(blocks::Blocks const& blocks, float x, float y) const
{
    // Zero anywhere inside the block's box, otherwise the vertical gap to the nearer edge; x plays
    // no part in choosing a block.
    auto distance = [y](PlacedBlock const& block) {
        float const top = block.bounds.top().value;
        float const bottom = block.bounds.bottom().value;
        if (top <= y && y <= bottom) {
            return 0.0f;
        }
        return std::min(std::fabs(y - top), std::fabs(y - bottom));
    };
    PlacedBlock const* chosen = nullptr;
    for (PlacedBlock const& block : placed) {
        bool const shows = block.layout && block.bounds.top() < bounds.bottom() && block.bounds.bottom() > bounds.top();
        // The strict comparison keeps the earlier block when two are equally near.
        if (shows && (!chosen || distance(block) < distance(*chosen))) {
            chosen = &block;
        }
    }
    // The index comes from the placed frame and `blocks` from the caller, so an index past the end
    // yields no position.
    if (!chosen || chosen->index >= blocks.size()) {
        return std::nullopt;
    }
    layout::BlockLayout const& layout = *chosen->layout;
    float const local_y = y - chosen->text_origin.y.value;
    float const local_x = x - chosen->text_origin.x.value;
    // Starts at the last row, which serves points below the text. Otherwise the first row whose
    // bottom lies under the point wins: with rows at 0, 20 and 40 and a line height of 20, a local
    // y of 25 picks row 1, and a negative one picks row 0.
    std::size_t row = layout.rows.size() - 1;
    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
        if (layout.rows[r].y + layout.line_height > local_y) {
            row = r;
            break;
        }
    }
    TextIndex const offset = layout.index_in_row(row, local_x).value_or(TextIndex(0));
    return blocks[chosen->index].position_at(offset);
}

}  // namespace editor::frame
