// The open page's text blocks a request context carries, and the walkthroughs' choices among them.

#include "api/vael/page_blocks.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <string_view>

#include "util/utf8.h"

namespace api::vael::context {

// The comparison is made in 64 bits, before the narrowing. A bare cast would wrap, turning
// 4294967296 into 0, a place at the start of the page, where this gives 4294967295.
std::uint32_t capped(std::uint64_t position)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(position, std::numeric_limits<std::uint32_t>::max()));
}

namespace {

// Appends at most `room` characters of `text`; returns how many it appended.
std::size_t append_chars(std::string& out, std::string_view text, std::size_t room)
{
    std::size_t count = 0;
    std::size_t end = 0;
    while (end < text.size() && count < room) {
        end += util::utf8::char_bytes(static_cast<unsigned char>(text[end]));
        ++count;
    }
    // `end` moves by the length each lead byte announces, so a character cut short at the end of
    // the text can carry it past the last byte; the smaller of the two is taken.
    out.append(text.substr(0, std::min(end, text.size())));
    return count;
}

// All children draw on one allowance, and a child that is not text costs one character for its
// line feed. With 1,199 characters of text and then a break, the allowance is used up and the text
// after the break is left out.
std::string block_text(document::Node const& block)
{
    std::string text;
    std::size_t room = max_block_text;
    for (document::Node const& child : block->children()) {
        if (room == 0) {
            break;
        }
        room -= child->is_text() ? append_chars(text, child->text(), room) : append_chars(text, "\n", room);
    }
    return text;
}

bool has_visible_text(std::string_view text) { return !util::utf8::trim_white_space(text).empty(); }

// False for an empty block: one of size 2 at position 10 gets "from" 11 and "to" 11.
bool has_room(Block const& block) { return block.from < block.to; }

// Counting stops at `enough`, so the result says "at least that many" and not the full count. This
// keeps a long block from being decoded to its end.
std::size_t word_count(std::string_view text, std::size_t enough)
{
    std::size_t words = 0;
    bool inside = false;
    for (std::size_t i = 0; i < text.size() && words < enough;) {
        auto const c = util::utf8::decode_lossy(text, i);
        i += c.len;
        bool const space = util::utf8::is_white_space(c.c);
        // A word is counted at its first character, so runs of white space and leading or trailing
        // space add nothing: " a  b " gives 2.
        if (!space && !inside) {
            ++words;
        }
        inside = !space;
    }
    return words;
}

}  // namespace

void walk_textblocks(document::Node const& node, std::uint64_t start,
                     std::function<void(document::Node const&, std::uint64_t)> const& visit)
{
    std::uint64_t position = start;
    for (document::Node const& child : node->children()) {
        if (child->is_textblock()) {
            visit(child, position);
        } else if (!child->is_leaf()) {
            // A container's content begins one position after the container itself. With a list at
            // 0 holding an item at 1, the item's paragraph is visited at 2.
            walk_textblocks(child, position + 1, visit);
        }
        position += child->size();
    }
}

// The comparison includes the block's end, so a caret right after the last character still belongs
// to that block; a position between two blocks falls to the later one. This relies on the blocks
// being in document order.
std::size_t anchor_block(std::span<Block const> blocks, std::uint32_t selection_from)
{
    auto const found = std::ranges::find_if(blocks, [&](Block const& block) { return block.to >= selection_from; });
    return static_cast<std::size_t>(found - blocks.begin());
}

std::vector<Block> blocks_around(document::Node const& root, std::uint32_t selection_from)
{
    // A long page has thousands of blocks and only max_blocks are sent: the places of all of them
    // are found first, and only the kept ones are named and their text copied.
    std::vector<Block> blocks;
    // The pointers lead into the tree under `root` and are used only within this call.
    struct Spot {
        document::Node const* block;
        std::uint64_t position;
    };
    std::vector<Spot> spots;
    walk_textblocks(root, 0, [&](document::Node const& block, std::uint64_t position) {
        // The range covers the block's content without its two edges: a block of size 7 at
        // position 0 gets 1 to 6. Id, kind and text stay empty until the window is chosen.
        blocks.push_back(Block{{}, {}, capped(position + 1), capped(position + block->size() - 1), {}});
        spots.push_back({&block, position});
    });
    std::size_t first = 0;
    if (blocks.size() > max_blocks) {
        std::size_t const anchor = anchor_block(blocks, selection_from);
        // With 500 blocks, anchor 200 starts the window at 140, anchor 10 at 0 and anchor 490 at
        // 380, the last start that still gives 120 blocks. The test against 60 keeps the unsigned
        // subtraction from wrapping. When no block reaches the selection the anchor is 500, which
        // also gives 380.
        first = std::min(blocks.size() - max_blocks, anchor > 60 ? anchor - 60 : 0);
        // The end goes first, while `first + max_blocks` still counts from the start of the full
        // list. `spots` is not trimmed, which is why it is read at `first + i` below.
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(first + max_blocks), blocks.end());
        blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(first));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        auto const& [block, position] = spots[first + i];
        // The id takes the full 64-bit position, so ids stay distinct even where "from" and "to"
        // have reached their cap.
        blocks[i].id = fmt::format("block-{}", position);
        blocks[i].kind = std::string((*block)->kind().name());
        blocks[i].text = block_text(*block);
    }
    return blocks;
}

// The result points into the document's own block list, so it must not outlive that list or be
// kept across a change to it.
Block const* caret_block(std::optional<Document> const& document)
{
    if (!document) {
        return nullptr;
    }
    Block const* first = nullptr;
    for (Block const& block : document->blocks) {
        if (!has_room(block) || !has_visible_text(block.text)) {
            continue;
        }
        // A heading "Notes" followed by a paragraph "We met today" gives the paragraph; the
        // heading is only remembered, in case no later block has three words.
        if (word_count(block.text, 3) >= 3) {
            return &block;
        }
        first = first ? first : &block;
    }
    return first;
}

// The pointers refer to the caller's blocks, which must outlive the result.
std::vector<Block const*> passage_blocks(std::span<Block const> blocks)
{
    std::vector<Block const*> passed;
    for (Block const& block : blocks) {
        if (has_room(block) && has_visible_text(block.text)) {
            passed.push_back(&block);
        }
    }
    return passed;
}

std::optional<Passage> rewrite_passage(std::span<Block const> blocks)
{
    auto const passed = passage_blocks(blocks);
    if (passed.empty()) {
        return std::nullopt;
    }
    auto const paragraph = std::ranges::find_if(passed, [](Block const* block) { return block->kind == "paragraph"; });
    Block const& chosen = paragraph != passed.end() ? **paragraph : *passed.front();
    // A block from 50 to 1000 gives 50 to 450; one from 50 to 200 is taken whole. The sum is made
    // in 64 bits so that a "from" near the 32-bit limit does not wrap.
    return Passage{chosen.from, capped(std::min<std::uint64_t>(std::uint64_t{chosen.from} + 400, chosen.to))};
}

}  // namespace api::vael::context
