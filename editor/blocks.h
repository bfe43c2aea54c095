#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "document/inline.h"
#include "document/node.h"
#include "document/position.h"
#include "editor/spellcheck.h"
#include "editor/text_index.h"
#include "util/shared_string.h"

// The page as the editor lays it out: the document's textblocks and scene breaks as one flat list
// in reading order, each with its text, its runs of marks, where its text starts, what encloses it
// and the space owed above it. Placement, painting, hit testing, caret motion, find and spelling
// read this list rather than the tree.
namespace editor::blocks {

struct ListMarker {
    enum class Kind : std::uint8_t { Bullet, Numbered };
    Kind kind = Kind::Bullet;
    std::int64_t number = 0;

    static ListMarker bullet() { return {Kind::Bullet, 0}; }
    static ListMarker numbered(std::int64_t n) { return {Kind::Numbered, n}; }
    friend bool operator==(ListMarker, ListMarker) = default;
};

// A quote or list around a block; a quote knows the position of its blockquote node.
struct Container {
    enum class Kind : std::uint8_t { Quote, List };
    Kind kind = Kind::List;
    document::Position position = 0;

    friend bool operator==(Container, Container) = default;
};

using Containers = boost::container::small_vector<Container, 4>;

struct BlockKind {
    enum class Type : std::uint8_t { Paragraph, Heading, CodeBlock, SceneBreak };
    Type type = Type::Paragraph;
    // Paragraphs and headings.
    document::TextAlign align = document::TextAlign::Left;
    // Headings: the node's level attribute.
    std::uint8_t level = 0;

    static BlockKind paragraph(document::TextAlign align) { return {Type::Paragraph, align, 0}; }
    static BlockKind heading(document::TextAlign align, std::uint8_t level) { return {Type::Heading, align, level}; }
    static BlockKind code_block() { return {Type::CodeBlock, document::TextAlign::Left, 0}; }
    static BlockKind scene_break() { return {Type::SceneBreak, document::TextAlign::Left, 0}; }

    bool is(Type t) const { return type == t; }
    friend bool operator==(BlockKind, BlockKind) = default;
};

struct Block {
    // Set only on the first block made inside a list item.
    std::optional<ListMarker> marker;
    spellcheck::Misspellings spelling;
    std::vector<document::InlineRun> runs;
    // A hard break is one line feed; empty for a scene break.
    util::SharedString text;
    // The textblock, or the horizontal rule of a scene break.
    document::Node node;
    // Where the text starts: the node's position plus 1, or the rule's own position.
    document::Position start = 0;
    // The enclosing quotes and lists, outermost first.
    Containers containers;
    std::size_t words = 0;
    // In units of the page's text size.
    float space_before = 0.0f;
    BlockKind kind;

    // The position after the last character: `start` for a rule, else start plus the content size.
    document::Position text_end() const;
    bool is_scene_break() const { return kind.is(BlockKind::Type::SceneBreak); }
    bool in_quote() const;

    // The position of a byte offset; none past the text or inside a character.
    std::optional<document::Position> position_at(TextIndex offset) const;
    // The byte offset of a position of this block's text; none outside it or inside a character.
    std::optional<TextIndex> index_of(document::Position position) const;
    // The part of the range from..to that lies in this block's text, as bytes: none for a rule,
    // for a range that does not reach into the text, for an end inside a character, or for an
    // empty result.
    std::optional<TextRange> text_range(document::Position from, document::Position to) const;

    // Moves the text, runs, word count and spelling over from `old`, leaving it empty.
    void take_text(Block& old);
};

// Which stretch of the list an update replaced: blocks `first` up to `old_end` of the old list
// became `new_count` new blocks.
struct Change {
    std::size_t first = 0;
    std::size_t old_end = 0;
    std::size_t new_count = 0;
    friend bool operator==(Change, Change) = default;
};

// The state of one rebuild: the tree walked depth first into blocks.
class Walk {
public:
    void children(document::Node const& node, document::Position position);
    // Walks only children `from` up to `to` of `node`, the first of them at `position`; what hangs
    // on a child's place among all its siblings (first, last) holds as in a whole walk.
    void children(document::Node const& node, document::Position position, std::size_t from, std::size_t to);
    // The space owed to the next block, as a walk of the children before would have left it.
    void owe(float gap) { pending_gap_ = gap; }
    std::size_t walked() const { return out_.size(); }
    void list(document::Node const& list, document::Position position, bool numbered, std::int64_t start);
    void block(document::Node const& node, document::Position position, BlockKind kind, float space_before,
               float space_after);

    std::vector<Block> take_blocks() { return std::move(out_); }
    float pending_gap() const { return pending_gap_; }

private:
    void raise_gap(float at_least);

    std::optional<ListMarker> pending_marker_;
    std::vector<Block> out_;
    Containers containers_;
    float pending_gap_ = 0.0f;
};

// The index of the block holding the position: the last block starting at or before it, when that
// is not a scene break and the position is not past its text.
std::optional<std::size_t> holding(std::span<Block const> blocks, document::Position position);

struct Blocks {
    std::vector<Block> blocks;
    // Space owed after the last block, in units of the page's text size.
    float trailing_space = 0.0f;

    // Rebuilds the list from the document's root. Blocks whose node did not change keep their
    // text, runs, word count and spelling. Only the root's children that changed are walked again
    // (with the one after them, whose space before may change): a keystroke costs its paragraph,
    // not the page.
    Change update(document::Node const& root);

    std::optional<std::size_t> holding(document::Position position) const { return blocks::holding(blocks, position); }
    // The position itself when a block holds it, else the nearest end or start of a block's text
    // (ties go to the following block).
    document::Position nearest_text_position(document::Position position) const;

    std::size_t size() const { return blocks.size(); }
    bool empty() const { return blocks.empty(); }
    Block const& operator[](std::size_t i) const { return blocks[i]; }
    // The page's words: the blocks' counts, kept as `update` replaces blocks, so that a header that
    // shows them every frame does not add up the page.
    std::size_t words() const { return words_; }

private:
    // The root the list was built from; for each of its children the index of its first block
    // (and one past the end), and the space owed after it.
    std::optional<document::Node> root_;
    std::vector<std::size_t> child_first_;
    std::vector<float> child_gap_;
    std::size_t words_ = 0;
};

// How much larger than the body text a heading of this level is set, which also scales the space
// around it: levels 1 to 5, and 1 for any other level.
float heading_scale(std::uint8_t level);

// The number of words: maximal stretches between spaces and, outside code blocks, line feeds.
std::size_t count_words(std::string_view text, bool code);

}  // namespace editor::blocks
