#pragma once

// The strict JSON parse of the service's replies and the texts the record readers' faults are made
// of. Records themselves are read by their field tables (api/json/record.h).
//
// `parse_tree` gives the strict tree of util/json.h, which keeps every member as it came, so a key
// given twice fails only the record that reads that key.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/error.h"
#include "util/date_time.h"
#include "util/json.h"
#include "util/json_compact.h"
#include "util/json_record.h"

namespace api::json {

using Node = util::json::Value;

// Deepest nesting of arrays and objects a reply may have.
inline constexpr int max_depth = 128;

// Reads exactly one JSON value: white space may surround it, anything else after it is an error,
// as are an empty text and nesting deeper than `max_depth`; a member named twice is kept for the
// record to judge. The nodes view `text`, which must outlive the document.
[[nodiscard]] std::expected<util::json::Document, DecodeError> parse_tree(std::string_view text);
// The rules `parse_tree` reads by, and what it says of a text that breaks them.
util::json::Options tree_options();
DecodeError tree_error(util::json::Error const& error, std::string_view text);

// A node written back as compact JSON (numbers keep the token they arrived as) is
// util::json::write_compact, found beside the node's type.

// What stands where something else was expected, as the tables say it.
using util::json::describe;

DecodeError invalid_type(Node const& node, std::string_view expected);

// "unknown variant `x`, expected `a` or `b`" (or "one of `a`, `b`, `c`"); the tables' own fault
// of the same text, with its offset, is util's.
DecodeError unknown_variant(std::string_view word, std::span<std::string_view const> words);
using util::json::unknown_variant;

}  // namespace api::json
