// Text elements' highlights, runs, wrapping and truncation.

#include <gtest/gtest.h>

#include <set>

#include "vorn/elements/styled_text.h"
#include "vorn/elements/tests/element_frame.h"
#include "vorn/elements/text.h"

namespace vorn::testing {
namespace {

// Draws text elements through a test window and judges them by the glyph sprites left in the
// scene: their number, their colours and the rows they sit on. Styled text is checked for runs and
// highlights that fit and ones that do not, plain strings for wrapping and truncation under text
// styles pushed on the window.
Hsla const red{0.0f, 1.0f, 0.5f, 1.0f};

class TextElementTest : public ::testing::Test, public ElementFrame {
protected:
    std::vector<MonochromeSprite> const& glyphs() { return window.scene().monochrome_sprites(); }
    // The distinct rows the painted glyphs sit on.
    std::size_t rows()
    {
        // Tops are compared as exact floats, so this counts rows only while the glyphs of one row
        // share the same origin height.
        std::set<float> tops;
        for (MonochromeSprite const& glyph : glyphs()) {
            tops.insert(glyph.bounds.origin.y.value);
        }
        return tops.size();
    }
};

TEST_F(TextElementTest, HighlightsPaintTheirRangesInTheirStyle)
{
    HighlightStyle highlight;
    highlight.color = red;
    // The range is in bytes and excludes its end: "plain " fills 0 to 5, "loud" 6 to 9. The space
    // paints a glyph too, hence ten.
    draw(StyledText(SharedString("plain loud")).with_highlights({{{6, 10}, highlight}}));
    ASSERT_EQ(glyphs().size(), 10u);
    EXPECT_EQ(glyphs()[0].color, black());
    EXPECT_EQ(glyphs()[5].color, black());
    EXPECT_EQ(glyphs()[6].color, red);
    EXPECT_EQ(glyphs()[9].color, red);
}

TEST_F(TextElementTest, RunsAndHighlightsFromOutsideTextThatDoNotFitAreDrawnPlain)
{
    TextRun short_run;
    short_run.len = 4;  // the text has 5 bytes
    short_run.font = sans();
    short_run.color = red;
    draw(StyledText(SharedString("reply")).with_runs_checked({short_run}));
    ASSERT_EQ(glyphs().size(), 5u);
    EXPECT_EQ(glyphs()[0].color, black());

    HighlightStyle highlight;
    highlight.color = red;
    // The second range overlaps the first and runs past the 5 bytes. The whole set is dropped, so
    // even 0 to 3, which would fit alone, stays black.
    draw(StyledText(SharedString("reply")).with_highlights_checked({{{0, 3}, highlight}, {{2, 9}, highlight}}));
    ASSERT_EQ(glyphs().size(), 5u);
    EXPECT_EQ(glyphs()[0].color, black());

    // Runs that fit are kept.
    short_run.len = 5;
    draw(StyledText(SharedString("reply")).with_runs_checked({short_run}));
    EXPECT_EQ(glyphs()[0].color, red);
}

TEST_F(TextElementTest, RunsOfTheCallersOwnThatDoNotFitStopTheProgram)
{
    TextRun inside_a_character;
    inside_a_character.len = 1;
    TextRun rest;
    rest.len = 2;
    // The text is a two-byte character and "!". The lengths 1 + 2 do add up to its 3 bytes, so
    // what fails is the boundary inside the character.
    EXPECT_DEATH(StyledText(SharedString("\xC3\xA9!")).with_runs({inside_a_character, rest}), "invalid text run");
}

TEST_F(TextElementTest, AStringWrapsInItsParent)
{
    draw(std::move(test_box()).w(px(60)).child("one two three"));
    EXPECT_EQ(rows(), 3u);
    draw(std::move(test_box()).w(px(200)).child(SharedString("one two three")));
    EXPECT_EQ(rows(), 1u);
}

TEST_F(TextElementTest, TruncatedAndClampedTextPaintsNoMoreThanFits)
{
    TextStyleRefinement one_line;
    one_line.white_space = WhiteSpace::NoWrap;
    one_line.text_overflow = TextOverflow::truncate(SharedString(ellipsis));
    // The element takes the window's style while it is drawn, so the push must come before draw
    // and the pop after it.
    window.push_text_style(one_line);
    draw(std::move(test_box()).w(px(60)).child("abcdefghijkl"));
    window.pop_text_style();
    EXPECT_EQ(rows(), 1u);
    EXPECT_LE(glyphs().size(), 6u);

    TextStyleRefinement two_lines;
    // White space is left unset here, so the text may wrap; four words at this width would
    // otherwise need more than two rows.
    two_lines.line_clamp = 2;
    two_lines.text_overflow = TextOverflow::truncate(SharedString(ellipsis));
    window.push_text_style(two_lines);
    draw(std::move(test_box()).w(px(60)).child("aaaa bbbb cccc dddd"));
    window.pop_text_style();
    EXPECT_EQ(rows(), 2u);
}

}  // namespace
}  // namespace vorn::testing
