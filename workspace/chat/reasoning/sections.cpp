// The reasoning summary cut into sections.

#include "workspace/chat/reasoning/sections.h"

#include "util/utf8.h"

namespace workspace::chat::reasoning::sections {

namespace {

// Turns a reasoning summary into titled sections of plain paragraphs. `split` first makes all line
// ends '\n' and trims the text, then `headings` finds the bold runs as byte ranges into it. The
// text before the first range and the text between ranges go through `paragraphs`, which cuts at
// blank lines and hands each piece to `cleaned`. That drops the marker pairs and then folds the
// white space. Titles are located while the "**" markers still stand, so cleaning has to come
// after `headings`.
constexpr std::size_t longest_title = 120;

// One marker's pairs dropped, left to right; the scan stops at the first marker without a
// partner or with nothing before its partner, and the rest stays as written.
std::string without_pairs(std::string_view text, std::string_view marker)
{
    std::string out;
    std::size_t from = 0;
    while (true) {
        std::size_t const open = text.find(marker, from);
        if (open == std::string_view::npos) {
            break;
        }
        std::size_t const close = text.find(marker, open + marker.size());
        // An empty pair ends the whole scan, not just this step: in "four **** stay" nothing is
        // dropped, nor would a pair later in the text be.
        if (close == std::string_view::npos || close == open + marker.size()) {
            break;
        }
        out += text.substr(from, open - from);
        out += text.substr(open + marker.size(), close - open - marker.size());
        from = close + marker.size();
    }
    out += text.substr(from);
    return out;
}

// A byte that does not decode is copied through as one non-blank byte, so broken UTF-8 neither
// stops the loop nor gets lost.
std::string folded(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    bool pending_blank = false;
    while (i < text.size()) {
        auto const decoded = util::utf8::decode(text, i);
        std::size_t const length = decoded ? decoded->len : 1;
        if (decoded && util::utf8::is_white_space(decoded->c)) {
            // The blank is only noted here and written before the next visible character, which
            // drops white space at both ends: "  spaced\n\tout  " gives "spaced out".
            pending_blank = !out.empty();
        } else {
            if (pending_blank) {
                out += ' ';
                pending_blank = false;
            }
            out += text.substr(i, length);
        }
        i += length;
    }
    return out;
}

bool is_blank(std::string_view line) { return util::utf8::trim_white_space(line).empty(); }

// Byte offsets of a bold run, markers included: `start` is at the opening "**", `end` just past
// the closing one.
struct Heading {
    std::size_t start = 0;
    std::size_t end = 0;
};

// Characters, not bytes, bound a title's length.
std::vector<Heading> headings(std::string_view text)
{
    std::vector<Heading> found;
    std::size_t from = 0;
    while (true) {
        std::size_t const open = text.find("**", from);
        if (open == std::string_view::npos) {
            return found;
        }
        std::size_t const run_start = open + 2;
        // Stopping at a newline or any '*' keeps a title on one line and without single stars
        // inside.
        std::size_t run_end = text.find_first_of("\n*", run_start);
        if (run_end == std::string_view::npos) {
            run_end = text.size();
        }
        std::size_t characters = 0;
        for (std::size_t i = run_start; i < run_end; ++characters) {
            auto const decoded = util::utf8::decode(text, i);
            i += decoded ? decoded->len : 1;
        }
        if (characters >= 1 && characters <= longest_title && text.substr(run_end).starts_with("**")) {
            found.push_back({open, run_end + 2});
            from = run_end + 2;
        } else {
            // One byte on, not two, so "***x**" fails at the first star but still finds the title
            // "x" from the second.
            from = open + 1;
        }
    }
}

}  // namespace

std::string cleaned(std::string_view text)
{
    std::string out(text);
    // Each pass works on what the one before left. Folding comes last because dropped markers can
    // bare blanks at the ends: "** a **" becomes " a " and then "a".
    for (std::string_view marker : {"**", "__", "`"}) {
        out = without_pairs(out, marker);
    }
    return folded(out);
}

std::vector<std::string> paragraphs(std::string_view text)
{
    std::vector<std::string> raw;
    std::string current;
    std::size_t from = 0;
    while (true) {
        std::size_t const end = text.find('\n', from);
        std::string_view const line = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        if (is_blank(line)) {
            raw.push_back(std::move(current));
            current.clear();
        } else {
            current += line;
            // The kept newline separates joined lines until `folded` makes it a blank: "a\nb"
            // reads "a b".
            current += '\n';
        }
        if (end == std::string_view::npos) {
            break;
        }
        from = end + 1;
    }
    raw.push_back(std::move(current));
    std::vector<std::string> out;
    for (std::string const& paragraph : raw) {
        if (std::string clean = cleaned(paragraph); !clean.empty()) {
            out.push_back(std::move(clean));
        }
    }
    return out;
}

std::vector<Section> split(std::string_view input)
{
    std::string normal;
    for (std::size_t i = 0; i < input.size(); ++i) {
        // "\r\n" and a lone '\r' each become one '\n', the only line end `headings` and
        // `paragraphs` look for.
        if (input[i] == '\r') {
            normal += '\n';
            if (i + 1 < input.size() && input[i + 1] == '\n') {
                ++i;
            }
        } else {
            normal += input[i];
        }
    }
    std::string_view const text = util::utf8::trim_white_space(normal);
    if (text.empty()) {
        return {};
    }
    std::vector<Heading> const found = headings(text);
    std::vector<Section> out;
    std::vector<std::string> before = paragraphs(text.substr(0, found.empty() ? text.size() : found.front().start));
    if (!before.empty()) {
        out.push_back({std::nullopt, std::move(before)});
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::size_t const body_end = i + 1 < found.size() ? found[i + 1].start : text.size();
        // The two markers take four bytes: "**Plan**" spans 0 to 8, so the title is the 4 bytes
        // from 2.
        std::string title = cleaned(text.substr(found[i].start + 2, found[i].end - found[i].start - 4));
        std::vector<std::string> body = paragraphs(text.substr(found[i].end, body_end - found[i].end));
        // A run of blanks such as "**  **" counts as a heading but cleans to nothing. With a body
        // it makes an untitled section, without one it makes none.
        if (title.empty() && body.empty()) {
            continue;
        }
        out.push_back({title.empty() ? std::nullopt : std::optional(std::move(title)), std::move(body)});
    }
    return out;
}

}  // namespace workspace::chat::reasoning::sections
