#pragma once

#include <limits>
#include <string>
#include <string_view>

#include <md4c.h>

namespace editor::markdown {

// md4c (0.4.8) looks at the byte after its input in some unfinished forms (a link or a table row
// cut short, as a streamed answer is cut anywhere), and where that byte is not a NUL it reads on
// into lengths it never set. Every reader of Markdown parses through here: an owned copy puts a
// terminating NUL after the text. md4c measures its input in 32-bit sizes; the copy stops there.
inline int parse(std::string_view text, MD_PARSER const& parser, void* userdata)
{
    std::string const terminated(text.substr(0, std::numeric_limits<MD_SIZE>::max()));
    return md_parse(terminated.data(), static_cast<MD_SIZE>(terminated.size()), &parser, userdata);
}

}  // namespace editor::markdown
