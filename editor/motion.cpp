// How far the caret moves or a deletion reaches, by character, word, line or page.

#include <algorithm>
#include <ranges>

#include <unicode/uchar.h>

#include "document/utf16.h"
#include "editor/editor.h"
#include "editor/movement.h"
#include "editor/selection_state.h"
#include "util/graphemes.h"

namespace editor {

using document::Position;
using motion::Motion;
using motion::Target;

namespace {

// A word holds a letter or a digit; runs of blanks and punctuation between words are not words.
bool is_word(std::string_view segment)
{
    std::size_t i = 0;
    while (i < segment.size()) {
        char32_t const c = document::utf16::decode(segment, i);
        if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
            u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE) {
            return true;
        }
    }
    return false;
}

// The words of a text as byte ranges, in order.
std::vector<TextRange> words(std::string_view text)
{
    std::vector<std::size_t> const bounds = util::graphemes::word_boundaries(text);
    std::vector<TextRange> out;
    // Writing i + 1 < size keeps an empty list from wrapping. "well, done" cut at 0, 4, 5, 6 and
    // 10 gives 0 to 4 and 6 to 10; the comma and the blank are dropped.
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        if (is_word(text.substr(bounds[i], bounds[i + 1] - bounds[i]))) {
            out.push_back({TextIndex{bounds[i]}, TextIndex{bounds[i + 1]}});
        }
    }
    return out;
}

