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

namespace detail {
std::optional<DecodedChar> decode_non_ascii(std::string_view text, std::size_t i);
}

// The well-formed character at byte `i`, or nothing. ASCII is decoded inline: scanners walk text
// that is mostly ASCII a character at a time.
inline std::optional<DecodedChar> decode(std::string_view text, std::size_t i)
{
    auto const lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        return DecodedChar{lead, 1};
    }
    return detail::decode_non_ascii(text, i);
}

// As `decode`, but a malformed byte reads as U+FFFD of length 1, so a walk always moves forward.
inline DecodedChar decode_lossy(std::string_view text, std::size_t i)
{
    auto const lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    return detail::decode_non_ascii(text, i).value_or(DecodedChar{U'\uFFFD', 1});
}

bool is_valid(std::string_view text);

// The text with every maximal malformed subsequence replaced by one U+FFFD (the replacement
// practice browsers and the Unicode standard follow); valid text comes back unchanged.
std::string lossy(std::string_view text);

void append(std::string& out, char32_t c);
std::string encode(char32_t c);

// The code point when `text` holds exactly one character.
std::optional<char32_t> single_code_point(std::string_view text);

// The length of the run of ASCII at the start of `text`, in whole eight-byte words: the fast path
// of walks over text that is mostly ASCII. The bytes after it still need looking at.
std::size_t ascii_prefix(std::string_view text);

// The UTF-16 code units of a character: two beyond the basic plane.
inline std::size_t utf16_units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

// The UTF-16 length of `text` as `decode_lossy` walks it: a malformed byte counts as its U+FFFD.
std::size_t utf16_length(std::string_view text);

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

// Whether byte `i` starts a character or is the end of the text.
inline bool is_char_boundary(std::string_view text, std::size_t i)
{
    return i == text.size() || (i < text.size() && is_boundary(static_cast<unsigned char>(text[i])));
}

// The start of the character that ends at byte `end` (exclusive); at most four bytes back.
std::size_t previous_char_start(std::string_view text, std::size_t end);

// The Unicode White_Space property.
bool is_white_space(char32_t c);

// `text` (valid UTF-8) without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

// The maximal runs of characters that are not Unicode white space (a malformed byte counts as a
// character of a word): 0 for an empty or blank text.
std::size_t count_words(std::string_view text);

}  // namespace util::utf8
