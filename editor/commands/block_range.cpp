// The block range the structural commands act on, and rebuilding it.

#include "editor/commands/block_range.h"

#include <algorithm>

#include "document/node.h"
#include "document/step.h"
#include "util/try.h"

namespace editor::commands::block_range {

// Finds the textblocks a selection reaches, and swaps a run of sibling blocks for another while
// carrying the selection along. collect_touched walks down from a parent and lists the textblocks
// it reaches; rebuild puts new nodes in place with one transaction step and runs
// collect_textblock_starts over the old and new nodes to move anchor and head. BlockRange::around
// goes the other way, outward from the selection to an ancestor holding both ends. Entering a node
// takes one position, so its content starts one past the node's own position.
bool overlaps(Position start, std::size_t size, Position x, Position y)
{
    // With `start` 0 and `size` 5, carets 1 to 4 overlap but 0 and 5 do not, and a range from 5 to
    // 7 only touches the edge, so it does not count.
    return start < std::max(x, y) && std::min(x, y) < start + size;
}

void collect_touched(Node const& parent, Position content_start, Position x, Position y, std::vector<Touched>& out)
{
    // The children that end before the range cannot touch it: a long page's are stepped over by
    // the list's index rather than walked.
    document::Fragment const& children = parent->children();
    Position const low = std::min(x, y);
    // A range starting before this parent's content searches from offset 0, which keeps the
    // subtraction from going below zero; one starting past it is capped at the content's size.
    auto [i, offset] = children.find(low > content_start ? std::min(low - content_start, children.total_size()) : 0);
    Position s = content_start + offset;
    for (; i < children.count(); ++i) {
        Node const& child = children[i];
        // An overlap needs a start below the larger end, so no later sibling can match either.
        if (s >= std::max(x, y)) {
            break;
        }
        if (overlaps(s, child->size(), x, y)) {
            if (child->is_textblock()) {
                out.push_back(Touched{parent->kind(), child, s, i});
            } else if (!child->is_leaf()) {
                collect_touched(child, s + 1, x, y, out);
            }
        }
        s += child->size();
    }
}

void collect_textblock_starts(std::span<Node const> nodes, Position pos, std::vector<Position>& out)
{
    Position s = pos;
    for (Node const& node : nodes) {
        if (node->is_textblock()) {
            // For a list at 10 holding one item with one paragraph, the item is at 11, the
            // paragraph at 12, and 13 is recorded.
            out.push_back(s + 1);
        } else if (!node->is_leaf()) {
            collect_textblock_starts(std::span<Node const>(node->children().begin(), node->children().end()), s + 1,
                                     out);
        }
        s += node->size();
    }
}

namespace {

std::size_t total_size(std::span<Node const> nodes)
{
    std::size_t size = 0;
    for (Node const& node : nodes) {
        size += node->size();
    }
    return size;
}

}  // namespace

std::expected<Edit, document::ReplaceError> rebuild(document::Document const& doc, Position from,
                                                    std::span<Node const> old_nodes, std::span<Node const> new_nodes,
                                                    Position anchor, Position head)
{
    std::size_t const old_size = total_size(old_nodes);
    std::size_t const new_size = total_size(new_nodes);
    std::vector<Position> old_starts;
    std::vector<Position> new_starts;
    collect_textblock_starts(old_nodes, from, old_starts);
    collect_textblock_starts(new_nodes, from, new_starts);

    auto map = [&](Position p) -> Position {
        if (p < from) {
            return p;
        }
        // Past the old run only the size difference matters. Adding before subtracting keeps the
        // intermediate value from dropping below zero when the run shrinks.
        if (p > from + old_size) {
            return p + new_size - old_size;
        }
        // A position before the range's first textblock has no textblock to keep its offset in.
        auto const at_or_before = std::ranges::upper_bound(old_starts, p);
        Position mapped = p;
        if (at_or_before != old_starts.begin()) {
            // upper_bound gives the first start beyond `p`, so the one before it is the textblock
            // `p` belongs to. Wrapping a paragraph at 0 in a quote moves its start from 1 to 2, so
            // a caret at 3 becomes 3 - 1 + 2 = 4.
            std::size_t const g = static_cast<std::size_t>(at_or_before - old_starts.begin()) - 1;
            if (g < new_starts.size()) {
                mapped = p - old_starts[g] + new_starts[g];
            }
        }
        // A new block may be smaller than the old one at its place: stay inside the new nodes.
        return std::clamp(mapped, from, from + new_size);
    };

    document::Transaction transaction(doc);
    std::vector<Node> content(new_nodes.begin(), new_nodes.end());
    auto applied = transaction.step(document::Step::replace(from, from + old_size, document::Slice(std::move(content), 0, 0)));
    ORLITH_TRY(applied);
    return Edit{std::move(transaction), std::nullopt, map(anchor), map(head), HistoryKind::Standalone};
}

std::expected<std::optional<Node>, document::InvalidContent> with_children(Node const& node, std::vector<Node> children)
{
    // An emptied container is reported as absent, so callers drop it instead of building a node
    // without children.
    if (children.empty()) {
        return std::optional<Node>();
    }
    auto built = Node::element(node->kind(), std::move(children), node->marks());
    ORLITH_TRY(built);
    return std::optional<Node>(std::move(*built));
}

std::expected<std::optional<BlockRange>, document::PositionError> BlockRange::around(
    document::Document const& doc, Position anchor, Position head, bool (*test)(document::NodeData const&))
{
    Position const low = std::min(anchor, head);
    Position const high = std::max(anchor, head);
    auto small = document::position::resolve(doc, low);
    ORLITH_TRY(small);
    auto large = document::position::resolve(doc, high);
    ORLITH_TRY(large);
    // The walk starts at the parent of the smaller end's innermost node: a textblock never counts.
    for (std::size_t d = small->depth(); d-- > 0;) {
        Node const& node = small->node(d);
        Position const content_start = small->start(d);
        // The content must reach the larger end. Since it also starts at or before the smaller
        // one, both ends then lie in this node, and `large` can be asked for its index at the same
        // depth.
        if (!test(*node) || content_start + node->content_size() < high) {
            continue;
        }
        // The cap holds `end` at the child count when the larger end sits after the last child.
        std::size_t const end = std::min(large->index(d) + 1, node->child_count());
        return std::optional<BlockRange>(BlockRange{node, d, content_start, small->index(d), end, small->offset(d)});
    }
    return std::optional<BlockRange>();
}

}  // namespace editor::commands::block_range