std::optional<std::size_t> previous_text_block(blocks::Blocks const& blocks, std::size_t index)
{
    // The test comes before the decrement, so the block at index itself is passed over and an
    // index of 0 gives none.
    while (index-- > 0) {
        if (!blocks[index].is_scene_break()) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> next_text_block(blocks::Blocks const& blocks, std::size_t index)
{
    while (++index < blocks.size()) {
        if (!blocks[index].is_scene_break()) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace

Position Editor::first_text_position() const
{
    auto it = std::ranges::find_if(blocks().blocks, [](blocks::Block const& b) { return !b.is_scene_break(); });
    // Position 0 stands in when there are only scene breaks or no blocks.
    return it == blocks().blocks.end() ? 0 : it->start;
}

Position Editor::last_text_position() const
{
    auto it = std::ranges::find_if(blocks().blocks | std::views::reverse,
                                   [](blocks::Block const& b) { return !b.is_scene_break(); });
    return it == std::ranges::rend(blocks().blocks) ? 0 : it->text_end();
}

// The character motions go first and need no block. For the rest, a position that no block holds,
// or that has no index in its block's text, is returned unchanged. Only Up and Down can give a
// goal x.
Target Editor::motion_target(Motion motion, Position position) const
{
    if (motion == Motion::PreviousCharacter) {
        return {movement::previous_character(blocks().blocks, position), std::nullopt};
    }
    if (motion == Motion::NextCharacter) {
        return {movement::next_character(blocks().blocks, position), std::nullopt};
    }
    std::optional<std::size_t> const index = blocks().holding(position);
    if (!index) {
        return {position, std::nullopt};
    }
    blocks::Block const& block = blocks()[*index];
    std::string_view const text = block.text;
    auto const offset = block.index_of(position);
    if (!offset) {
        return {position, std::nullopt};
    }
    auto at = [&](TextIndex i) { return block.position_at(i).value_or(position); };

    switch (motion) {
    case Motion::PreviousWordStart: {
        // At the block's start the caret goes to the end of the text block before it, past scene
        // breaks, or stays when there is none.
        if (position == block.start) {
            auto previous = previous_text_block(blocks(), *index);
            return {previous ? blocks()[*previous].text_end() : position, std::nullopt};
        }
        TextIndex target{0};
        // The words come in order, so the last one that starts before the caret wins. In "one two"
        // offset 6 goes to 4 and offset 4 goes to 0; with no such word the target is the block's
        // start.
        for (TextRange const& word : words(text)) {
            if (word.start < *offset) {
                target = word.start;
            }
        }
        return {at(target), std::nullopt};
    }
    case Motion::NextWordEnd: {
        if (position == block.text_end()) {
            auto next = next_text_block(blocks(), *index);
            return {next ? blocks()[*next].start : position, std::nullopt};
        }
        for (TextRange const& word : words(text)) {
            // The strict comparison moves on from a word's end: in "one two" offset 0 goes to 3
            // and offset 3 goes to 7. Past the last word the target is the block's end.
            if (word.end > *offset) {
                return {at(word.end), std::nullopt};
            }
        }
        return {block.text_end(), std::nullopt};
    }
    case Motion::LineStart:
    case Motion::LineEnd: {
        frame::PlacedBlock const* placed = frame() ? frame()->placed_block(*index) : nullptr;
        // Without a layout in the current frame the rows are unknown, so the whole block counts as
        // one line.
        if (!placed || !placed->layout) {
            return {motion == Motion::LineStart ? block.start : block.text_end(), std::nullopt};
        }
        layout::BlockLayout const& layout = *placed->layout;
        std::size_t const row = layout.row_of(layout.to_layout(*offset));
        LayoutIndex const edge = motion == Motion::LineStart ? layout.rows[row].start : layout.row_end_index(row);
        return {at(layout.to_text(edge)), std::nullopt};
    }
    case Motion::Up:
    case Motion::Down: {
        bool const up = motion == Motion::Up;
        // With no row to aim at, the caret takes one character step from the block's edge.
        auto fallback = [&]() -> Target {
            return up ? Target{movement::previous_character(blocks().blocks, block.start), std::nullopt}
                      : Target{movement::next_character(blocks().blocks, block.text_end()), std::nullopt};
        };
        frame::PlacedBlock const* placed = frame() ? frame()->placed_block(*index) : nullptr;
        if (!placed || !placed->layout || placed->layout->rows.empty()) {
            return fallback();
        }
        layout::BlockLayout const& layout = *placed->layout;
        std::size_t const row = layout.row_of(layout.to_layout(*offset));
        // The goal is measured in the frame's coordinates, not the block's, so it holds across
        // blocks whose text starts at different places. A goal kept from an earlier vertical move
        // wins, or passing a short line would change the column for good.
        float const goal =
            goal_x().value_or(placed->text_origin.x.value + layout.drawn_point(layout.to_layout(*offset)).x);
        std::size_t target_index = *index;
        std::optional<std::size_t> target_row;
        if (up && row > 0) {
            target_row = row - 1;
        } else if (!up && row + 1 < layout.rows.size()) {
            target_row = row + 1;
        } else {
            auto neighbour = up ? previous_text_block(blocks(), *index) : next_text_block(blocks(), *index);
            if (!neighbour) {
                // With no text block further on, the caret goes to this block's edge but keeps the
                // goal for the way back.
                return {up ? block.start : block.text_end(), goal};
            }
            target_index = *neighbour;
        }
        frame::PlacedBlock const* target = frame()->placed_block(target_index);
        if (!target || !target->layout || target->layout->rows.empty()) {
            return fallback();
        }
        // A neighbouring block is entered at its near side, which is its last row going up and its
        // first going down.
        if (!target_row) {
            target_row = up ? target->layout->rows.size() - 1 : 0;
        }
        // With a goal of 120 and a text origin of 40, the row is searched at 80.
        auto in_row = target->layout->index_in_row(*target_row, goal - target->text_origin.x.value);
        if (!in_row) {
            return fallback();
        }
        auto landed = blocks()[target_index].position_at(*in_row);
        if (!landed) {
            return fallback();
        }
        return {*landed, goal};
    }
    default:
        return {position, std::nullopt};
    }
}

void Editor::move_caret(Motion motion, vorn::Context<Editor>& cx)
{
    Position const from = std::min(selection().anchor, selection().head);
    Position const to = std::max(selection().anchor, selection().head);
    // A selection collapses to its side rather than moving past it.
    if (!selection().empty() && motion == Motion::PreviousCharacter) {
        return select(from, from, cx);
    }
    if (!selection().empty() && motion == Motion::NextCharacter) {
        return select(to, to, cx);
    }
    // Other motions start from the head, wherever the anchor is, and drop the selection.
    Target const target = motion_target(motion, selection().head);
    select(target.position, target.position, cx);
    selection_->keep_goal_x(target.goal_x);
}

document::Range Editor::whole_characters(document::Document const& document, Position a, Position b)
{
    Position const size = document.content_size();
    // A b before the start gives an empty range there; the two ends are not swapped.
    Position start = std::min(a, size);
    Position end = b < start ? start : std::min(b, size);
    auto inside_pair = [&](Position p) {
        auto resolved = document::position::resolve(document, p);
        return !resolved && resolved.error().kind == document::PositionError::Kind::InsideCharacter;
    };
    // Both ends move outward to keep a character whole: if one covers positions 5 to 7, the range
    // 6 to 6 grows to 5 to 7.
    if (start > 0 && inside_pair(start)) {
        --start;
    }
    if (inside_pair(end)) {
        ++end;
    }
    return {start, std::max(start, end)};
}

void Editor::page_scroll(float direction, vorn::Context<Editor>& cx)
{
    // The step is direction times the frame's height, so without a frame there is nothing to
    // scroll by.
    if (!frame()) {
        return;
    }
    scroll_by(direction * frame()->bounds.size.height.value);
    cx.notify();
}

}  // namespace editor
