#pragma once

#include <expected>
#include <vector>

#include "document/replace.h"

// Joining what a deletion leaves of the blocks at its two ends, where they sit at different depths.
namespace document::deletion {

// The nodes that replace `left` (cut to end where the deleted range starts) and `right` (cut to
// start where it ends).
[[nodiscard]] std::expected<std::vector<Node>, ReplaceError> join(Node const& left, Node const& right);

}  // namespace document::deletion
