#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "spelling/spelling.h"

namespace spelling {

// Turns ranges in UTF-16 units of `text` into byte ranges of its UTF-8. A boundary inside a
// surrogate pair maps to the end of that character; a boundary beyond the text is not mapped, and a
// range whose end is not mapped is dropped. Ill-formed UTF-8 counts one unit per maximal ill-formed
// subsequence, as the conversion to UTF-16 does.
std::vector<Range> to_byte_ranges(std::string_view text, std::span<Range const> utf16_ranges);

// The UTF-16 form of `text` that the checker reads, with ill-formed UTF-8 replaced by U+FFFD.
std::u16string to_utf16(std::string_view text);

}  // namespace spelling
