#pragma once

#include <string_view>

namespace storage {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF). Everything the store hands out as text is checked with this first.
bool valid_utf8(std::string_view text);

}  // namespace storage
