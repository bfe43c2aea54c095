// Stepping the caret by one character, whole grapheme clusters at a time.

#include "editor/movement.h"

#include "document/utf16.h"
#include "util/graphemes.h"

namespace editor::movement {

using blocks::Block;
using document::Position;

namespace {

// The block holding `position`, with the byte offset of the position in its text; absent when the
// caret has nowhere to go from there.
struct Place {
    std::size_t index;
    std::size_t byte;
};

std::optional<Place> place_of(std::span<Block const> blocks, Position position)
{
    auto const index = blocks::holding(blocks, position);
    if (!index) {
        return std::nullopt;
    }
    auto const byte = blocks[*index].index_of(position);
    if (!byte) {
        return std::nullopt;
    }
    return Place{*index, byte->value};
}

}  // namespace

Position next_character(std::span<Block const> blocks, Position position)
{
    auto place = place_of(blocks, position);
    if (!place) {
        return position;
    }
    Block const& block = blocks[place->index];
    if (position == block.text_end()) {
        for (std::size_t i = place->index + 1; i < blocks.size(); ++i) {
            if (!blocks[i].is_scene_break()) {
                return blocks[i].start;
            }
        }
        return position;
    }
    std::size_t const end = util::graphemes::next(block.text.view(), place->byte);
    auto units = document::utf16::from_utf8(block.text.view(), end);
    return units ? block.start + *units : position;
}

Position previous_character(std::span<Block const> blocks, Position position)
{
    auto place = place_of(blocks, position);
    if (!place) {
        return position;
    }
    Block const& block = blocks[place->index];
    if (position == block.start) {
        for (std::size_t i = place->index; i-- > 0;) {
            if (!blocks[i].is_scene_break()) {
                return blocks[i].text_end();
            }
        }
        return position;
    }
    std::size_t const start = util::graphemes::previous(block.text.view(), place->byte);
    auto units = document::utf16::from_utf8(block.text.view(), start);
    return units ? block.start + *units : position;
}

}  // namespace editor::movement
