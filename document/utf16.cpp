// Converting offsets between UTF-16 and UTF-8.

#include "document/utf16.h"

#include <algorithm>

namespace document::utf16 {

// Converts offsets in both directions by counting from the start of the text. In "a😀b", 3 units
// give byte 5, while 2 units fall inside the emoji's pair and give nothing.
std::optional<std::size_t> to_utf8(std::string_view s, std::size_t units)
{
    // An ASCII byte is exactly one unit, so both counts agree over this prefix and the slower walk
    // starts after it.
    std::size_t i = util::utf8::ascii_prefix(s.substr(0, std::min(s.size(), units)));
    std::size_t count = i;
    while (i < s.size()) {
        if (count == units) {
            return i;
        }
        if (count > units) {
            return std::nullopt;
        }
        auto const lead = static_cast<unsigned char>(s[i]);
        count += char_units(lead);
        i += util::utf8::char_bytes(lead);
    }
    if (count == units) {
        return s.size();
    }
    return std::nullopt;
}

std::optional<std::size_t> from_utf8(std::string_view s, std::size_t byte)
{
    if (byte > s.size()) {
        return std::nullopt;
    }
    if (byte < s.size() && !util::utf8::is_boundary(static_cast<unsigned char>(s[byte]))) {
        return std::nullopt;
    }
    return util::utf8::utf16_length(s.substr(0, byte));
}

}  // namespace document::utf16
