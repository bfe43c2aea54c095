#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/mark.h"
#include "document/node.h"
#include "document/position.h"
#include "document/schema.h"

// The companion formats text by quoting it: marks off and on, then the kind and alignment of the
// blocks holding the passages.
namespace editor::agent::format {

struct BlockFormat {
    enum class Kind : std::uint8_t { Paragraph, Heading, Quote, BulletList, OrderedList };
    Kind kind = Kind::Paragraph;
    // Headings: passed on as given.
    std::uint8_t level = 1;
};

struct PassageFormat {
    // Taken off first, in order, then `add` put on in order.
    std::vector<document::Mark> remove;
    std::vector<document::Mark> add;
    std::optional<BlockFormat> block;
    std::optional<document::TextAlign> alignment;
};

// A quoted passage, with the position it starts at when the companion says which occurrence.
struct Passage {
    std::string text;
    std::optional<document::Position> start;
};

namespace can_mark {

// Whether from..to holds inline content of a paragraph or heading that may take `mark`: content
// already carrying a mark of its kind, or content not in code.
bool visit(document::Node const& node, document::Position content_start, document::Position from,
           document::Position to, document::Mark const& mark);

}  // namespace can_mark

}  // namespace editor::agent::format
