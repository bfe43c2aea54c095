#pragma once

#include <expected>
#include <optional>

#include "document/document.h"
#include "document/position.h"

// The container a selection lies in, shared by the structural commands.
namespace editor::commands {

// Both ends of a selection, resolved; `low` is the smaller.
struct Ends {
    document::ResolvedPosition low;
    document::ResolvedPosition high;

    [[nodiscard]] static std::expected<Ends, document::PositionError> resolve(document::Document const& doc,
                                                                document::Position anchor, document::Position head);
};

// A container holding both ends, with the children the selection covers: from the child holding
// the smaller end through the one holding the larger end (an end on a boundary between two
// children lies in the child after it).
struct Covered {
    std::size_t depth;
    document::Node node;
    std::size_t first;
    std::size_t last;  // inclusive
    document::Position before_first;  // the position before the first covered child

    std::vector<document::Node> children() const;
};

// The offset of child `index` inside `node`'s content.
std::size_t offset_of(document::Node const& node, std::size_t index);

// Walking outward from the parent of the smaller end's innermost node: the first ancestor whose
// content reaches the larger end and that `accept` takes.
template <typename Accept>
std::optional<Covered> find_container(Ends const& ends, Accept const& accept)
{
    for (std::size_t d = ends.low.depth(); d-- > 0;) {
        document::Node const& node = ends.low.node(d);
        document::Position const end = ends.low.start(d) + node->content_size();
        if (end < ends.high.pos() || !accept(*node)) {
            continue;
        }
        std::size_t const count = node->child_count();
        if (count == 0) {
            return std::nullopt;
        }
        std::size_t const first = std::min(ends.low.index(d), count - 1);
        std::size_t const last = std::max(first, std::min(ends.high.index(d), count - 1));
        return Covered{d, node, first, last, ends.low.start(d) + offset_of(node, first)};
    }
    return std::nullopt;
}

inline std::optional<Covered> shared_container(Ends const& ends)
{
    return find_container(ends, [](document::NodeData const&) { return true; });
}

}  // namespace editor::commands
