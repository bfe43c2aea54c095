// A block's layout: rows, carets, wraps, alignment and selections.

#include "editor/layout.h"

#include <gtest/gtest.h>

#include "editor/placement.h"
#include "editor/proposal_drawing.h"
#include "editor/tests/page_fixture.h"
#include "util/log.h"
#include "vorn/text/window_text_system.h"

namespace {

using editor::LayoutIndex;
using editor::TextIndex;
using editor::layout::BlockLayout;
using editor::placement::Setting;

// Shapes text for the tests with one font at size 20 in rows 32 high, and one run over the whole
// text. Tests that need a wrap or a free width measure it first with width_of and work out their
// expectations from the result, so they don't depend on the exact advances of the font. Both
// methods use the same text system and style, which makes measured and shaped widths comparable.
struct Shaper {
    vorn::WindowTextSystem text{editor::testing::text_system()};
    editor::typography::BlockStyle style{vorn::black(), vorn::Font{"Orlith Sans"}, 20.0f, 32.0f};

    // Lays the text out as a single unwrapped line and returns its width. The parameter hides the
    // member of the same name, so the text system has to be reached through this->text.
    float width_of(std::string_view text)
    {
        vorn::TextRun run;
        run.len = text.size();
        run.font = style.font;
        return this->text.layout_line(text, vorn::px(style.size), std::span(&run, 1))->width.value;
    }

    // Run lengths count UTF-8 bytes, hence text.size(). Align is 0, 1 or 2 for left, centre or
    // right.
    BlockLayout shape(std::string_view text, float wrap_width, std::uint8_t align = 0)
    {
        vorn::TextRun run;
        run.len = text.size();
        run.font = style.font;
        std::vector<vorn::TextRun> runs;
        // Empty text is shaped with no runs at all, not with one run of length zero.
        if (!text.empty()) {
            runs.push_back(run);
        }
        auto layout = Setting{style, style.line_height, wrap_width, align}.shape(util::SharedString(text), runs, this->text);
        EXPECT_TRUE(layout);
        return std::move(*layout);
    }
};

TEST(BlockLayout, AnEmptyParagraphHasOneRowAndACaretOfItsFontsHeight)
{
    Shaper s;
    BlockLayout const layout = s.shape("", 400);
    ASSERT_EQ(layout.rows.size(), 1u);
    EXPECT_EQ(layout.height(), 32.0f);
    auto const& line = *layout.lines[0].layout->unwrapped_layout;
    // The caret's height comes from the ascent and descent of the line, which an empty line must
    // carry too.
    float const font_height = line.ascent.value + line.descent.value;
    EXPECT_GT(font_height, 15.0f);
    auto const edge = layout.glyph_edge(TextIndex(0));
    EXPECT_FLOAT_EQ(edge.height, font_height);
    // The glyph box is centred in its row: a font height of 24, say, would leave 4 above and 4
    // below in a row of 32.
    EXPECT_FLOAT_EQ(edge.y, (32.0f - font_height) / 2.0f);
    EXPECT_FLOAT_EQ(edge.x, 0.0f);
}

TEST(BlockLayout, ASoftWrapMovesTheCaretToTheNextRow)
{
    Shaper s;
    // Wide enough for "ab " but not for "ab cd": the line wraps after the space.
    float const wrap = (s.width_of("ab ") + s.width_of("ab cd")) / 2.0f;
    BlockLayout const layout = s.shape("ab cd", wrap);
    ASSERT_EQ(layout.rows.size(), 2u);
    // A row's end is exclusive and counts the space it wrapped at: "ab " is 0 to 3, and 3 is also
    // where the next row starts.
    EXPECT_EQ(layout.rows[0].end, LayoutIndex(3));
    EXPECT_FALSE(layout.rows[0].last);
    EXPECT_TRUE(layout.rows[1].last);

    // Index 3 ends row 0 and starts row 1, and it must resolve to row 1. Index 2, between "b" and
    // the space, is the last stop drawn on row 0.
    struct Case {
        std::size_t index;
        std::size_t row;
        bool at_row_start;
    } const stops[] = {{0, 0, true}, {2, 0, false}, {3, 1, true}, {5, 1, false}};
    for (auto const& c : stops) {
        auto const point = layout.drawn_point(LayoutIndex(c.index));
        EXPECT_EQ(layout.row_of(LayoutIndex(c.index)), c.row) << c.index;
        EXPECT_FLOAT_EQ(point.y, 32.0f * static_cast<float>(c.row)) << c.index;
        // Both sides are compared as booleans, so a caret away from a row start must also have an
        // x other than 0.
        EXPECT_EQ(point.x == 0.0f, c.at_row_start) << c.index;
    }
    // The space the row wrapped at is no caret stop on that row.
    EXPECT_EQ(layout.row_end_index(0), LayoutIndex(2));
    EXPECT_EQ(layout.row_end_index(1), LayoutIndex(5));
    // A point far to the right snaps to the last caret stop of the row. On row 0 that is 2,
    // because a caret at 3 would be drawn one row lower; a point left of the row snaps to its
    // first index.
    EXPECT_EQ(layout.index_in_row(0, 1000.0f), TextIndex(2));
    EXPECT_EQ(layout.index_in_row(1, 1000.0f), TextIndex(5));
    EXPECT_EQ(layout.index_in_row(1, -5.0f), TextIndex(3));
    // There are only rows 0 and 1, so row 2 yields no index instead of the nearest one.
    EXPECT_EQ(layout.index_in_row(2, 0.0f), std::nullopt);

    // One glyph box per row the range crosses.
    auto const boxes = layout.glyph_bounds(TextIndex(1), TextIndex(4));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FLOAT_EQ(boxes[1].x, 0.0f);
    // Strictly greater: the second row starts at 32, and the glyph box sits centred inside it,
    // below the row's top.
    EXPECT_GT(boxes[1].y, 32.0f);
}

TEST(BlockLayout, ALineFeedStartsALineOneLineHeightLower)
{
    Shaper s;
    BlockLayout const layout = s.shape("ab\ncd\n", 400);
    // The final line feed opens a third, empty line, so two feeds make three lines.
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.line_tops, (std::vector<float>{0.0f, 32.0f, 64.0f}));
    // The caret at the end of the first line stays on it.
    EXPECT_EQ(layout.row_of(LayoutIndex(2)), 0u);
    EXPECT_GT(layout.drawn_point(LayoutIndex(2)).x, 0.0f);
    EXPECT_EQ(layout.row_of(LayoutIndex(3)), 1u);
    // The empty last line still has the font's height.
    EXPECT_GT(layout.lines[2].layout->unwrapped_layout->ascent.value, 0.0f);
    // Index 6 is the end of the text, after the last feed. The drawn point gives the top of the
    // row, not that of the glyph box.
    EXPECT_EQ(layout.drawn_point(LayoutIndex(6)).y, 64.0f);
}

