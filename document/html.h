#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "document/html_tree.h"
#include "document/node.h"

// Reading HTML content into document blocks: known block tags become blocks, formatting tags become
// marks, layout containers are flattened, invisible elements dropped, and whitespace collapsed as a
// browser shows it. Every node it builds is valid.
namespace document::html {

// The blocks that a whole HTML text makes (none for an empty text).
std::vector<Node> read(std::string_view html);

// Appends the document blocks that `items` make, for blocks standing at `depth` (the root's children
// stand at 1). A quote or list with no room left at its depth gives its blocks to `out` instead.
void read_blocks(std::vector<tree::Item> const& items, std::vector<Node>& out, std::size_t depth);
// Appends the inline nodes that one item makes under `marks`.
void read_inline(tree::Item const& item, MarkSet const& marks, std::vector<Node>& out);
// The inline nodes with the surrounding whitespace of the run removed.
std::vector<Node> trim_inline(std::vector<Node> nodes);
// One list item for an "li" element, the item standing at `depth`.
Node read_list_item(tree::Element const& li, std::size_t depth);
// Turns the pending inline run into a paragraph appended to `out`, leaving the run empty.
void close_paragraph(std::vector<Node>& pending, std::vector<Node>& out);
// Whether an element is dropped with everything in it.
bool is_skipped(std::string_view name);

}  // namespace document::html
