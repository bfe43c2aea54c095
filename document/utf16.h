#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/utf8.h"


// Offsets inside text. Document positions count UTF-16 code units (the unit of the platform's text
// input); text nodes hold UTF-8. These helpers convert between the two.
namespace document::utf16 {

// The byte offset of a code-unit offset; absent past the end or between the two units of a pair.
std::optional<std::size_t> to_utf8(std::string_view s, std::size_t units);

// The code-unit offset of a byte offset; absent past the end or inside a character.
std::optional<std::size_t> from_utf8(std::string_view s, std::size_t byte);

// The number of code units of the character that starts with `lead`.
inline std::size_t char_units(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

// Decodes the character at byte `i` of well-formed `s`, advancing `i` past it.
inline char32_t decode(std::string_view s, std::size_t& i)
{
    auto const decoded = util::utf8::decode_lossy(s, i);
    i += decoded.len;
    return decoded.c;
}

}  // namespace document::utf16
