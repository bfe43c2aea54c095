#pragma once

#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "document/document.h"
#include "document/replace.h"
#include "editor/commands/edit.h"

// Bullet and numbered lists: making them, switching their type, leaving them, and keeping
// neighbouring lists of one type merged.
namespace editor::commands::lists {

using document::Node;
using document::Position;
using Result = MaybeEdit;

bool is_list(document::NodeData const& node);

// A run of sibling blocks to replace.
struct Siblings {
    Node parent;
    Position content_start;
    std::size_t start;
    std::size_t end;
};

[[nodiscard]] Result toggle_list(document::Document const& doc, Position anchor, Position head, bool ordered);

// Outdents the selected items one level, or takes them out of a top-level list.
[[nodiscard]] Result lift_list_items(document::Document const& doc, Position anchor, Position head);

// Replaces the sibling run with `nodes` and merges the list at `list_index` with neighbours of its
// type.
[[nodiscard]] std::expected<Edit, document::ReplaceError> place_list(document::Document const& doc, Position anchor, Position head,
                                                       Siblings const& siblings, std::vector<Node> nodes,
                                                       std::size_t list_index);

// Merges the nodes at `index` and `index + 1` when both are lists of one type.
[[nodiscard]] std::expected<void, document::ReplaceError> join_lists(std::vector<Node>& nodes, std::size_t index);

// Groups blocks into list items: each paragraph opens an item, anything else joins the current one.
[[nodiscard]] std::expected<std::vector<Node>, document::ReplaceError> items(std::span<Node const> nodes);

}  // namespace editor::commands::lists
