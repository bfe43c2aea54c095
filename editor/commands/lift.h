#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "document/document.h"
#include "document/replace.h"
#include "editor/commands/edit.h"

// Taking blocks out of the containers around them: cutting a run of siblings around a range into
// what stays before, what is lifted out, and what stays after.
namespace editor::commands::lift {

using document::Node;
using document::Position;

// Applied to every textblock that is lifted: the identity, or a retype.
using Retype = std::function<std::expected<Node, document::InvalidContent>(Node const&)>;

[[nodiscard]] std::expected<Node, document::InvalidContent> identity(Node const& node);

struct NodeCut {
    std::vector<Node> lifted;
    std::optional<Node> before;
    std::optional<Node> after;
};

struct ChildrenCut {
    std::vector<Node> lifted;
    std::size_t first = 0;  // the first sibling overlapping the range
    std::size_t end = 0;    // just after the last one
    std::optional<Node> before;
    std::optional<Node> after;
};

[[nodiscard]] std::expected<ChildrenCut, document::InvalidContent> cut_children(std::span<Node const> siblings, Position pos,
                                                                  Position x, Position y, Retype const& retype);

[[nodiscard]] std::expected<NodeCut, document::InvalidContent> cut_node(Node const& node, Position pos, Position x, Position y,
                                                          Retype const& retype);

// Lifts the textblock at `position` out of everything below its ancestor at `depth`.
[[nodiscard]] std::expected<Edit, document::ReplaceError> lift_textblock(document::Document const& doc, Position position,
                                                           std::size_t depth, Position anchor, Position head);

}  // namespace editor::commands::lift
