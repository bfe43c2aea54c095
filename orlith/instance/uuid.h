#pragma once

#include <string>
#include <string_view>

#include "util/error.h"

namespace orlith::instance {

// A random version-4 UUID from the system's entropy source, lower-case and hyphenated.
util::Result<std::string> random_uuid();

// Whether `text` is a UUID in hyphenated form (8-4-4-4-12 hexadecimal digits, either case).
bool is_uuid(std::string_view text);

}  // namespace orlith::instance
