#pragma once

#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "document/document.h"
#include "document/replace.h"
#include "editor/commands/edit.h"

// The shared block machinery of the structural commands: which textblocks a selection touches,
// and replacing a run of sibling blocks while the selection stays in the matching textblocks.
namespace editor::commands::block_range {

using document::Node;
using document::Position;

// One textblock a range reaches.
struct Touched {
    document::NodeKind parent_kind;
    Node node;
    Position pos;  // just before the textblock
    std::size_t index;
};

// Whether a node starting at `start` with `size` overlaps the range between `x` and `y` (either
// order). For a caret: the node strictly holds it, its content's two ends included.
bool overlaps(Position start, std::size_t size, Position x, Position y);

// Appends the textblocks of `parent` (whose content starts at `content_start`) that the range
// between `x` and `y` reaches, in document order.
void collect_touched(Node const& parent, Position content_start, Position x, Position y, std::vector<Touched>& out);

// Appends the content start of every textblock inside `nodes`, the first of which starts at `pos`.
void collect_textblock_starts(std::span<Node const> nodes, Position pos, std::vector<Position>& out);

// Replaces the run of sibling nodes `old_nodes` starting at `from` by `new_nodes`; the selection
// keeps its offset inside the g-th textblock of the range, textblocks matched by their order.
[[nodiscard]] std::expected<Edit, document::ReplaceError> rebuild(document::Document const& doc, Position from,
                                                    std::span<Node const> old_nodes, std::span<Node const> new_nodes,
                                                    Position anchor, Position head);

// A node of `node`'s kind, attributes and marks holding `children`; absent for no children.
[[nodiscard]] std::expected<std::optional<Node>, document::InvalidContent> with_children(Node const& node,
                                                                           std::vector<Node> children);

// The nearest ancestor passing `test` (walking outward from the smaller end's parent) whose content
// reaches the larger end, with the items it covers.
struct BlockRange {
    Node node;
    std::size_t depth;
    Position content_start;
    std::size_t start;  // index of the child holding the smaller end
    std::size_t end;    // one past the index of the child holding the larger end
    Position before;    // the position before the `start` child

    [[nodiscard]] static std::expected<std::optional<BlockRange>, document::PositionError> around(
        document::Document const& doc, Position anchor, Position head, bool (*test)(document::NodeData const&));
};

}  // namespace editor::commands::block_range
