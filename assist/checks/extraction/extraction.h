#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "realtime/checks/issue.h"

// The page as the plain text the checks service reads, and the map between that text's UTF-16
// offsets and document positions, both ways.
namespace assist::checks::extraction {

// A stretch of the text that stands for consecutive document positions: a text node, or the one
// line feed that separates two textblocks.
struct Run {
    std::uint64_t offset = 0;
    document::Position position = 0;
    // At least 1.
    std::uint64_t length = 0;

    bool operator==(Run const&) const = default;
};

// Where an issue's quoted text and its sentence stand in the page.
struct IssueRanges {
    document::Range range;
    std::optional<document::Range> sentence;

    bool operator==(IssueRanges const&) const = default;
};

struct Extraction {
    // UTF-8; the runs tile it without gaps.
    std::string text;
    std::vector<Run> runs;
    // The document's content size: no position the map gives lies past it.
    document::Position end = 0;

    // Textblocks separated by one line feed, nested blocks in document order, leaves contributing
    // nothing.
    static Extraction collect(document::Document const& document);

    // The position an offset of the text stands for, capped at `end`.
    document::Position position(std::uint64_t offset) const;
    // The offset of the text nearest to a position; the text's length for the end of the page.
    std::uint64_t offset(document::Position position) const;
    // An issue's ranges from its offsets, each at least one position long and never before 1.
    IssueRanges issue_ranges(realtime::checks::CheckIssue const& issue) const;
    // The UTF-16 length of `text`.
    std::uint64_t length() const;
};

}  // namespace assist::checks::extraction
