// The text a copy of an answer puts on the clipboard.

#include "workspace/chat/answer_actions.h"

#include <vector>

#include "util/utf8.h"
#include "workspace/chat/markdown/blocks.h"
#include "workspace/chat/markdown/passages.h"

namespace workspace::chat::answer_actions {

namespace {

// Turns a stored answer into the text to copy or to speak. For a copy, the answer passes through
// plain_line_breaks, unwrap_fences and without_markers in turn and is trimmed last. For speech,
// only the markers are cut here, and the Markdown block reader does the rest. The helpers keep no
// state: each takes a view and gives back a new string, or views into the text it was given.
std::string plain_line_breaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out += text[i];
    }
    return out;
}

// The views point into `text`, which must outlive them. Empty text gives one empty line and a
// final line break gives an empty last line ("a\n" is "a" and ""), so joining the lines with '\n'
// restores the text.
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t const end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The run of three or more backticks or tildes a passage fence opens with, when `line` is one.
std::optional<std::string_view> passage_fence(std::string_view line)
{
    if (line.empty() || (line[0] != '`' && line[0] != '~')) {
        return std::nullopt;
    }
    std::size_t run = line.find_first_not_of(line[0]);
    // No other character found means the run fills the whole line. An indented fence never gets
    // this far, since the run has to start at the line's first character.
    run = run == std::string_view::npos ? line.size() : run;
    if (run < 3) {
        return std::nullopt;
    }
    std::string_view language = line.substr(run);
    std::size_t const first = language.find_first_not_of(" \t");
    language = first == std::string_view::npos ? std::string_view() : language.substr(first);
    std::size_t const last = language.find_last_not_of(" \t");
    language = last == std::string_view::npos ? std::string_view() : language.substr(0, last + 1);
    if (!markdown::passages::is_passage_language(language)) {
        return std::nullopt;
    }
    // Only the run is returned, without the language, because unwrap_fences compares the closing
    // line with it.
    return line.substr(0, run);
}

std::string_view without_trailing_white(std::string_view line)
{
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r' || line[end - 1] == '\f' ||
                       line[end - 1] == '\v')) {
        --end;
    }
    return line.substr(0, end);
}

std::string unwrap_fences(std::string_view text)
{
    auto const lines = lines_of(text);
    std::vector<bool> dropped(lines.size(), false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto const run = passage_fence(lines[i]);
        if (!run) {
            continue;
        }
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            // The closing line must be the same run at the same length: four backticks are not
            // closed by three or five. Moving i to j keeps the lines inside the fence from being
            // taken for openings of their own.
            if (without_trailing_white(lines[j]) == *run) {
                dropped[i] = true;
                dropped[j] = true;
                i = j;
                break;
            }
        }
        // Without a closing line every remaining line stays, the opening one too.
    }
    std::string out;
    bool first = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (dropped[i]) {
            continue;
        }
        // The break goes before each kept line but the first, so a dropped line takes its break
        // with it: fence, "a", fence, "b" gives "a\nb".
        if (!first) {
            out += '\n';
        }
        out += lines[i];
        first = false;
    }
    return out;
}

std::string without_markers(std::string_view text)
{
    std::string out;
    std::size_t at = 0;
    for (auto comment = markdown::passages::next_comment(text, 0); comment;
         comment = markdown::passages::next_comment(text, comment->end)) {
        // Other comments stay in the text: `at` does not move, so the next append copies them
        // along with what surrounds them.
        if (!markdown::passages::marker_body(comment->body)) {
            continue;
        }
        // The blanks around a marker go with it, and so does the line break that ends its line.
        std::size_t before = comment->open;
        // Stopping at `at` keeps blanks already removed with the previous marker from being
        // counted again, which would make the length before - at wrap around.
        while (before > at && (text[before - 1] == ' ' || text[before - 1] == '\t')) {
            --before;
        }
        std::size_t after = comment->end;
        while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) {
            ++after;
        }
        // Taking one line break removes a marker's own line entirely: "a\n", the marker, "\nb"
        // gives "a\nb".
        if (after < text.size() && text[after] == '\n') {
            ++after;
        }
        out.append(text.substr(at, before - at));
        at = after;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace

// Line breaks are made plain first, because the fence and marker steps look for '\n' and do not
// treat '\r' as a blank. Trimming comes last, since removing a fence or marker can leave white
// space at either end.
std::string copy_text(std::string_view answer)
{
    std::string const text = without_markers(unwrap_fences(plain_line_breaks(answer)));
    return std::string(util::utf8::trim_white_space(text));
}

// The markers are cut before the blocks are read, so they cannot end up among the spoken words.
std::string spoken_text(std::string_view answer)
{
    return markdown::blocks::join(markdown::blocks::read(without_markers(answer), false), "\n");
}

}  // namespace workspace::chat::answer_actions
