#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "api/vael/context.h"
#include "document/node.h"

// The text blocks of the open page that a request context carries, and the choices the
// walkthroughs make among them. Pure functions of a document or a block list.
namespace api::vael::context {

// At most this many blocks go with a context, around the start of the selection.
inline constexpr std::size_t max_blocks = 120;
// A block's text goes only this far, in characters (Unicode scalar values).
inline constexpr std::size_t max_block_text = 1200;

// A page position as the wire carries it: past the largest 32-bit one it stays there.
std::uint32_t capped(std::uint64_t position);

// Calls `visit` with each paragraph, heading and code block inside `node` and the position where
// it starts, in document order, entering every other container but rules and breaks; `start` is
// the position where `node`'s content begins (0 for the document's root).
void walk_textblocks(document::Node const& node, std::uint64_t start,
                     std::function<void(document::Node const&, std::uint64_t)> const& visit);

// The index of the first block that reaches `selection_from`; the count when none does.
std::size_t anchor_block(std::span<Block const> blocks, std::uint32_t selection_from);

// The paragraphs, headings and code blocks of the document at `root`, in document order, at most
// `max_blocks` consecutive ones: from 60 before the block that reaches `selection_from`, pulled
// back so that a window near the end still holds as many.
std::vector<Block> blocks_around(document::Node const& root, std::uint32_t selection_from);

// The block the caret walkthrough puts the caret after: the first block with text and room whose
// text has at least three words, else the first such block; none without a document or a block.
Block const* caret_block(std::optional<Document> const& document);

// The blocks the rewrite walkthrough may work in: text that is not only white space, and room
// between "from" and "to"; in order.
std::vector<Block const*> passage_blocks(std::span<Block const> blocks);

// The passage the rewrite walkthrough selects when the writer selected nothing: in the first
// paragraph that passes the filter (else the first block that does), from its "from", at most
// 400 positions long. None when no block passes.
struct Passage {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    bool operator==(Passage const&) const = default;
};
std::optional<Passage> rewrite_passage(std::span<Block const> blocks);

}  // namespace api::vael::context