// The free width is 300 less the measured width. The row starts after none, half or all of it, and
// the caret at index 0 must start at the same x.
TEST(BlockLayout, AlignmentOffsetsEachRowByItsFreeWidth)
{
    Shaper s;
    float const width = s.width_of("ab");
    struct Case {
        std::uint8_t align;
        float x;
    } const cases[] = {{0, 0.0f}, {1, (300.0f - width) / 2.0f}, {2, 300.0f - width}};
    for (auto const& c : cases) {
        BlockLayout const layout = s.shape("ab", 300, c.align);
        EXPECT_NEAR(layout.rows[0].x, c.x, 0.01f) << int(c.align);
        EXPECT_NEAR(layout.glyph_edge(TextIndex(0)).x, c.x, 0.01f);
    }
}

// The layout may hold other text than the block: at index 5, 3 units of the block's text are left
// out and 7 others are shown instead. The mapping needs only these three fields, so nothing is
// shaped here.
TEST(BlockLayout, TheSpliceMapsIndicesBothWays)
{
    BlockLayout layout;
    layout.splice_at = 5;
    layout.removed = 3;
    layout.inserted = 7;
    struct Case {
        std::size_t text;
        // Up to 5 the indices agree, and 6 and 7 lie in the removed text, so they fall to the
        // splice point. From 8 on they shift by 7 - 3: 8 becomes 12.
        std::size_t layout;
    } const to_layout[] = {{0, 0}, {5, 5}, {6, 5}, {7, 5}, {8, 12}, {9, 13}};
    for (auto const& c : to_layout) {
        EXPECT_EQ(layout.to_layout(TextIndex(c.text)), LayoutIndex(c.layout)) << c.text;
    }
    struct Back {
        std::size_t layout;
        // The way back: 5 to 11 are the splice point and the inserted text, which has no place in
        // the block, so they all give 5. From 12 on the shift is undone: 12 - 7 + 3 = 8.
        std::size_t text;
    } const to_text[] = {{4, 4}, {5, 5}, {8, 5}, {11, 5}, {12, 8}, {13, 9}};
    for (auto const& c : to_text) {
        EXPECT_EQ(layout.to_text(LayoutIndex(c.layout)), TextIndex(c.text)) << c.layout;
    }
}

