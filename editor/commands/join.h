#pragma once

#include <expected>
#include <optional>

#include "document/document.h"
#include "document/replace.h"
#include "editor/commands/edit.h"

// Deleting where a Backspace or Delete meets the boundary between two sibling nodes.
namespace editor::commands::join {

using document::Node;
using document::Position;

// The place where a deletion meets two siblings.
struct Boundary {
    Node parent;
    Node before;
    Node after;
    std::size_t depth;  // of `parent`
    std::size_t index;  // of `after` in `parent`
    Position pos;       // between `before` and `after`
};

// Resolves a deletion that meets `boundary`; `caret` lies after it for Backspace and before it for
// Delete. Absent when no rule applies.
[[nodiscard]] std::expected<std::optional<Edit>, document::ReplaceError> delete_barrier(document::Document const& doc,
                                                                          Boundary const& boundary, Position caret);

// One deletion from `from` to `to` with the caret at `caret`; absent when the two ends cannot be
// joined.
[[nodiscard]] std::expected<std::optional<Edit>, document::ReplaceError> attempt(document::Document const& doc, Position caret,
                                                                   Position from, Position to);

// The retype that makes a textblock a paragraph, keeping the alignment of a paragraph or heading.
[[nodiscard]] std::expected<Node, document::InvalidContent> clear_to_paragraph(Node const& textblock);

}  // namespace editor::commands::join
