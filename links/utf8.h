#pragma once

#include <cstddef>
#include <string_view>

namespace links::utf8 {

struct Decoded {
    char32_t character;
    std::size_t length;  // bytes taken from the text
};

// Decodes the character at `at` (which must be inside the text). A byte that does not begin a
// well-formed sequence (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut off)
// decodes as U+FFFD of length 1, so every byte of any input belongs to exactly one character.
inline Decoded decode(std::string_view text, std::size_t at)
{
    auto const byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char const lead = byte(at);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {U'\uFFFD', 1};
    }
    if (at + length > text.size()) {
        return {U'\uFFFD', 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char const next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            return {U'\uFFFD', 1};
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {U'\uFFFD', 1};
    }
    return {value, length};
}

inline std::size_t utf16_length(char32_t c) { return c > 0xFFFF ? 2 : 1; }

}  // namespace links::utf8