TEST(BlockLayout, ASelectionPastTheBlockShowsTheSelectedLineEnd)
{
    Shaper s;
    BlockLayout const layout = s.shape("abcd", 400);
    float const end = layout.glyph_edge(TextIndex(4)).x;
    float const middle = layout.glyph_edge(TextIndex(2)).x;
    // The range ends at 9 although the text ends at 4. The box then runs a quarter of the line
    // height, 8, beyond the last glyph to show that the selection goes on.
    auto const past = layout.bounds_of(LayoutIndex(2), LayoutIndex(9), false);
    ASSERT_EQ(past.size(), 1u);
    EXPECT_FLOAT_EQ(past[0].x, middle);
    EXPECT_FLOAT_EQ(past[0].x + past[0].width, end + 32.0f * 0.25f);
    // Within the block the box ends at the last selected glyph.
    auto const inside = layout.bounds_of(LayoutIndex(2), LayoutIndex(4), false);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_FLOAT_EQ(inside[0].x + inside[0].width, end);
    // An empty range at the end of a selection that goes on into the next block.
    auto const continues = layout.bounds_of(LayoutIndex(4), LayoutIndex(4), true);
    ASSERT_EQ(continues.size(), 1u);
    EXPECT_FLOAT_EQ(continues[0].width, 8.0f);
    // Without the flag an empty range draws nothing; only the flag gives it the box of width 8
    // above.
    EXPECT_TRUE(layout.bounds_of(LayoutIndex(4), LayoutIndex(4), false).empty());
}

TEST(BlockLayout, MarksOfRangesAreRowBoxesMovedAndGrown)
{
    Shaper s;
    float const wrap = (s.width_of("ab ") + s.width_of("ab cd")) / 2.0f;
    BlockLayout const layout = s.shape("ab cd", wrap);
    editor::proposal::drawing::LayoutRange const ranges[] = {{LayoutIndex(1), LayoutIndex(2)},
                                                             {LayoutIndex(1), LayoutIndex(4)}};
    // The point (10, 20) is the layout's origin on the page, and 2 is how far each box grows on
    // all four sides.
    auto const marks = editor::proposal::drawing::marks(ranges, layout, {vorn::px(10), vorn::px(20)}, 2.0f);
    ASSERT_EQ(marks.size(), 3u);  // the second range crosses the wrap: one box per row
    float const x1 = layout.glyph_edge(TextIndex(1)).x;
    float const x2 = layout.glyph_edge(TextIndex(2)).x;
    EXPECT_FLOAT_EQ(marks[0].x, 10 + x1 - 2);
    EXPECT_FLOAT_EQ(marks[0].y, 20 - 2);
    EXPECT_FLOAT_EQ(marks[0].width, x2 - x1 + 4);
    // Marks take the height of the whole row, 32, and not that of the glyphs, plus 2 above and 2
    // below.
    EXPECT_FLOAT_EQ(marks[0].height, 32 + 4);
    // The third mark is the second range's part on row 1, so it starts at the row's left edge and
    // one line height down.
    EXPECT_FLOAT_EQ(marks[2].x, 10 - 2);
    EXPECT_FLOAT_EQ(marks[2].y, 20 + 32 - 2);
}

TEST(BlockLayout, RunsThatDoNotCoverTheTextAreNotShaped)
{
    Shaper s;
    // The failure is checked through its log message as well, so logging is set up before stderr
    // is captured.
    util::log::init(util::log::Filter::parse("warn"), util::log::Style::never);
    ::testing::internal::CaptureStderr();
    vorn::TextRun run;
    run.font = s.style.font;
    run.len = 2;
    auto const short_runs = Setting{s.style, 32.0f, 300.0f, 0}.shape(util::SharedString("abc"), std::span(&run, 1), s.text);
    EXPECT_FALSE(short_runs);
    run.len = 1;  // ends inside "é"
    auto const split = Setting{s.style, 32.0f, 300.0f, 0}.shape(util::SharedString("é"), std::span(&run, 1), s.text);
    EXPECT_FALSE(split);
    // Flushed before the capture is read, so that the message is part of it.
    util::log::flush();
    std::string const logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("editor::placement"), std::string::npos) << logged;
    EXPECT_NE(logged.find("shaping a block's text failed: the runs cover 2 of the text's 3 bytes"), std::string::npos)
        << logged;
}

TEST(BlockLayoutDeathTest, ALayoutWithoutRowsIsABrokenInvariant)
{
    // A default layout has no rows, a state that shape() does not give even for empty text. Asking
    // it for a row must end the program with this message.
    BlockLayout const layout;
    EXPECT_DEATH((void)layout.row_of(LayoutIndex(0)), "shaping produces at least one row, even for empty text");
}

}  // namespace
