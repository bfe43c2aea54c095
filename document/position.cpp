// Resolving positions in a document to their depth, parent and neighbours.

#include "document/position.h"

#include "util/fatal.h"
#include "document/utf16.h"

namespace document {

std::string PositionError::message() const
{
    switch (kind) {
    case Kind::OutOfRange:
        return fmt::format("position {} is outside the document (size {})", first, second);
    case Kind::InsideCharacter:
        return fmt::format("position {} falls inside a character", first);
    case Kind::Reversed:
        return fmt::format("range starts at {} after it ends at {}", first, second);
    }
    // Each named kind returns from inside the switch, so this is reached only when `kind` holds
    // some other value.
    return {};
}

Level const& ResolvedPosition::level(std::size_t d) const
{
    if (d >= levels_.size()) {
        util::fatal("callers pass a depth no greater than `depth()`");
    }
    return levels_[d];
}

// The ancestor at depth `d` begins at the offset recorded one level up, and stepping over its
// opening boundary costs one. With paragraphs "ab" and "cd" under the root, position 6 has offset
// 4 at level 0, so at depth 1 the content starts at 5, `before` is 4 and `after` is 4 + 4 = 8.
Position ResolvedPosition::start(std::size_t d) const
{
    // Called for its bounds check alone.
    level(d);
    return d == 0 ? 0 : levels_[d - 1].offset + 1;
}

Position ResolvedPosition::before(std::size_t d) const
{
    if (d == 0) {
        util::fatal("the root has no position before it");
    }
    level(d);
    return levels_[d - 1].offset;
}

Position ResolvedPosition::after(std::size_t d) const
{
    if (d == 0) {
        util::fatal("the root has no position after it");
    }
    return levels_[d - 1].offset + level(d).node->size();
}

std::optional<Node> ResolvedPosition::node_before() const
{
    Level const& inner = levels_.back();
    // `resolve` stops off a child boundary only inside text, so a difference here means the child
    // at `index` is a text node to be cut.
    if (pos_ != inner.offset) {
        return inner.node->child(inner.index).cut(0, pos_ - inner.offset);
    }
    if (inner.index > 0) {
        return inner.node->child(inner.index - 1);
    }
    return std::nullopt;
}

std::optional<Node> ResolvedPosition::node_after() const
{
    Level const& inner = levels_.back();
    // At the end of the parent `index` equals the child count, so this test must come before the
    // child is read.
    if (inner.index >= inner.node->child_count()) {
        return std::nullopt;
    }
    Node const& child = inner.node->child(inner.index);
    if (pos_ != inner.offset) {
        return child.cut(pos_ - inner.offset, child->size());
    }
    return child;
}

std::size_t ResolvedPosition::shared_depth(Position other) const
{
    // Walks outwards from the innermost ancestor and counts both edges of its content as inside.
    // The root is not tested: 0 is the answer when nothing deeper holds `other`.
    for (std::size_t d = depth(); d >= 1; --d) {
        Position const s = start(d);
        if (s <= other && other <= s + levels_[d].node->content_size()) {
            return d;
        }
    }
    return 0;
}

MarkSet ResolvedPosition::marks() const
{
    Level const& inner = levels_.back();
    NodeData const& parent = *inner.node;
    // On a boundary the preceding child decides, so typing after bold text stays bold. Inside
    // text, or at the start of the parent, the child at `index` decides; an empty parent gives no
    // marks.
    if (pos_ == inner.offset && inner.index > 0) {
        return parent.child(inner.index - 1)->marks();
    }
    if (inner.index < parent.child_count()) {
        return parent.child(inner.index)->marks();
    }
    return {};
}

namespace position {

std::expected<ResolvedPosition, PositionError> resolve(Node const& root, Position pos)
{
    // Keeps the first `find` within its precondition that the offset is at most the list's total
    // size.
    if (pos > root->content_size()) {
        return std::unexpected(PositionError::out_of_range(pos, root->content_size()));
    }
    std::vector<Level> levels;
    Node current = root;
    std::size_t offset = pos;
    Position start = 0;
    while (true) {
        NodeData const& node = *current;
        std::size_t const count = node.child_count();
        auto const [index, child_offset] = node.children().find(offset);
        // `start` is the absolute position where the current node's content begins, which turns
        // the local child offset into a document position.
        levels.push_back(Level{current, index, start + child_offset});
        if (offset == child_offset) {
            break;
        }
        if (index >= count) {
            util::fatal("a positive remainder lies inside the child at `index`");
        }
        Node const& child = node.child(index);
        std::size_t const rest = offset - child_offset;
        if (child->is_text()) {
            // A character that takes two UTF-16 code units has no position between them.
            if (!utf16::to_utf8(child->text(), rest)) {
                return std::unexpected(PositionError::inside_character(pos));
            }
            break;
        }
        start = start + child_offset + 1;
        // The one taken off is the child's opening boundary. `rest` is at least 1 here, because an
        // offset on a boundary has already left the loop.
        offset = rest - 1;
        Node next = child;
        current = std::move(next);
    }
    // `offset` is still relative to the innermost element: the text branch leaves the loop without
    // reducing it.
    return ResolvedPosition(std::move(levels), pos, offset);
}

}  // namespace position

}  // namespace document
