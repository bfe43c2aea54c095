#pragma once

#include <string>
#include <string_view>

#include "util/json.h"

namespace util::json {

// Appends a value of the strict tree as compact JSON: members in their order, repeated keys kept,
// each number as its token was written.
void write_compact(std::string& out, Value const& value);

// Appends an object (or, for any other value, an empty object) as compact JSON with `key` set to
// `value`, a JSON text: where the key stands, or after the others. A key given twice is written
// once, where it first stands, with the last value given for it.
void write_with_member(std::string& out, Value const& object, std::string_view key, std::string_view value);

}  // namespace util::json
