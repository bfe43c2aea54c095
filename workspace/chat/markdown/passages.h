#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Passages are the stretches of an answer the writer can insert into the page. The service marks
// them either with comment markers ("<!-- passage:start -->" ... "<!-- passage:end -->") or by
// fencing them in one of the passage languages.
namespace workspace::chat::markdown::passages {

enum class Marker { Start, End };

// The end marker a streaming answer gets while its passage is still open; a line feed on both
// sides keeps it an HTML block of its own.
inline constexpr std::string_view end_marker = "\n<!-- passage:end -->\n";

// The marker a comment body (the text between "<!--" and "-->") names: "passage", a colon, then
// "start" or "end", each part trimmed and compared without ASCII case.
std::optional<Marker> marker_body(std::string_view body);

// Whether a fence's whole information text is "story", "sample", "rewrite" or "passage", in any
// ASCII case.
bool is_passage_language(std::string_view language);

// One "<!--" ... "-->" comment of a text: where it opens, where it ends (past "-->") and its body.
struct Comment {
    std::size_t open = 0;
    std::size_t end = 0;
    std::string_view body;
};
// The first closed comment at or after `from`; none when there is none, or its "<!--" is never
// closed.
std::optional<Comment> next_comment(std::string_view text, std::size_t from);

// The markers of the comments in `text`, in order: comments that name no marker are passed over,
// and the scan stops at a "<!--" that is never closed.
std::vector<Marker> markers(std::string_view text);

}  // namespace workspace::chat::markdown::passages
