#include "editor/movement.h"

#include <algorithm>

#include "document/utf16.h"
#include "editor/graphemes.h"

namespace editor::movement {

using blocks::Block;
using blocks::BlockKind;
using document::Position;

namespace {

Position content_end(Block const& block) { return block.start + block.node->content_size(); }

// The block holding `position`, with the byte offset of the position in its text; absent when the
// caret has nowhere to go from there.
struct Place {
    std::size_t index;
    std::size_t byte;
};

std::optional<Place> place_of(std::span<Block const> blocks, Position position)
{
    if (blocks.empty()) {
        return std::nullopt;
    }
    auto it = std::upper_bound(blocks.begin(), blocks.end(), position,
                               [](Position p, Block const& block) { return p < block.start; });
    std::size_t const index = it == blocks.begin() ? 0 : static_cast<std::size_t>(it - blocks.begin()) - 1;
    Block const& block = blocks[index];
    if (block.kind == BlockKind::HorizontalRule || position < block.start || position > content_end(block)) {
        return std::nullopt;
    }
    auto byte = document::utf16::to_utf8(block.text, position - block.start);
    if (!byte) {
        return std::nullopt;
    }
    return Place{index, *byte};
}

}  // namespace

Position next_character(std::span<Block const> blocks, Position position)
{
    auto place = place_of(blocks, position);
    if (!place) {
        return position;
    }
    Block const& block = blocks[place->index];
    if (position == content_end(block)) {
        for (std::size_t i = place->index + 1; i < blocks.size(); ++i) {
            if (blocks[i].kind != BlockKind::HorizontalRule) {
                return blocks[i].start;
            }
        }
        return position;
    }
    std::size_t const end = graphemes::next(block.text, place->byte);
    auto units = document::utf16::from_utf8(block.text, end);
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
            if (blocks[i].kind != BlockKind::HorizontalRule) {
                return content_end(blocks[i]);
            }
        }
        return position;
    }
    std::size_t const start = graphemes::previous(block.text, place->byte);
    auto units = document::utf16::from_utf8(block.text, start);
    return units ? block.start + *units : position;
}

}  // namespace editor::movement
