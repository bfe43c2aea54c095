// Gathering a document's text into lines.

#include "computer/lines.h"

namespace computer {

namespace {

// Builds lines from text that arrives in pieces. White space is not written when met but
// remembered in space_, and the next visible character or literal puts it down as one space, so a
// run split between two calls still folds into one; ending the line forgets it, which trims the
// end.
bool white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

void LineBuilder::text(std::string_view text, bool preformatted)
{
    for (char const c : text) {
        if (preformatted && c == '\n') {
            end_line(current_.heading);
        } else if (!preformatted && white(c)) {
            // White space before any text is not remembered, which trims the front: "  a  b "
            // becomes "a b".
            space_ = !current_.text.empty();
        } else {
            if (space_) {
                current_.text += ' ';
                space_ = false;
            }
            current_.text += c;
        }
    }
}

void LineBuilder::literal(std::string_view text)
{
    if (space_) {
        current_.text += ' ';
        space_ = false;
    }
    current_.text += text;
}

void LineBuilder::end_line(int next_heading)
{
    if (!current_.text.empty()) {
        lines_.push_back(std::move(current_));
    }
    // Set anew even when no line was kept, so the heading level given last is the one that holds.
    current_ = Line{.text = {}, .heading = next_heading};
    space_ = false;
}

std::vector<Line> LineBuilder::lines() &&
{
    end_line();
    return std::move(lines_);
}

std::string joined(std::vector<Line> const& lines)
{
    std::string text;
    for (auto const& line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line.text;
    }
    return text;
}

}  // namespace computer
