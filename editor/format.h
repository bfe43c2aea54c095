#pragma once

#include <cstdint>
#include <variant>

#include "document/mark.h"
#include "editor/blocks.h"

// What the writing tools ask the editor to light up as active.
namespace editor::format {

struct Mark {
    document::Mark mark;
};
struct Heading {
    std::uint8_t level = 1;
};
struct Quote {};
using Format = std::variant<Mark, Heading, Quote>;

// Whether every run of the block's text that overlaps from..to carries a mark of `kind`; ends
// outside the text stand for the text's ends, and an empty overlap covers.
bool covers(blocks::Block const& block, document::Position from, document::Position to, document::MarkKind kind);

}  // namespace editor::format
