#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Offsets inside text. Document positions count UTF-16 code units (the unit of the platform's text
// input); text nodes hold UTF-8. These helpers convert between the two.
namespace document::utf16 {

// The number of UTF-16 code units of a UTF-8 string: one per character below U+10000, two above.
std::size_t len(std::string_view s);

// The byte offset of a code-unit offset; absent past the end or between the two units of a pair.
std::optional<std::size_t> to_utf8(std::string_view s, std::size_t units);

// The code-unit offset of a byte offset; absent past the end or inside a character.
std::optional<std::size_t> from_utf8(std::string_view s, std::size_t byte);

// The byte length of the character that starts with `lead` (1 for a byte that starts none).
inline std::size_t char_bytes(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// The number of code units of the character that starts with `lead`.
inline std::size_t char_units(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

// Whether the byte starts a character (it is not a continuation byte).
inline bool is_boundary(unsigned char byte) { return (byte & 0xC0) != 0x80; }

// Whether `s` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool is_valid_utf8(std::string_view s);

// `s` with every ill-formed sequence replaced by U+FFFD; the same text when it is well formed.
std::string sanitize(std::string_view s);

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t c);

// Decodes the character at byte `i` of well-formed `s`, advancing `i` past it.
char32_t decode(std::string_view s, std::size_t& i);

// Whether a character is white space in the Unicode sense (the White_Space property).
bool is_unicode_whitespace(char32_t c);

}  // namespace document::utf16
