#pragma once

#include <string>
#include <string_view>

// The few Unicode rules start-up needs of outside text (arguments, links, the environment).
namespace orlith::unicode {

bool valid_utf8(std::string_view bytes);

// `bytes` as UTF-8 with every malformed sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// `text` (valid UTF-8) without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace orlith::unicode
