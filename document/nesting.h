#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "document/schema.h"

// Every producer of a document keeps within the one depth the schema allows, `max_node_depth`, so
// that whatever it builds can be saved and opened again. Outside input that nests deeper is not
// refused: a quote or list with no room left gives its content to the container it stands in, so
// the writer's text is kept and only the indentation is lost.
namespace document::nesting {

// Whether a node of `type` standing at `depth` (the root's children stand at 1) has room below it
// for the least content that carries text: a text in a paragraph, in a quote, in a list item of a
// list.
bool fits(NodeKind::Type type, std::size_t depth);

// The quote, list or list item that a stored "type" names: the containers that give their content
// to their parent when they have no room. A list gives up its items with it, as no item stands
// outside a list.
std::optional<NodeKind::Type> container_named(std::string_view stored_name);

}  // namespace document::nesting
