#pragma once

// A compact notation for documents with a selection, so that a command's cases read as
// "before" and "after" pages:
//
//   <p>ab|c</p><blockquote><p>[x]</p></blockquote>
//
// Blocks: p, h1..h6, blockquote, ul, ol, li, pre (code block), hr. Alignment as a bare word
// (<p center>, <h2 right>), an ordered list's start as <ol start=3>. Inline: br, and the marks
// b, i, s, u, mark, code, a (href=...), ts (size=16 font=serif). Selection: "|" is a caret,
// "[" the anchor and "]" the head. The notation never holds the characters <, >, |, [ or ] as text.

#include <optional>
#include <string>
#include <string_view>

#include "document/document.h"

namespace editor::notation {

struct Page {
    document::Document doc;
    document::Position anchor = 0;
    document::Position head = 0;
};

// Stops the test program on a malformed page: the notation is only ever written by tests.
Page parse(std::string_view notation);
document::Document doc(std::string_view notation);

// The notation of a document, with the selection markers when given.
std::string print(document::Document const& doc, std::optional<document::Position> anchor = std::nullopt,
                  std::optional<document::Position> head = std::nullopt);
std::string print(document::Node const& node);

}  // namespace editor::notation
