#pragma once

#include <optional>
#include <utility>

#include "document/node.h"
#include "document/position.h"

// Where two child lists first and last differ, for turning one document into another.
namespace document::diff {

// The first position at which `a` and `b` differ, counting from `pos`; absent when they are equal.
// Text is compared in whole characters.
std::optional<Position> diff_start(Fragment const& a, Fragment const& b, Position pos);

// The last positions (in `a` and in `b`) after which they are equal, counting back from `pos_a`
// and `pos_b`; absent when they are equal.
std::optional<std::pair<Position, Position>> diff_end(Fragment const& a, Fragment const& b, Position pos_a,
                                                      Position pos_b);

}  // namespace document::diff
