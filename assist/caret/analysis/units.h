#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text measured as the document model counts it: UTF-16 code units, a character outside the Basic
// Multilingual Plane two.
namespace assist::caret::analysis::units {

std::size_t length(std::string_view text);
// The byte index of the first character at which `units` units have been counted, or the end.
std::size_t byte_at(std::string_view text, std::size_t units);
// The unit offset of the character starting at byte `byte`.
std::size_t units_before(std::string_view text, std::size_t byte);

std::string_view trim(std::string_view text);
std::string_view trim_end(std::string_view text);
bool blank(std::string_view text);
// The maximal runs of characters that are not white space.
std::vector<std::string_view> words(std::string_view text);

// Whether the character is a letter or a digit of any script.
bool letter_or_digit(char32_t c);
// The first and last characters of a text; U+0000 for an empty one.
char32_t first_char(std::string_view text);
char32_t last_char(std::string_view text);

}  // namespace assist::caret::analysis::units
