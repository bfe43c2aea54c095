#pragma once

// UTF-8 steps every layer takes: reading a character, checking and repairing outside bytes, and
// writing a code point. Well-formed means shortest form, no surrogates and nothing past U+10FFFF.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace util::utf8 {

// A character read at some byte offset and its length in bytes.
struct DecodedChar {
    char32_t c = 0;
    std::size_t len = 1;
};

// The well-formed character at byte `i`, or nothing.
std::optional<DecodedChar> decode(std::string_view text, std::size_t i);

// As `decode`, but a malformed byte reads as U+FFFD of length 1, so a walk always moves forward.
DecodedChar decode_lossy(std::string_view text, std::size_t i);

bool is_valid(std::string_view text);

// The text with every maximal malformed subsequence replaced by one U+FFFD (the replacement
// practice browsers and the Unicode standard follow); valid text comes back unchanged.
std::string lossy(std::string_view text);

void append(std::string& out, char32_t c);
std::string encode(char32_t c);

// The byte length of the character that starts with `lead` (1 for a byte that starts none).
inline std::size_t char_bytes(unsigned char lead)
{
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

// Whether the byte starts a character (it is not a continuation byte).
inline bool is_boundary(unsigned char byte) { return (byte & 0xC0) != 0x80; }

// The start of the character that ends at byte `end` (exclusive); at most four bytes back.
std::size_t previous_char_start(std::string_view text, std::size_t end);

// The Unicode White_Space property.
bool is_white_space(char32_t c);

}  // namespace util::utf8
