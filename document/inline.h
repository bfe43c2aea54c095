#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/node.h"

namespace document {

// One run of equally marked text: `len` bytes of the textblock's text.
struct InlineRun {
    MarkSet marks;
    std::size_t len = 0;

    bool operator==(InlineRun const&) const = default;
};

// The flattened content of one textblock, as the editor lays it out: its texts in order with a line
// feed per hard break, and runs of marks covering it (no two neighbours with equal marks).
struct InlineText {
    std::string text;
    std::vector<InlineRun> runs;

    static InlineText of(Node const& textblock);
};

}  // namespace document
