#pragma once

#include <string>
#include <string_view>

#include <md4c.h>

// The parser reports character references and attribute texts in pieces; every reader of Markdown
// over it decodes them the same way.
namespace editor::markdown {

// The character a named or numeric reference ("&amp;", "&#233;", "&#x1F600;") stands for; an
// invalid code point is U+FFFD, and an unknown reference stays as written.
std::string reference(std::string_view text);

// An attribute (a link's or image's destination) with its references decoded and NUL characters
// replaced by U+FFFD.
std::string attribute(MD_ATTRIBUTE const& attribute);

}  // namespace editor::markdown
