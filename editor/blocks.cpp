// Flattening the document into the editor's blocks in reading order.

#include "editor/blocks.h"

#include <algorithm>
#include <limits>

#include "document/utf16.h"

namespace editor::blocks {

using document::Node;
using document::Position;
using Type = document::NodeKind::Type;

namespace {

// These gaps share a scale with the 1.0 between paragraphs. Where two meet, the larger wins and
// they do not add up.
constexpr float quote_gap = 1.35f;
constexpr float list_gap = 1.0f;
constexpr float item_gap = 0.3f;
constexpr float scene_break_gap = 1.75f;

// Where the root's child `index` starts, the children before it kept from the last update. Each
// child made a block whose start lies inside it (a rule's own place, a text's first position), and
// kept children keep their places, so the children's index finds it from that block: summing the
// sizes before it cost a long page's every paragraph on each keystroke.
Position kept_child_position(Node const& root, std::size_t index, std::vector<Block> const& blocks,
                             std::vector<std::size_t> const& child_first)
{
    if (index == 0) {
        return 0;
    }
    // A child that made no blocks, such as an empty container, has no position to search for, and
    // its sizes are summed instead.
    if (child_first[index] < child_first[index + 1]) {
        auto const [found, start] = root->children().find(blocks[child_first[index]].start);
        if (found == index) {
            return start;
        }
    }
    Position at = 0;
    for (std::size_t i = 0; i < index; ++i) {
        at += root->child(i)->size();
    }
    return at;
}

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

// A leaf has no inside, so a rule's end is its start.
Position Block::text_end() const { return node->is_leaf() ? start : start + node->content_size(); }

bool Block::in_quote() const
{
    return std::ranges::any_of(containers, [](Container c) { return c.kind == Container::Kind::Quote; });
}

// Text offsets count UTF-8 bytes and positions count UTF-16 units: the byte offset 2 after "é" is
// one position past `start`.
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
    // The end is included, so a caret after the last character still has an index. A scene break
    // has no text to index.
    if (is_scene_break() || position < start || position > text_end()) {
        return std::nullopt;
    }
    auto const byte = document::utf16::to_utf8(text.view(), position - start);
    if (!byte) {
        return std::nullopt;
    }
    return TextIndex(*byte);
}

// Clips the positions to this block's text. For a block from 10 to 15, the range 3 to 12 gives the
// text from 10 to 12, and a range that merely touches an end gives nothing.
std::optional<TextRange> Block::text_range(Position from, Position to) const
{
    Position const end = text_end();
    if (is_scene_break() || !(from < end && start < to)) {
        return std::nullopt;
    }
    auto const first = index_of(std::max(from, start));
    auto const last = index_of(std::min(to, end));
    // An empty block strictly inside the range passes the first test and is turned away here, so a
    // returned range is not empty.
    if (!first || !last || !(*first < *last)) {
        return std::nullopt;
    }
    return TextRange{*first, *last};
}

// Moves over only what was computed from the text. Position, containers, marker and spacing stay
// as the new walk set them, because they can change while the node does not.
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

void Walk::children(Node const& node, Position position) { children(node, position, 0, node->child_count()); }

// The bounds choose which children are walked, but first and last are judged against the whole
// node. A partial walk of the root therefore spaces its blocks as a full one would.
void Walk::children(Node const& node, Position position, std::size_t from, std::size_t to)
{
    bool const in_item = node->is(Type::ListItem);
    std::size_t const count = node->child_count();
    Position at = position;
    for (std::size_t i = from; i < to; ++i) {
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
            // A rule starts at its own place. The textblocks above start one further on, at their
            // first text position.
            block(child, at, BlockKind::scene_break(), scene_break_gap, scene_break_gap);
            break;
        case Type::Blockquote:
            // Raised before the children so that the quote's first block takes it, though a first
            // paragraph asks for no space itself. It is raised again after them for whatever
            // follows the quote.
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
        // The marker waits for the next block made, so an item's first block carries it and its
        // later blocks have none.
        pending_marker_ = numbered ? ListMarker::numbered(n) : ListMarker::bullet();
        children(item, at + 1);
        // Stops at the largest number, since going past it would overflow a signed integer.
        if (n < std::numeric_limits<std::int64_t>::max()) {
            ++n;
        }
        raise_gap(item_gap);
        at += item->size();
    }
    containers_.pop_back();
    raise_gap(list_gap);
}

// The space before a block is the larger of what is owed and what it asks for. After a paragraph
// that leaves 1.0, a level 1 heading asking for 2.7 gets 2.7, not 3.7. The debt is then replaced
// by this block's own space after.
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

// In code a line break does not end a word, so "a\nb" counts as one word there and two elsewhere.
// Comparing bytes is enough, since no byte of a longer UTF-8 character equals a space or newline.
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

// Walks again only the root's children that changed and one kept neighbour on each side, then
// splices their blocks in. The first call, or one whose saved lists do not match the blocks, walks
// everything. The result tells which old blocks were replaced and by how many.
Change Blocks::update(Node const& root)
{
    std::size_t const count = root->child_count();
    // The root's children kept at both ends, by handle: an edit rebuilds only the children on its
    // path, so the rest compare at pointer cost.
    bool const known = root_ && child_first_.size() == (*root_)->child_count() + 1 && child_first_.back() == blocks.size();
    // Points into `root_`, which must therefore keep its value until the new root is stored at the
    // end.
    Node const* const old_root = known ? &*root_ : nullptr;
    std::size_t const old_count = known ? (*old_root)->child_count() : 0;
    std::size_t head = 0;
    std::size_t tail = 0;
    if (known) {
        // The shared handle is tested first, inline: on a long page the kept children are
        // thousands, and only a child that was rebuilt needs the deep comparison.
        auto const kept = [](Node const& was, Node const& now) { return was.same(now) || was == now; };
        while (head < old_count && head < count && kept((*old_root)->child(head), root->child(head))) {
            ++head;
        }
        // Limited to what the head left over, so that no child is counted at both ends. Going from
        // A, A to A, the head takes one child and the tail none.
        while (tail < old_count - head && tail < count - head &&
               kept((*old_root)->child(old_count - 1 - tail), root->child(count - 1 - tail))) {
            ++tail;
        }
        // The kept child on either side is walked again: the space before the one after may change,
        // and the one before may have become the last.
        head = head > 0 ? head - 1 : 0;
        tail = tail > 0 ? tail - 1 : 0;
    }
    // The old blocks from `old_first` up to `old_last` are replaced. The extra last entry of
    // `child_first_` holds the block count, so the lookup also works with no tail.
    std::size_t const old_first = known ? child_first_[head] : 0;
    std::size_t const old_last = known ? child_first_[old_count - tail] : blocks.size();

    Walk walk;
    Position at = known ? kept_child_position(root, head, blocks, child_first_) : 0;
    // Starts with the space the child before the stretch left, so the first block walked gets what
    // a full walk would give it.
    walk.owe(head > 0 ? child_gap_[head - 1] : 0.0f);
    std::vector<std::size_t> walked_first;
    std::vector<float> walked_gap;
    for (std::size_t i = head; i < count - tail; ++i) {
        walked_first.push_back(old_first + walk.walked());
        walk.children(root, at, i, i + 1);
        walked_gap.push_back(walk.pending_gap());
        at += root->child(i)->size();
    }
    // This test comes before the word count or any block is touched, so starting over finds both
    // intact. The second run has no tail and cannot come back here.
    if (tail > 0 && walk.pending_gap() != child_gap_[old_count - tail - 1]) {
        // What follows is owed other space than before (a container left without blocks): the
        // whole page is walked.
        root_.reset();
        child_first_.clear();
        return update(root);
    }
    std::vector<Block> fresh = walk.take_blocks();
    // The replaced blocks' words go out of the page's count, the fresh blocks' come in once counted.
    for (std::size_t i = old_first; i < old_last; ++i) {
        words_ -= blocks[i].words;
    }

    // Inside the walked stretch, blocks whose node did not change keep their text.
    std::size_t const old_count_blocks = old_last - old_first;
    std::size_t const new_count_blocks = fresh.size();
    std::size_t prefix = 0;
    while (prefix < old_count_blocks && prefix < new_count_blocks && blocks[old_first + prefix].node == fresh[prefix].node) {
        ++prefix;
    }
    // A block may not serve both ends: with three old blocks, two new ones and a prefix of two,
    // nothing is left for the suffix.
    std::size_t const suffix_limit = std::min(old_count_blocks, new_count_blocks) - prefix;
    std::size_t suffix = 0;
    while (suffix < suffix_limit &&
           blocks[old_last - 1 - suffix].node == fresh[new_count_blocks - 1 - suffix].node) {
        ++suffix;
    }
    for (std::size_t i = 0; i < prefix; ++i) {
        fresh[i].take_text(blocks[old_first + i]);
    }
    for (std::size_t i = 0; i < suffix; ++i) {
        fresh[new_count_blocks - 1 - i].take_text(blocks[old_last - 1 - i]);
    }
    std::size_t const new_end = new_count_blocks - suffix;
    // Equal numbers of changed blocks are matched by order, as when typing inside one paragraph.
    // Splitting a paragraph makes one into two, and the new blocks then start without the old
    // spelling marks.
    bool const paired = old_count_blocks - suffix - prefix == new_end - prefix;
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
            Block const& old = blocks[old_first + i];
            block.spelling = spellcheck::Misspellings::outdated(old.text.view(), block.text.view(), old.spelling.ranges);
        }
    }

    for (Block const& block : fresh) {
        words_ += block.words;
    }

    // The kept blocks after the stretch move by what the edit added or took away.
    auto const shift = static_cast<std::ptrdiff_t>(root->content_size()) -
                       static_cast<std::ptrdiff_t>(known ? (*old_root)->content_size() : root->content_size());
    auto const moved = [shift](Position p) { return static_cast<Position>(static_cast<std::ptrdiff_t>(p) + shift); };
    if (new_count_blocks == old_count_blocks) {
        std::ranges::move(fresh, blocks.begin() + static_cast<std::ptrdiff_t>(old_first));
    } else {
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(old_first), blocks.begin() + static_cast<std::ptrdiff_t>(old_last));
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(old_first), std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
    }
    // Where the blocks after the stretch begin once the splice is done. They were not walked, so
    // their positions still belong to the old document.
    std::size_t const kept_from = old_first + new_count_blocks;
    if (shift != 0) {
        for (std::size_t i = kept_from; i < blocks.size(); ++i) {
            blocks[i].start = moved(blocks[i].start);
            for (Container& container : blocks[i].containers) {
                container.position = moved(container.position);
            }
        }
    }

    // Where each child's blocks start, and the space owed after it, for the next edit. An edit
    // that keeps the root's children (typing into a paragraph) mends the lists where they are
    // rather than copying them, which on a long page cost more than the paragraph.
    if (known && count == old_count) {
        std::ranges::copy(walked_first, child_first_.begin() + static_cast<std::ptrdiff_t>(head));
        std::ranges::copy(walked_gap, child_gap_.begin() + static_cast<std::ptrdiff_t>(head));
        // The kept children's first blocks move by the change in block count: with `old_last` 5
        // and `kept_from` 6, an entry of 7 becomes 8. Subtracting first cannot wrap, because these
        // entries are at least `old_last`.
        if (kept_from != old_last) {
            for (std::size_t i = count - tail; i < count; ++i) {
                child_first_[i] = child_first_[i] - old_last + kept_from;
            }
        }
        child_first_[count] = blocks.size();
    } else {
        std::vector<std::size_t> first(child_first_.begin(), child_first_.begin() + static_cast<std::ptrdiff_t>(known ? head : 0));
        std::vector<float> gaps(child_gap_.begin(), child_gap_.begin() + static_cast<std::ptrdiff_t>(known ? head : 0));
        first.insert(first.end(), walked_first.begin(), walked_first.end());
        gaps.insert(gaps.end(), walked_gap.begin(), walked_gap.end());
        for (std::size_t i = old_count - tail; i < old_count; ++i) {
            first.push_back(child_first_[i] - old_last + kept_from);
            gaps.push_back(child_gap_[i]);
        }
        first.push_back(blocks.size());
        child_first_ = std::move(first);
        child_gap_ = std::move(gaps);
    }
    // With a kept tail the page's last child was not walked, and the space after it stands.
    if (tail == 0) {
        trailing_space = walk.pending_gap();
    }
    root_ = root;
    // Gives the first changed block, the end of the old changed blocks and the number of new ones.
    // If blocks 6 to 8 were walked and only 7 differs, that is 7, 8, 1.
    return {old_first + prefix, old_last - suffix, new_end - prefix};
}

// Relies on the blocks being sorted by start. It takes the last one starting at or before the
// position, then checks that its text reaches that far. With a text from 1 to 6 and the next at 8,
// position 6 is held and 7 is not.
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
    // Scene breaks hold no caret, so both searches pass over them. Testing before the decrement
    // lets the unsigned index reach 0 without wrapping.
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
        // No block holds the position, so it lies strictly between the two and neither difference
        // wraps. A tie goes forward: between 6 and 10, position 7 gives 6 and position 8 gives 10.
        return position - *before < *after - position ? *before : *after;
    }
    // With text on one side only, that side is taken. A page of nothing but scene breaks returns
    // the position unchanged.
    return before.value_or(after.value_or(position));
}

}  // namespace editor::blocks
