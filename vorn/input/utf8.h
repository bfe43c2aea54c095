#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// One code point read from UTF-8 text and how many bytes it took. A malformed sequence reads as
// U+FFFD over one byte, so a reader always moves forward.
struct DecodedCodePoint {
    char32_t code_point;
    std::size_t length;
};
DecodedCodePoint decode_utf8(std::string_view text);

// The code point when `text` holds exactly one.
std::optional<char32_t> single_code_point(std::string_view text);
std::string encode_utf8(char32_t code_point);

// Character classes of key contexts and predicates: Unicode letters and digits, and white space.
bool is_alphanumeric(char32_t code_point);
bool is_white_space(char32_t code_point);

}  // namespace vorn
