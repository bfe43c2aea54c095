#pragma once

#include <string>

#include "util/json.h"

namespace util::json {

// Appends a value of the strict tree in the indented form people read: each member and item on a
// line of its own, `step` spaces deeper than its container, ": " after a key, an empty array or
// object as "[]" or "{}", and no newline after the last bracket. Numbers keep their tokens.
void write_indented(std::string& out, Value const& value, int step = 2);

}  // namespace util::json
