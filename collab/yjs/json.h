#pragma once

#include <string_view>

#include "collab/yjs/any.h"

namespace collab::yjs {

// Reads one JSON text into a value, as JSON.parse does: strict JSON, the last of duplicate keys
// wins. Version 1 updates carry embeds and formatting values as JSON text.
util::Result<Any> parse_json(std::string_view text);

}  // namespace collab::yjs
