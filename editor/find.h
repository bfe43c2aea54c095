#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/position.h"

namespace editor::find {

// Find in page: the query, where it matches, and the match the writer is on.
struct Matches {
    std::string query;
    std::vector<document::Range> matches;
    std::size_t current = 0;
};

}  // namespace editor::find
