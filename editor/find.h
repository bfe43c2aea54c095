#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/position.h"
#include "editor/blocks.h"

namespace editor::find {

// Find in page: the query, where it matches, and the match the writer is on.
struct Matches {
    std::string query;
    std::vector<document::Range> matches;
    std::size_t current = 0;

    // The current match moves one on, or one back, wrapping at both ends; false when there is
    // no match to move to.
    bool step(bool forward);
    // The query's matches in changed blocks; the current one stays where it was, or on the last
    // match when fewer are left.
    void refind(blocks::Blocks const& blocks);
};

// A text with its letter case folded for comparison: ASCII capitals lowered, every other
// character by its full lower-case mapping. `offsets` holds, per byte of `text`, where its
// character started in the unfolded text, and the unfolded length last.
struct Folded {
    std::string text;
    std::vector<std::size_t> offsets;

    static Folded of(std::string_view text);
};

// The query's matches in every block's text, in order and not overlapping; never across blocks.
std::vector<document::Range> find_in(blocks::Blocks const& blocks, std::string_view query);

}  // namespace editor::find
