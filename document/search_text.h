#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/node.h"
#include "document/position.h"

// The searchable text of a document, with the way back from its bytes to document positions.
namespace document::search_text {

// A byte range of the text copied from one text node, and the position where that node starts.
struct Stretch {
    std::size_t start;
    std::size_t end;
    Position position;
};

struct Read {
    std::string text;
    std::vector<Stretch> stretches;
};

// Reads a node that starts at `position` into `read`: texts with their stretches, and a line feed
// after every element but the root and horizontal rules.
void read_node(Node const& node, Position position, Read& read);

}  // namespace document::search_text
