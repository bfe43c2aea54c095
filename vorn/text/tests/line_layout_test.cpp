// Shaped lines, their cache and wrapping.

#include <gtest/gtest.h>

#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/window_text_system.h"

namespace vorn::testing {
namespace {

struct LineLayoutTest : ::testing::Test {
    std::shared_ptr<FakeTextPlatform> platform = std::make_shared<FakeTextPlatform>();
    std::shared_ptr<TextSystem> text_system = TextSystem::create(platform);
    WindowTextSystem window{text_system};

    std::shared_ptr<LineLayout const> line(std::string_view text)
    {
        TextRun r = run(text.size());
        return window.layout_line(text, px(10), std::span<TextRun const>(&r, 1));
    }
    std::vector<WrappedLine> wrapped(std::string_view text, float width, std::optional<std::size_t> clamp = {})
    {
        TextRun r = run(text.size());
        return window.shape_text(SharedString(text), px(10), std::span<TextRun const>(&r, 1), px(width), clamp);
    }
    static std::vector<std::size_t> boundary_indices(WrappedLine const& line)
    {
        std::vector<std::size_t> out;
        for (auto b : line.layout->wrap_boundaries) {
            out.push_back(glyph_at(*line.layout->unwrapped_layout, b).index);
        }
        return out;
    }
};

TEST_F(LineLayoutTest, LayoutsLiveWhileEveryFrameUsesThem)
{
    auto first = line("hello");
    EXPECT_EQ(line("hello"), first);
    EXPECT_EQ(platform->layout_calls, 1);
    window.finish_frame();
    EXPECT_EQ(line("hello"), first);  // taken over from the previous frame
    EXPECT_EQ(platform->layout_calls, 1);
    window.finish_frame();
    window.finish_frame();  // a whole frame without it
    line("hello");
    EXPECT_EQ(platform->layout_calls, 2);
}

TEST_F(LineLayoutTest, ReusedViewsKeepTheirLayouts)
{
    auto start = window.layout_index();
    line("cached view");
    wrapped("cached paragraph", 50);
    auto end = window.layout_index();
    EXPECT_EQ(end.lines_index, 2u);  // the paragraph's unwrapped line is cached too
    EXPECT_EQ(end.wrapped_lines_index, 1u);
    int calls = platform->layout_calls;
    window.finish_frame();

    // The next frame paints the view from its cache: its layouts are only re-registered.
    window.reuse_layouts(start, end);
    EXPECT_EQ(window.layout_index().lines_index, 2u);
    window.finish_frame();
    line("cached view");
    wrapped("cached paragraph", 50);
    EXPECT_EQ(platform->layout_calls, calls);

    // Indices from before fonts were added are ignored.
    std::vector<AssetData> fonts;
    fonts.emplace_back(std::vector<std::uint8_t>{1});
    ASSERT_TRUE(text_system->add_fonts(std::move(fonts)));
    auto stale_end = LineLayoutIndex{0, 1, 0};
    window.reuse_layouts(start, stale_end);
    EXPECT_EQ(window.layout_index().lines_index, 0u);
    EXPECT_DEATH(window.reuse_layouts(window.layout_index(), LineLayoutIndex{1, 5, 0}),
                 "reused line layouts lie outside the previous frame");
}

TEST_F(LineLayoutTest, AddingFontsDropsEveryLayout)
{
    line("text");
    std::vector<AssetData> fonts;
    fonts.emplace_back(std::vector<std::uint8_t>{1});
    ASSERT_TRUE(text_system->add_fonts(std::move(fonts)));
    line("text");
    EXPECT_EQ(platform->layout_calls, 2);
}

TEST_F(LineLayoutTest, ColourSplitsFontRunsAndBackgroundDoesNot)
{
    TextRun runs[2] = {run(2, black()), run(2, red())};
    window.layout_line("abcd", px(10), runs);
    EXPECT_EQ(platform->laid_out_runs.back().size(), 2u);
    runs[1].color = black();
    runs[1].background_color = red();
    window.layout_line("efgh", px(10), runs);
    EXPECT_EQ(platform->laid_out_runs.back().size(), 1u);
    // A shaped line still keeps the background apart in its decoration runs.
    auto shaped = window.shape_line(SharedString("efgh"), px(10), runs);
    EXPECT_EQ(shaped.decoration_runs.size(), 2u);
}

TEST_F(LineLayoutTest, ForcedWidthPutsGlyphsOnAGrid)
{
    // "a", "b" with a combining acute, "c": three cells of 12 pixels.
    TextRun r = run(std::string_view("ab\u0301c").size());
    auto layout = window.layout_line("ab\u0301c", px(10), std::span<TextRun const>(&r, 1), px(12));
    std::vector<float> xs;
    for (auto const& g : layout->runs[0].glyphs) {
        xs.push_back(g.position.x.value);
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 12, 12, 24}));
    // Glyphs already within a pixel of their cell stay put.
    TextRun three = run(3);
    auto close = window.layout_line("xyz", px(10), std::span<TextRun const>(&three, 1), px(11));
    EXPECT_EQ(close->runs[0].glyphs[1].position.x, px(10));
    EXPECT_EQ(close->runs[0].glyphs[2].position.x, px(22));
}

