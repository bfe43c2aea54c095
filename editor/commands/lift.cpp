// Lifting blocks out of the containers around them.

#include "editor/commands/lift.h"

#include "document/node.h"
#include "editor/commands/block_range.h"
#include "util/try.h"

namespace editor::commands::lift {

using document::NodeKind;

// The retype for a lift that keeps each block's kind, as lift_textblock needs.
std::expected<Node, document::InvalidContent> identity(Node const& node) { return node; }

// `pos` is the position right before the first sibling, on the same scale as `x` and `y`. This
// function and cut_node call each other, going one level deeper each time until they reach
// textblocks or leaves.
std::expected<ChildrenCut, document::InvalidContent> cut_children(std::span<Node const> siblings, Position pos,
                                                                  Position x, Position y, Retype const& retype)
{
    ChildrenCut cut;
    bool found = false;
    Position s = pos;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        Node const& sibling = siblings[i];
        if (block_range::overlaps(s, sibling->size(), x, y)) {
            auto part = cut_node(sibling, s, x, y, retype);
            ORLITH_TRY(part);
            // Only the first overlapping sibling supplies `before`, while each later one
            // overwrites `after`. If A, B and C overlap, `before` comes from A and `after` from C,
            // with the lifted blocks of all three in document order.
            if (!found) {
                cut.first = i;
                cut.before = std::move(part->before);
                found = true;
            }
            cut.end = i + 1;
            cut.after = std::move(part->after);
            cut.lifted.insert(cut.lifted.end(), std::make_move_iterator(part->lifted.begin()),
                              std::make_move_iterator(part->lifted.end()));
        }
        s += sibling->size();
    }
    if (!found) {
        // With no overlap both indexes point past the end, so cut_node keeps all children on the
        // left and lifts nothing.
        cut.first = cut.end = siblings.size();
    }
    return cut;
}

std::expected<NodeCut, document::InvalidContent> cut_node(Node const& node, Position pos, Position x, Position y,
                                                          Retype const& retype)
{
    // A textblock goes out whole, even when the range touches only part of its text. Leaves below
    // go out too, but without the retype.
    if (node->is_textblock()) {
        auto lifted = retype(node);
        ORLITH_TRY(lifted);
        return NodeCut{{std::move(*lifted)}, std::nullopt, std::nullopt};
    }
    if (node->is_leaf()) {
        return NodeCut{{node}, std::nullopt, std::nullopt};
    }
    std::span<Node const> const children(node->children().begin(), node->children().end());
    // The children start one position further in, after the node's opening token.
    auto cut = cut_children(children, pos + 1, x, y, retype);
    ORLITH_TRY(cut);
    // For a quote of A, B and C with the range in B, `left` is A, `right` is C, and B is lifted.
    // Both sides are then rebuilt from the same node.
    std::vector<Node> left(children.begin(), children.begin() + static_cast<std::ptrdiff_t>(cut->first));
    if (cut->before) {
        left.push_back(*cut->before);
    }
    std::vector<Node> right;
    if (cut->after) {
        right.push_back(*cut->after);
    }
    right.insert(right.end(), children.begin() + static_cast<std::ptrdiff_t>(cut->end), children.end());

    NodeCut result{std::move(cut->lifted), std::nullopt, std::nullopt};
    // A list item's first child must stay a paragraph: what follows a lifted paragraph that is not
    // itself a paragraph (a nested list) goes out with it.
    if (node->is(NodeKind::Type::ListItem) && !right.empty() && !right.front()->is(NodeKind::Type::Paragraph)) {
        // These blocks are appended after the lifted ones, which preserves document order.
        result.lifted.insert(result.lifted.end(), right.begin(), right.end());
        right.clear();
    }
    auto before = block_range::with_children(node, std::move(left));
    ORLITH_TRY(before);
    auto after = block_range::with_children(node, std::move(right));
    ORLITH_TRY(after);
    result.before = std::move(*before);
    result.after = std::move(*after);
    return result;
}

std::expected<Edit, document::ReplaceError> lift_textblock(document::Document const& doc, Position position,
                                                           std::size_t depth, Position anchor, Position head)
{
    auto resolved = document::position::resolve(doc, position);
    if (!resolved) {
        return std::unexpected(document::ReplaceError::of(resolved.error()));
    }
    // The child of the ancestor at `depth` on the path to `position` is replaced as a whole, so
    // `position` must lie deeper than `depth`.
    Node const node = resolved->node(depth + 1);
    Position const before = resolved->before(depth + 1);
    // Both range ends are the same position, so the cut follows the path to one textblock.
    auto cut = cut_node(node, before, position, position, identity);
    if (!cut) {
        return std::unexpected(document::ReplaceError::of(cut.error()));
    }
    std::vector<Node> replacement;
    if (cut->before) {
        replacement.push_back(*cut->before);
    }
    replacement.insert(replacement.end(), cut->lifted.begin(), cut->lifted.end());
    if (cut->after) {
        replacement.push_back(*cut->after);
    }
    Node const old[] = {node};
    return block_range::rebuild(doc, before, old, replacement, anchor, head);
}

}  // namespace editor::commands::lift
