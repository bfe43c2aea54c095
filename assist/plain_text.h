#pragma once

#include <string_view>

namespace assist {

// How every assist feature reads a selection's plain text (`document::text::text_between`): two
// line feeds between blocks, and the object replacement character for a leaf node.
inline constexpr std::string_view block_separator = "\n\n";
inline constexpr std::string_view leaf_text = "\xEF\xBF\xBC";

}  // namespace assist
