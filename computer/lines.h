#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "computer/readers.h"

namespace computer {

// Gathers a document's text into lines as a reader walks it: runs of white space become one space
// (except in preformatted text), a line is trimmed at both ends, and empty lines are spacing, not
// text.
class LineBuilder {
public:
    void text(std::string_view text, bool preformatted = false);
    // Text kept as it is, white space included (a document's explicit spaces and tabs).
    void literal(std::string_view text);
    // Ends the line being built; the next one has the heading level given.
    void end_line(int next_heading = 0);
    std::vector<Line> lines() &&;

private:
    std::vector<Line> lines_;
    Line current_;
    bool space_ = false;
};

// The lines joined by line ends: the plain text of the document.
std::string joined(std::vector<Line> const& lines);

}  // namespace computer
