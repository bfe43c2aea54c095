#pragma once

// nlohmann's JSON value, for the request bodies still built as one. Only .cpp files include this
// header: it brings in nlohmann::json.

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "api/json/reader.h"

namespace api::json {

// Objects keep their members in the order they were added.
using Value = nlohmann::ordered_json;

// Reads as `parse_tree` does, and refuses what `Document::every_value` refuses anywhere (a member
// named twice, a number past a double's range).
[[nodiscard]] std::expected<Value, DecodeError> parse(std::string_view text);

// A node as nlohmann's value, for a tree that `refused_anywhere` (api/json/record.h) has passed.
Value to_value(Node const& node);

// Compact JSON; fails (with the reason) when a text in the value is not valid UTF-8.
[[nodiscard]] std::expected<std::string, std::string> write(Value const& value);

// As `describe` and `invalid_type` of a node.
std::string describe(Value const& value);
DecodeError invalid_type(Value const& value, std::string_view expected);

}  // namespace api::json
