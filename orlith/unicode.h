#pragma once

#include <string_view>

// Trimming outside text (arguments, links, the environment) that start-up reads.
namespace orlith::unicode {

// `text` (valid UTF-8) without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace orlith::unicode
