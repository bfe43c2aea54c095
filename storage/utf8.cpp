/*
 * Passes pointer and length to simdjson, so the text needs no terminator.
 */
#include "storage/utf8.h"

#include <simdjson.h>

namespace storage {

bool valid_utf8(std::string_view text) { return simdjson::validate_utf8(text.data(), text.size()); }

}  // namespace storage
