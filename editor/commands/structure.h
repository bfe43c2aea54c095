#pragma once

#include <expected>

#include "document/node.h"

// Changing what kind of block a textblock is, and wrapping a block in a list item.
namespace editor::commands::structure {

// `textblock` as a node of `kind` (attributes as the caller set them) without node marks. Into a
// code block its text is concatenated unmarked, hard breaks as line feeds; out of one, line feeds
// become hard breaks.
[[nodiscard]] std::expected<document::Node, document::InvalidContent> retyped(document::Node const& textblock,
                                                                 document::NodeKind kind);

// A list item whose only child is `node`.
[[nodiscard]] std::expected<document::Node, document::InvalidContent> list_item(document::Node const& node);

}  // namespace editor::commands::structure
