#include "editor/blocks.h"

#include <algorithm>
#include <limits>

#include "document/utf16.h"

namespace editor::blocks {

using document::Node;
using document::Position;
using Type = document::NodeKind::Type;

namespace {

constexpr float quote_gap = 1.35f;
constexpr float list_gap = 1.0f;
constexpr float item_gap = 0.3f;
constexpr float scene_break_gap = 1.75f;

}  // namespace

float heading_scale(std::uint8_t level)
{
    switch (level) {
    case 1: return 2.0f;
    case 2: return 1.6f;
    case 3: return 1.35f;
    case 4: return 1.2f;
    case 5: return 1.08f;
    default: return 1.0f;
    }
}

Position Block::text_end() const { return node->is_leaf() ? start : start + node->content_size(); }

bool Block::in_quote() const
{
    return std::ranges::any_of(containers, [](Container c) { return c.kind == Container::Kind::Quote; });
}

std::optional<Position> Block::position_at(TextIndex offset) const
{
    auto const units = document::utf16::from_utf8(text.view(), offset.value);
    if (!units) {
        return std::nullopt;
    }
    return start + *units;
}

std::optional<TextIndex> Block::index_of(Position position) const
{
    if (is_scene_break() || position < start || position > text_end()) {
        return std::nullopt;
    }
    auto const byte = document::utf16::to_utf8(text.view(), position - start);
    if (!byte) {
        return std::nullopt;
    }
    return TextIndex(*byte);
}

std::optional<TextRange> Block::text_range(Position from, Position to) const
{
    Position const end = text_end();
    if (is_scene_break() || !(from < end && start < to)) {
        return std::nullopt;
    }
    auto const first = index_of(std::max(from, start));
    auto const last = index_of(std::min(to, end));
    if (!first || !last || !(*first < *last)) {
        return std::nullopt;
    }
    return TextRange{*first, *last};
}

void Block::take_text(Block& old)
{
    text = std::move(old.text);
    runs = std::move(old.runs);
    words = old.words;
    spelling = std::move(old.spelling);
    old.text = util::SharedString();
    old.runs.clear();
    old.words = 0;
    old.spelling = {};
}

void Walk::raise_gap(float at_least) { pending_gap_ = std::max(pending_gap_, at_least); }

void Walk::children(Node const& node, Position position)
{
    bool const in_item = node->is(Type::ListItem);
    std::size_t const count = node->child_count();
    Position at = position;
    for (std::size_t i = 0; i < count; ++i) {
        Node const& child = node->child(i);
        bool const first = i == 0;
        bool const last = i + 1 == count;
        switch (child->type()) {
        case Type::Paragraph:
            block(child, at + 1, BlockKind::paragraph(child->kind().align()), first || in_item ? 0.0f : 1.0f,
                  last || in_item ? 0.0f : 1.0f);
            break;
        case Type::Heading: {
            float const s = heading_scale(child->kind().level());
            block(child, at + 1, BlockKind::heading(child->kind().align(), child->kind().level()), s * 1.35f,
                  s * 0.65f);
            break;
        }
        case Type::CodeBlock:
            block(child, at + 1, BlockKind::code_block(), first ? 0.0f : 1.0f, last ? 0.0f : 1.0f);
            break;
        case Type::HorizontalRule:
            block(child, at, BlockKind::scene_break(), scene_break_gap, scene_break_gap);
            break;
        case Type::Blockquote:
            raise_gap(quote_gap);
            containers_.push_back({Container::Kind::Quote, at});
            children(child, at + 1);
            containers_.pop_back();
            raise_gap(quote_gap);
            break;
        case Type::BulletList: list(child, at, false, 0); break;
        case Type::OrderedList: list(child, at, true, child->kind().start()); break;
        case Type::Doc:
        case Type::ListItem:
        case Type::HardBreak:
        case Type::Text: break;
        }
        at += child->size();
    }
}

void Walk::list(Node const& list, Position position, bool numbered, std::int64_t start)
{
    raise_gap(list_gap);
    containers_.push_back({Container::Kind::List, position});
    std::int64_t n = start;
    Position at = position + 1;
    for (Node const& item : list->children()) {
        raise_gap(item_gap);
        pending_marker_ = numbered ? ListMarker::numbered(n) : ListMarker::bullet();
        children(item, at + 1);
        if (n < std::numeric_limits<std::int64_t>::max()) {
            ++n;
        }
        raise_gap(item_gap);
        at += item->size();
    }
    containers_.pop_back();
    raise_gap(list_gap);
}

void Walk::block(Node const& node, Position position, BlockKind kind, float space_before, float space_after)
{
    out_.push_back(Block{.marker = std::exchange(pending_marker_, std::nullopt),
                         .node = node,
                         .start = position,
                         .containers = containers_,
                         .space_before = std::max(pending_gap_, space_before),
                         .kind = kind});
    pending_gap_ = space_after;
}

std::size_t count_words(std::string_view text, bool code)
{
    std::size_t words = 0;
    bool in_word = false;
    for (char c : text) {
        bool const separator = c == ' ' || (c == '\n' && !code);
        if (separator) {
            in_word = false;
        } else if (!in_word) {
            in_word = true;
            ++words;
        }
    }
    return words;
}

Change Blocks::update(Node const& root)
{
    Walk walk;
    walk.children(root, 0);
    std::vector<Block> fresh = walk.take_blocks();

    std::size_t const old_count = blocks.size();
    std::size_t const new_count = fresh.size();
    // Handles to one shared node compare without looking inside, so a page whose edit rebuilt only
    // one paragraph finds its unchanged blocks at pointer cost.
    std::size_t prefix = 0;
    while (prefix < old_count && prefix < new_count && blocks[prefix].node == fresh[prefix].node) {
        ++prefix;
    }
    std::size_t const suffix_limit = std::min(old_count, new_count) - prefix;
    std::size_t suffix = 0;
    while (suffix < suffix_limit &&
           blocks[old_count - 1 - suffix].node == fresh[new_count - 1 - suffix].node) {
        ++suffix;
    }

    for (std::size_t i = 0; i < prefix; ++i) {
        fresh[i].take_text(blocks[i]);
    }
    for (std::size_t i = 0; i < suffix; ++i) {
        fresh[new_count - 1 - i].take_text(blocks[old_count - 1 - i]);
    }
    std::size_t const old_end = old_count - suffix;
    std::size_t const new_end = new_count - suffix;
    bool const paired = old_end - prefix == new_end - prefix;
    for (std::size_t i = prefix; i < new_end; ++i) {
        Block& block = fresh[i];
        if (block.is_scene_break()) {
            continue;
        }
        auto inline_text = document::InlineText::of(block.node);
        block.text = util::SharedString(inline_text.text);
        block.runs = std::move(inline_text.runs);
        block.words = count_words(block.text.view(), block.kind.is(BlockKind::Type::CodeBlock));
        if (paired) {
            Block const& old = blocks[i];
            block.spelling = spellcheck::Misspellings::outdated(old.text.view(), block.text.view(), old.spelling.ranges);
        }
    }

    blocks = std::move(fresh);
    trailing_space = walk.pending_gap();
    return {prefix, old_end, new_end - prefix};
}

std::optional<std::size_t> holding(std::span<Block const> blocks, Position position)
{
    auto it = std::upper_bound(blocks.begin(), blocks.end(), position,
                               [](Position p, Block const& block) { return p < block.start; });
    if (it == blocks.begin()) {
        return std::nullopt;
    }
    std::size_t const index = static_cast<std::size_t>(it - blocks.begin()) - 1;
    Block const& block = blocks[index];
    if (block.is_scene_break() || position > block.text_end()) {
        return std::nullopt;
    }
    return index;
}

Position Blocks::nearest_text_position(Position position) const
{
    if (blocks.empty() || holding(position)) {
        return position;
    }
    auto const after_it = std::lower_bound(blocks.begin(), blocks.end(), position,
                                           [](Block const& block, Position p) { return block.start < p; });
    std::size_t const i = static_cast<std::size_t>(after_it - blocks.begin());
    std::optional<Position> before;
    for (std::size_t j = i; j-- > 0;) {
        if (!blocks[j].is_scene_break()) {
            before = blocks[j].text_end();
            break;
        }
    }
    std::optional<Position> after;
    for (std::size_t j = i; j < blocks.size(); ++j) {
        if (!blocks[j].is_scene_break()) {
            after = blocks[j].start;
            break;
        }
    }
    if (before && after) {
        return position - *before < *after - position ? *before : *after;
    }
    return before.value_or(after.value_or(position));
}

}  // namespace editor::blocks
