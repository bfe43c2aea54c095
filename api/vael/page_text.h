#pragma once

#include <cstddef>
#include <string>

#include "document/node.h"

// The page's plain text as a request context carries it.
namespace api::vael::context {

// The most characters (Unicode scalar values) of page text a context carries.
inline constexpr std::size_t max_page_text = 60'000;

// The whole document's text: blank lines between blocks (rules included), a line feed for each
// hard break and rule. A document whose whole content does not resolve stops the program.
std::string page_text(document::Node const& root);

// `text` when it holds at most `max_page_text` characters; else its start and its end, each cut at
// a blank line where it has one, around the marker "[…]", in at most `max_page_text` characters.
std::string cut_page_text(std::string text);

}  // namespace api::vael::context
