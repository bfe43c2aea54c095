// The reader-reactions markers.

#include <gtest/gtest.h>

#include "document/tests/builders.h"
#include "workspace/chat/reader_markers/markers.h"

namespace workspace::chat::reader_markers {
namespace {

using namespace document::testing;
using api::lens::SourceSpan;

TEST(OneLine, JoinsTheWordsWithSingleSpaces)
{
    EXPECT_EQ(one_line("  the \n lamp\t\tlit  "), "the lamp lit");
    EXPECT_EQ(one_line("one\u00a0two"), "one two") << "no-break space is white space";
    // Blank and empty input give none and not an empty string, which is what lets `row_markers` go
    // on to its fallback labels.
    EXPECT_EQ(one_line(" \n\t"), std::nullopt);
    EXPECT_EQ(one_line(""), std::nullopt);
}

api::lens::LensTarget target()
{
    api::lens::LensTarget made;
    // Reported positions are this plus a span's start, so a start of 10 becomes 110.
    made.from_position = 100;
    return made;
}

std::vector<std::string> labels(std::vector<Pending> const& pending)
{
    std::vector<std::string> out;
    for (auto const& p : pending) {
        out.push_back(p.label);
    }
    return out;
}

TEST(RowMarkers, TheFiveEarliestByReportedStartWithTheirLabels)
{
    api::lens::ReaderReactions report;
    // Seven remembered lines at descending starts but the third, which is blank and earliest; the
    // sixth has no usable span yet counts in the numbering.
    for (int i = 0; i < 7; ++i) {
        std::vector<SourceSpan> spans;
        // The starts run 70, 60, 5, 40, 30, 20, 10, and the one at 20 gets no span.
        std::int64_t const start = i == 2 ? 5 : 70 - i * 10;
        if (i != 5) {
            spans.push_back({start, start + 1, "q"});
        }
        report.remembered.push_back({i == 2 ? " " : "line\n  " + std::to_string(i + 1), "", spans});
    }
    // Both questions start at 5 like the blank third line, so the three tie. The first falls back
    // from its blank category to the question, the second to the fixed label.
    report.questions = {{" ", "Who  is\nshe?", "", {{5, 6, "q"}}}, {"", "", "", {{5, 6, "q"}}}};

    auto const rows = row_markers(target(), report);
    EXPECT_EQ(labels(rows), (std::vector<std::string>{"Remembered 3", "Who is she?", "Reader question", "line 7", "line 5"}));
    EXPECT_EQ(rows[3].position, 110);
}

TEST(RowMarkers, EqualStartsKeepRememberedLinesBeforeQuestions)
{
    api::lens::ReaderReactions report;
    // Filling the questions first makes no difference, since `row_markers` reads the remembered
    // lines before them.
    report.questions = {{"doubt", "", "", {{1, 2, "q"}}}};
    report.remembered = {{"kept", "", {{1, 2, "q"}}}};
    EXPECT_EQ(labels(row_markers(target(), report)), (std::vector<std::string>{"kept", "doubt"}));
}

TEST(PageMarkers, PlacesEachQuoteFoundOnceAndDropsTheOthers)
{
    auto const page = doc(p("The lamp was lit."), p("The lamp went out."));
    api::lens::ReaderReactions report;
    // "was lit" occurs once, "The lamp" in both paragraphs and "candle" nowhere. The last span's
    // text is blank, so the hint "went out" serves as its quote.
    report.remembered = {{"first", "", {{0, 1, "was lit"}}}, {"twice", "", {{1, 2, "The lamp"}}},
                         {"gone", "", {{2, 3, "candle"}}}, {"hinted", "went out", {{3, 4, " "}}}};
    auto const placed = page_markers(target(), report, page.root());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].label, "first");
    // One position comes before the paragraph's text and "The lamp " takes nine, so "was lit"
    // starts at 10 and its seven characters end at 17.
    EXPECT_EQ(placed[0].start, 10u);
    EXPECT_EQ(placed[0].end, 17u);
    EXPECT_EQ(placed[1].label, "hinted");
}

TEST(PageMarkers, WithoutPlacedRowsTheReportsFirstFiveMarkersInListOrder)
{
    auto const page = doc(p("a b c d e f g"));
    api::lens::ReaderReactions report;
    // The span from 4 to 4 is empty and gives no row candidate, so the report's own markers are
    // read.
    report.remembered = {{"unplaced", "", {{4, 4, "a"}}}};
    // The words run backwards through the page, so the result shows list order and not page order.
    // "b" and "a" are on the page too, but lie past the first five.
    char const* words[] = {"g", "f", "e", "d", "c", "b", "a"};
    for (int i = 0; i < 7; ++i) {
        report.markers.push_back({std::string("m") + std::to_string(i), "", {{i, i + 1, words[i]}}});
    }
    auto const placed = page_markers(target(), report, page.root());
    std::vector<std::string> got;
    for (auto const& marker : placed) {
        got.push_back(std::string(marker.label));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4"}));
}

}  // namespace
}  // namespace workspace::chat::reader_markers
