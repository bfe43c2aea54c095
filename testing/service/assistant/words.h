#pragma once

#include <string_view>

namespace standin::assistant {

// Whether the lower-cased text holds the word whole: not inside a longer word of letters or digits.
bool has_word(std::string_view text, std::string_view word);

}  // namespace standin::assistant