TEST_F(LineLayoutTest, ParagraphsSplitAtEveryNewline)
{
    auto lines = wrapped("a\n", 100);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.view(), "a");
    EXPECT_EQ(lines[1].len(), 0u);

    // Runs are consumed across paragraphs, the newline byte included.
    TextRun runs[2] = {run(3, black()), run(4, red())};  // "ab\n" + "cd\nz" ... "ab" black, "cd" red
    auto split = window.shape_text(SharedString("ab\ncd\nz"), px(10), std::span<TextRun const>(runs, 2), std::nullopt, {});
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[1].decoration_runs.size(), 1u);
    EXPECT_EQ(split[1].decoration_runs[0].color, red());
    EXPECT_EQ(split[2].decoration_runs[0].color, red());

    // Runs that stop short leave the rest unshaped.
    TextRun short_run = run(2);
    auto partial = window.shape_text(SharedString("abcd"), px(10), std::span<TextRun const>(&short_run, 1), std::nullopt, {});
    EXPECT_EQ(partial[0].len(), 2u);
}

TEST_F(LineLayoutTest, WrapsAtWordsInsideLongWordsAndAtHardBreaks)
{
    // Every character is 10 pixels wide.
    EXPECT_EQ(boundary_indices(wrapped("aa bb cc", 65)[0]), (std::vector<std::size_t>{6}));
    // A space that overflows wraps too, before the word it follows.
    EXPECT_EQ(boundary_indices(wrapped("aa bb cc", 55)[0]), (std::vector<std::size_t>{3}));
    EXPECT_EQ(boundary_indices(wrapped("aa bb cc", 45)[0]), (std::vector<std::size_t>{3, 6}));
    EXPECT_EQ(boundary_indices(wrapped("abcdefghij", 35)[0]), (std::vector<std::size_t>{3, 6, 9}));
    // Punctuation that is no word character is a break opportunity of its own.
    EXPECT_EQ(boundary_indices(wrapped("ab/cdef", 55)[0]), (std::vector<std::size_t>{2}));
    // A width below every glyph wraps before every glyph but the first.
    EXPECT_EQ(boundary_indices(wrapped("abc", 5)[0]), (std::vector<std::size_t>{1, 2}));
    // Hard breaks end paragraphs; each wraps on its own.
    auto lines = wrapped("aa bb\ncc dd ee", 65);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].layout->wrap_boundaries.empty());
    EXPECT_EQ(boundary_indices(lines[1]), (std::vector<std::size_t>{6}));
    // A clamp of one line gives no boundaries; the limit spans paragraphs.
    EXPECT_TRUE(wrapped("aa bb cc", 25, 1)[0].layout->wrap_boundaries.empty());
    auto clamped = wrapped("aa bb cc\naa bb cc", 25, 3);
    EXPECT_EQ(clamped[0].layout->wrap_boundaries.size(), 2u);
    EXPECT_TRUE(clamped[1].layout->wrap_boundaries.empty());
}

TEST_F(LineLayoutTest, IndexForPosition)
{
    // "aa bb cc" wrapped after "aa " and "bb ": rows start at 0, 3 and 6; line height 20.
    auto lines = wrapped("aa bb cc", 45);
    auto const& layout = *lines[0].layout;
    struct Case {
        float x, y;
        bool closest;
        IndexForPosition expected;
    } cases[] = {
        {4, 5, true, {0, true}},    {6, 5, true, {1, true}},   {14, 25, true, {4, true}},  {4, 25, false, {3, true}},
        {-5, 25, true, {3, false}}, {35, 25, true, {6, false}}, {15, 45, true, {8, true}}, {15, 45, false, {7, true}},
        {-5, 5, true, {0, false}},
        // Below the last row: the end of the last row, the end of the paragraph.
        {5, 70, true, {8, false}},  {5, 70, false, {8, false}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(layout.index_for_position({px(c.x), px(c.y)}, px(20), c.closest), c.expected)
            << c.x << "," << c.y << " closest " << c.closest;
    }
}

}  // namespace
}  // namespace vorn::testing
