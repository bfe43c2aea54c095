#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "document/document.h"

// Plain text of a range, for the companion, the editor's range comparisons and the annotations.
namespace document::text {

// The text of the range with `separator` between textblocks (and rules with a leaf text), never
// before the first or after the last; a hard break gives a line feed and a rule `leaf`.
[[nodiscard]] std::expected<std::string, PositionError> text_between(Node const& root, Position from, Position to,
                                                       std::string_view separator, std::string_view leaf);

[[nodiscard]] inline std::expected<std::string, PositionError> text_between(Document const& document, Position from, Position to,
                                                              std::string_view separator, std::string_view leaf)
{
    return text_between(document.root(), from, to, separator, leaf);
}

// The text one node contributes when the range covers it from `from` to `to` (offsets into it).
std::string node_text(Node const& node, std::size_t from, std::size_t to, std::string_view leaf);

}  // namespace document::text
