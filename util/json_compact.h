#pragma once

#include <string>

#include "util/json.h"

namespace util::json {

// Appends a value of the strict tree as compact JSON: members in their order, repeated keys kept,
// each number as its token was written.
void write_compact(std::string& out, Value const& value);

}  // namespace util::json
