// The checks' plain text of a page and its offset map.

#include "assist/checks/extraction/extraction.h"

#include <gtest/gtest.h>

#include "editor/tests/notation.h"

namespace assist::checks::extraction {
namespace {

using realtime::checks::CheckIssue;

TEST(ChecksExtraction, BlocksAreSeparatedByOneLineFeedAndLeavesAddNothing)
{
    struct Case {
        char const* page;
        char const* text;
        // A run holds an offset in the text, a position on the page and a length. In the first row
        // the line feed at offset 2 stands at position 4, where the second paragraph opens, and
        // "cd" follows from position 5. The break in the second row takes position 4 but no text,
        // so offsets go on from 3 while positions jump to 5.
        std::vector<extraction::Run> runs;
    };
    Case const cases[] = {
        {"<p>ab</p><p>cd</p>", "ab\ncd", {{0, 1, 2}, {2, 4, 1}, {3, 5, 2}}},
        {"<p>one<br>two</p>", "onetwo", {{0, 1, 3}, {3, 5, 3}}},
        {"<p></p><p>x</p>", "\nx", {{0, 2, 1}, {1, 3, 1}}},
        {"<blockquote><p>a</p></blockquote><ul><li><p>b</p></li></ul>", "a\nb", {{0, 2, 1}, {1, 7, 1}, {2, 8, 1}}},
        {"<p>a</p><hr><p>b</p>", "a\nb", {{0, 1, 1}, {1, 4, 1}, {2, 5, 1}}},
        // Two code units for a character beyond the basic plane.
        {"<p>\xF0\x9F\x98\x80z</p>", "\xF0\x9F\x98\x80z", {{0, 1, 3}}},
    };
    for (auto const& c : cases) {
        auto const e = Extraction::collect(editor::notation::doc(c.page));
        EXPECT_EQ(e.text, c.text) << c.page;
        EXPECT_EQ(e.runs, c.runs) << c.page;
    }
}

TEST(ChecksExtraction, OffsetsMapToPositionsAndBackWithTheEndForAnythingBeyond)
{
    auto const e = Extraction::collect(editor::notation::doc("<p>ab</p><p>cd</p>"));
    // Each paragraph takes four positions, its opening, two characters and its closing, so the
    // page ends at 8. The expected values below rest on that.
    ASSERT_EQ(e.end, 8u);
    struct Way {
        std::uint64_t offset;
        document::Position position;
    };
    // Offset 5 is the end of the text and still maps through the last run, 5 + 2 = 7; from 6 on
    // the answer is the page's end.
    for (auto const [offset, position] : {Way{0, 1}, Way{2, 4}, Way{3, 5}, Way{5, 7}, Way{6, 8}, Way{UINT64_MAX, 8}}) {
        EXPECT_EQ(e.position(offset), position) << offset;
    }
    struct Back {
        document::Position position;
        std::uint64_t offset;
    };
    // The nearest text wins, the earlier run on a tie; the end of the page is the text's end.
    for (auto const [position, offset] : {Back{2, 1}, Back{4, 2}, Back{3, 1}, Back{0, 0}, Back{6, 4}, Back{8, 5}, Back{100, 5}}) {
        // Position 3 closes the first paragraph, one away from "b" at 2 and from the line feed at
        // 4, so the earlier run gives offset 1.
        EXPECT_EQ(e.offset(position), offset) << position;
    }
    auto const empty = Extraction::collect(editor::notation::doc("<p></p>"));
    // Without runs there is no nearest text: positions give offset 0 and offsets give the page's
    // end.
    EXPECT_EQ(empty.offset(1), 0u);
    EXPECT_EQ(empty.position(0), empty.end);
}

TEST(ChecksExtraction, IssueRangesAreAtLeastOnePositionAndTakeTheLongerEnd)
{
    auto const e = Extraction::collect(editor::notation::doc("<p>ab</p><p>cd</p>"));
    struct Case {
        std::uint64_t start, end;
        char const* quoted;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> sentence;
        // A sentence at 0..2 ends on the line feed, whose position is 4, so its range is 1..4 and
        // not 1..3.
        IssueRanges ranges;
    };
    Case const cases[] = {
        {3, 5, "cd", std::nullopt, {{5, 7}, std::nullopt}},
        {3, 3, "cd", std::nullopt, {{5, 7}, std::nullopt}},           // the quoted text reaches further
        {0, 0, "", {{0, 2}}, {{1, 2}, document::Range{1, 4}}},          // an empty span still covers one
        {40, 50, "zz", {{40, 41}}, {{8, 9}, document::Range{8, 9}}},    // past the end: at the end
    };
    for (auto const& c : cases) {
        CheckIssue issue;
        issue.start_offset = c.start;
        issue.end_offset = c.end;
        issue.original_text = c.quoted;
        if (c.sentence) {
            issue.sentence_start_offset = c.sentence->first;
            issue.sentence_end_offset = c.sentence->second;
        }
        EXPECT_EQ(e.issue_ranges(issue), c.ranges) << c.start << ".." << c.end;
    }
}

}  // namespace
}  // namespace assist::checks::extraction
