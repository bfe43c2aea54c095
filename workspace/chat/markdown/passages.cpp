// Finding the passages the writer can insert from an answer.

#include "workspace/chat/markdown/passages.h"

#include <algorithm>

#include "util/ascii.h"
#include "util/utf8.h"

namespace workspace::chat::markdown::passages {

namespace {

// Recognises passage markers and passage fences by comparing trimmed text without ASCII case.
// markers walks a text with next_comment, gives each comment's body to marker_body and keeps those
// that name a marker.
bool same_ignoring_ascii_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::ranges::equal(a, b, [](char x, char y) { return util::ascii::lower(x) == util::ascii::lower(y); });
}

}  // namespace

std::optional<Marker> marker_body(std::string_view body)
{
    std::size_t const colon = body.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    if (!same_ignoring_ascii_case(util::utf8::trim_white_space(body.substr(0, colon)), "passage")) {
        return std::nullopt;
    }
    // Only the first colon splits the body, so "passage:start:x" leaves "start:x" and names no
    // marker.
    std::string_view const what = util::utf8::trim_white_space(body.substr(colon + 1));
    if (same_ignoring_ascii_case(what, "start")) {
        return Marker::Start;
    }
    if (same_ignoring_ascii_case(what, "end")) {
        return Marker::End;
    }
    return std::nullopt;
}

bool is_passage_language(std::string_view language)
{
    return std::ranges::any_of(std::initializer_list<std::string_view>{"story", "sample", "rewrite", "passage"},
                               [&](std::string_view name) { return same_ignoring_ascii_case(language, name); });
}

std::optional<Comment> next_comment(std::string_view text, std::size_t from)
{
    std::size_t const open = text.find("<!--", from);
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    // The search starts past the four opening bytes, so the dashes of "<!-->" cannot close the
    // comment they open.
    std::size_t const close = text.find("-->", open + 4);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // In "a<!-- passage:end -->" open is 1, close 18 and end 21, and the body is the 13 bytes from
    // 5. It is a view, valid only while the text lives.
    return Comment{open, close + 3, text.substr(open + 4, close - open - 4)};
}

std::vector<Marker> markers(std::string_view text)
{
    std::vector<Marker> found;
    for (auto comment = next_comment(text, 0); comment; comment = next_comment(text, comment->end)) {
        if (auto marker = marker_body(comment->body)) {
            found.push_back(*marker);
        }
    }
    return found;
}

}  // namespace workspace::chat::markdown::passages
