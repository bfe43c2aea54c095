#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The Unicode rules the identity service's texts need: white space and characters as scalar values.
namespace auth {

// `text` without Unicode White_Space characters at either end. Bytes that are not UTF-8 count as
// text, never as white space.
std::string_view trim_white_space(std::string_view text);

// True when `text` is made only of Unicode White_Space characters (the empty text included).
bool only_white_space(std::string_view text);

// The Unicode scalar values of `text`; a malformed byte stands for U+FFFD.
std::vector<char32_t> scalars(std::string_view text);

// What a field for the service's six-digit codes keeps of `text`: its first six ASCII digits, in
// order, everything else dropped (other scripts' digits too: the service reads ASCII only).
std::string code_digits(std::string_view text);

}  // namespace auth
