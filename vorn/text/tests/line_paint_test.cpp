// Painting shaped lines and their decorations.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "vorn/text/line.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/window_text_system.h"

namespace vorn::testing {
namespace {

// Records what painting a line asks of the window, in logical pixels.
class RecordingTarget final : public LinePaintTarget {
public:
    explicit RecordingTarget(TextSystem& text_system) : text_system_(text_system) {}

    // Equality covers all the fields, so comparing two paints checks position, colour and kind
    // together.
    struct Glyph {
        Point<Pixels> origin;
        Hsla color;
        bool emoji;
        friend bool operator==(Glyph const&, Glyph const&) = default;
    };
    struct Line {
        Point<Pixels> origin;
        Pixels width;
        Hsla color;
        friend bool operator==(Line const&, Line const&) = default;
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> underlines;
    std::vector<Line> strikethroughs;
    std::vector<std::pair<Bounds<Pixels>, Hsla>> fills;
    // Keeps the bounds of each pushed layer, even after it is popped; open_layers is the count
    // that must return to zero.
    std::vector<Bounds<Pixels>> layers;
    int open_layers = 0;
    // Bounds are an origin and a size, so this shows x and y from 0 to 1000. Tests replace it to
    // clip.
    ContentMask<Pixels> mask{{{px(0), px(0)}, {px(1000), px(1000)}}};

    ContentMask<Pixels> content_mask() const override { return mask; }
    TextSystem& text_system() override { return text_system_; }
    Scene& scene() override { return scene_; }
    bool push_layer(Bounds<Pixels> bounds) override
    {
        layers.push_back(bounds);
        ++open_layers;
        return true;
    }
    void pop_layer() override { --open_layers; }
    util::Result<void> paint_glyph(Point<Pixels> origin, FontId, GlyphId, Pixels, Hsla color) override
    {
        glyphs.push_back({origin, color, false});
        return {};
    }
    util::Result<void> paint_emoji(Point<Pixels> origin, FontId, GlyphId, Pixels) override
    {
        // Emoji arrive without a colour, so a default one is stored.
        glyphs.push_back({origin, {}, true});
        return {};
    }
    void paint_strikethrough(Point<Pixels> origin, Pixels width, StrikethroughStyle const& style) override
    {
        // The painter must have filled in the colour by now, from the text if the style has none;
        // dereferencing an empty optional is undefined.
        strikethroughs.push_back({origin, width, *style.color});
    }
    void paint_fill(Bounds<Pixels> bounds, Hsla color) override { fills.push_back({bounds, color}); }
    Underline underline(Point<Pixels> origin, Pixels width, UnderlineStyle const& style) override
    {
        underlines.push_back({origin, width, *style.color});
        // The request is what gets recorded; the primitive handed back is a default one.
        return {};
    }

private:
    TextSystem& text_system_;
    Scene scene_;
};

// Characters are 16 pixels wide at size 16, with an ascent of 12 and a descent of 4.
struct LinePaintTest : ::testing::Test {
    std::shared_ptr<FakeTextPlatform> platform = std::make_shared<FakeTextPlatform>();
    std::shared_ptr<TextSystem> text_system = TextSystem::create(platform);
    WindowTextSystem window{text_system};
    // Must follow text_system, which it refers to. One target serves a whole test, so records pile
    // up over several paints unless the test clears them.
    RecordingTarget target{*text_system};

    // Run lengths count bytes, which equal characters in the ASCII texts used here.
    ShapedLine shaped(std::string_view text, std::vector<TextRun> runs)
    {
        return window.shape_line(SharedString(text), px(16), runs);
    }
    // Without an underline_color the underline takes the colour of the text.
    static TextRun underlined(std::size_t len, Hsla color, std::optional<Hsla> underline_color = {})
    {
        TextRun r = run(len, color);
        r.underline = UnderlineStyle{px(1), underline_color, false};
        return r;
    }
};

TEST_F(LinePaintTest, GlyphsSitOnTheCentredBaseline)
{
    // Laid out by the platform directly, so there is a bare layout with no decoration runs beside
    // it.
    LineLayout layout = platform->layout_line("ab", px(16), std::vector<FontRun>{{2, FontId{0}, 0.0f}});
    LinePaintArgs args{{px(5), px(100)}, &layout, px(20), TextAlign::Left, std::nullopt, {}, {}};
    ASSERT_TRUE(paint_line(args, target, paint_shaped_line_underline));
    // No decoration runs: opaque black, no decorations. Baseline: 12 + (20 - 12 - 4) / 2 = 14.
    ASSERT_EQ(target.glyphs.size(), 2u);
    // 100 + 14 gives y = 114; the second glyph is one 16 pixel advance further, at 5 + 16 = 21.
    EXPECT_EQ(target.glyphs[0].origin, (Point<Pixels>{px(5), px(114)}));
    EXPECT_EQ(target.glyphs[1].origin, (Point<Pixels>{px(21), px(114)}));
    EXPECT_EQ(target.glyphs[0].color, black());
    EXPECT_TRUE(target.underlines.empty() && target.strikethroughs.empty());
    EXPECT_EQ(target.open_layers, 0);

    auto line = shaped("ab", {underlined(2, red())});
    // Set after shaping: painting takes decorations from these runs, not from the layout.
    line.decoration_runs[0].strikethrough = StrikethroughStyle{px(1), std::nullopt};
    ASSERT_TRUE(line.paint({px(0), px(0)}, px(20), TextAlign::Left, std::nullopt, target));
    ASSERT_EQ(target.underlines.size(), 1u);
    // 14 + 4 × 0.618 = 16.472.
    EXPECT_NEAR(target.underlines[0].origin.y.value, 16.472f, 1e-4f);  // baseline + descent × 0.618
    EXPECT_EQ(target.underlines[0].width, px(32));
    ASSERT_EQ(target.strikethroughs.size(), 1u);
    // (14 + 12 / 2) / 2 = 10.
    EXPECT_EQ(target.strikethroughs[0].origin.y, px(10));  // (baseline + ascent / 2) / 2
    EXPECT_EQ(target.strikethroughs[0].color, red());      // no colour of its own: the text's
}

TEST_F(LinePaintTest, AlignmentPlacesEachVisualLine)
{
    auto line = shaped("abcde", {run(5)});  // 80 pixels wide
    // Within 200 pixels from x = 10, the 80 pixel text leaves 120 free: right alignment starts at
    // 10 + 120 = 130, centring at 10 + 60 = 70.
    for (auto [align, x] : {std::pair{TextAlign::Right, 130.0f}, std::pair{TextAlign::Center, 70.0f}}) {
        // Otherwise glyph 0 would still be the one from the previous alignment.
        target.glyphs.clear();
        ASSERT_TRUE(line.paint({px(10), px(0)}, px(20), align, px(200), target));
        EXPECT_EQ(target.glyphs[0].origin.x, px(x));
    }
    LinePaintArgs args{{px(10), px(0)}, line.layout.get(), px(20), TextAlign::Right, px(200), {}, {}};
    // With an alignment width the bounds span all 200 pixels from the origin, not just the 80 of
    // the text.
    EXPECT_EQ(line_paint_bounds(args), (Bounds<Pixels>{{px(10), px(0)}, {px(200), px(20)}}));
}

TEST_F(LinePaintTest, UnderlinesJoinOnlyWithAnExplicitEqualColour)
{
    // Neither underline names a colour, so each follows its own text and the two stay apart, 2 ×
    // 16 = 32 pixels each.
    auto apart = shaped("abcd", {underlined(2, red()), underlined(2, blue())});
    ASSERT_TRUE(apart.paint({px(0), px(0)}, px(20), TextAlign::Left, std::nullopt, target));
    ASSERT_EQ(target.underlines.size(), 2u);
    EXPECT_EQ(target.underlines[0].color, red());
    EXPECT_EQ(target.underlines[0].width, px(32));
    EXPECT_EQ(target.underlines[1].origin.x, px(32));
    EXPECT_EQ(target.underlines[1].color, blue());

    target.underlines.clear();
    // The text colours still differ, but both underlines ask for green, so one line of 4 × 16 = 64
    // pixels covers both runs.
    auto joined = shaped("abcd", {underlined(2, red(), green()), underlined(2, blue(), green())});
    ASSERT_TRUE(joined.paint({px(0), px(0)}, px(20), TextAlign::Left, std::nullopt, target));
    ASSERT_EQ(target.underlines.size(), 1u);
    EXPECT_EQ(target.underlines[0].width, px(64));
    // Joining the underlines must not merge the text colours. The glyphs were not cleared, hence
    // the look at the last one.
    EXPECT_EQ(target.glyphs.back().color, blue());
}

TEST_F(LinePaintTest, WrappedLinesCarryTheirDecorationsOn)
{
    TextRun r = underlined(8, red());
    r.background_color = green();
    // Four characters take 64 of the 70 pixels and a fifth would need 80, so the break falls
    // before the first "b".
    auto lines = window.shape_text(SharedString("aaa bbbb"), px(16), std::span<TextRun const>(&r, 1), px(70), {});
    ASSERT_EQ(lines[0].layout->wrap_boundaries.size(), 1u);  // "aaa " | "bbbb"
    ASSERT_TRUE(lines[0].paint({px(10), px(50)}, px(20), TextAlign::Left, std::nullopt, target));
    ASSERT_EQ(target.underlines.size(), 2u);
    EXPECT_EQ(target.underlines[0].origin.x, px(10));
    // The space at the end of the row is underlined too: 4 × 16 = 64.
    EXPECT_EQ(target.underlines[0].width, px(64));
    // The single run is cut at the wrap, and its second piece starts again at the left edge of the
    // line, one line height lower.
    EXPECT_EQ(target.underlines[1].origin.x, px(10));
    EXPECT_NEAR(target.underlines[1].origin.y.value, target.underlines[0].origin.y.value + 20, 1e-4f);
    EXPECT_EQ(target.underlines[1].width, px(64));
    EXPECT_EQ(target.glyphs[4].origin, (Point<Pixels>{px(10), px(50 + 20 + 14)}));

    // Backgrounds have a pass of their own. Finding exactly two fills after it also shows that
    // paint added none.
    lines[0].paint_background({px(10), px(50)}, px(20), TextAlign::Left, std::nullopt, target);
    ASSERT_EQ(target.fills.size(), 2u);
    EXPECT_EQ(target.fills[0].first, (Bounds<Pixels>{{px(10), px(50)}, {px(64), px(20)}}));
    EXPECT_EQ(target.fills[1].first, (Bounds<Pixels>{{px(10), px(70)}, {px(64), px(20)}}));

    LinePaintArgs args{{px(10), px(50)}, lines[0].layout->unwrapped_layout.get(), px(20), TextAlign::Left, std::nullopt,
                       {}, lines[0].layout->wrap_boundaries};
    // The width is that of the unwrapped line, 8 × 16 = 128, although each row fills only 64. The
    // height is two rows of 20.
    EXPECT_EQ(line_paint_bounds(args), (Bounds<Pixels>{{px(10), px(50)}, {px(128), px(40)}}));
}

TEST_F(LinePaintTest, ADecorationOverNoAdvanceStillShows)
{
    // The middle glyph has no advance: its underline would be empty, so it starts half a glyph (the
    // font's box is 0.6 em wide) to the left.
    LineLayout layout;
    layout.font_size = px(16);
    layout.width = px(32);
    layout.ascent = px(12);
    layout.descent = px(4);
    layout.len = 3;
    // Glyphs 2 and 3 share x = 16, which leaves glyph 2 without an advance. The indices 0, 1 and 2
    // match the three one-byte decoration runs below.
    layout.runs.push_back({FontId{0}, {{GlyphId{1}, {px(0), px(0)}, 0, false},
                                       {GlyphId{2}, {px(16), px(0)}, 1, false},
                                       {GlyphId{3}, {px(16), px(0)}, 2, false}}});
    std::vector<DecorationRun> decorations{{1, black(), {}, {}, {}},
                                           {1, red(), {}, UnderlineStyle{px(1), {}, false}, {}},
                                           {1, black(), {}, {}, {}}};
    LinePaintArgs args{{px(0), px(0)}, &layout, px(20), TextAlign::Left, std::nullopt, decorations, {}};
    ASSERT_TRUE(paint_line(args, target, paint_shaped_line_underline));
    ASSERT_EQ(target.underlines.size(), 1u);
    // The box is 0.6 × 16 = 9.6 pixels wide and half of it is 4.8, so the underline runs from 11.2
    // to 16.
    EXPECT_NEAR(target.underlines[0].origin.x.value, 16.0f - 4.8f, 1e-4f);
    EXPECT_NEAR(target.underlines[0].width.value, 4.8f, 1e-4f);
    EXPECT_EQ(target.glyphs[1].color, red());
}

TEST_F(LinePaintTest, GlyphsOutsideTheContentMaskAreSkipped)
{
    auto line = shaped("abcdef", {run(6)});
    // The mask starts at y = 500 and the line ends at 20, so not even a layer should be opened.
    target.mask = {{{px(0), px(500)}, {px(100), px(100)}}};
    ASSERT_TRUE(line.paint({px(0), px(0)}, px(20), TextAlign::Left, std::nullopt, target));
    EXPECT_TRUE(target.layers.empty());
    EXPECT_TRUE(target.glyphs.empty());

    // Glyph boxes are 9.6 pixels wide: only those starting left of the mask's right edge at 40 show.
    target.mask = {{{px(0), px(0)}, {px(40), px(100)}}};
    ASSERT_TRUE(line.paint({px(0), px(0)}, px(20), TextAlign::Left, std::nullopt, target));
    EXPECT_EQ(target.layers.size(), 1u);
    // The layer is the line's box, 96 by 20, cut to the mask.
    EXPECT_EQ(target.layers[0], (Bounds<Pixels>{{px(0), px(0)}, {px(40), px(20)}}));
    // The glyphs start at 0, 16 and 32; the next would start at 48, past the edge at 40.
    EXPECT_EQ(target.glyphs.size(), 3u);
    EXPECT_EQ(target.open_layers, 0);
}

// Whether `part` is `whole` with some elements left out, in the same order.
template <typename T>
bool is_subsequence(std::vector<T> const& part, std::vector<T> const& whole)
{
    // Taking the earliest match for each item is enough, as it leaves the longest rest to search.
    // An empty part passes.
    auto at = whole.begin();
    for (auto const& item : part) {
        at = std::find(at, whole.end(), item);
        if (at == whole.end()) {
            return false;
        }
        // Steps past the match, so a repeated item needs a second equal element in whole.
        ++at;
    }
    return true;
}

// Keeps the elements for which touches holds, in their order, which is_subsequence depends on.
template <typename T, typename Touches>
std::vector<T> touching(std::vector<T> const& all, Touches touches)
{
    std::vector<T> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), touches);
    return out;
}

TEST_F(LinePaintTest, AWrappedLineUnderAClipPaintsWhatTheClipShows)
{
    // 40 words of 80 pixels, two to a row: 20 rows of 12 pixels from y = 50 to 290. The rows are
    // shorter than the font's 16 pixels of ink, so each row's glyphs reach 2 pixels into both
    // neighbours. Colour, underline, strikethrough and background runs cross rows, so hidden rows
    // must still carry their decoration state into the shown ones.
    std::string text;
    // 40 × 5 = 200 bytes, the sum of the run lengths below: 30 + 60 + 25 + 45 + 40. A row holds
    // ten characters, so blue turns to green in the middle of a row, at character 115.
    for (int i = 0; i < 40; ++i) {
        text += "abcd ";
    }
    std::vector<TextRun> runs{run(30), underlined(60, red()), run(25, blue()), run(45, green()), run(40)};
    runs[2].strikethrough = StrikethroughStyle{px(1), std::nullopt};
    runs[3].background_color = red();
    runs[3].underline = UnderlineStyle{px(2), green(), true};
    // Two words with their spaces take 160 of the 170 pixels, and the next character would reach
    // 176.
    auto lines = window.shape_text(SharedString(text), px(16), runs, px(170), {});
    ASSERT_EQ(lines[0].layout->wrap_boundaries.size(), 19u);
    Point<Pixels> origin{px(10), px(50)};

    auto paint = [&](ContentMask<Pixels> mask) {
        // A new target for each mask keeps the records of the paints apart.
        auto painted = std::make_unique<RecordingTarget>(*text_system);
        painted->mask = mask;
        lines[0].paint_background(origin, px(12), TextAlign::Left, std::nullopt, *painted);
        EXPECT_TRUE(lines[0].paint(origin, px(12), TextAlign::Left, std::nullopt, *painted));
        EXPECT_EQ(painted->open_layers, 0);
        return painted;
    };
    // This mask reaches far beyond the paragraph, so nothing is skipped and the result can serve
    // as the reference for the clipped paints.
    auto whole_target = paint({{{px(-1000), px(-1000)}, {px(4000), px(4000)}}});
    auto const& whole = *whole_target;
    // Spaces are painted as glyphs too, so the count equals the characters.
    ASSERT_EQ(whole.glyphs.size(), 200u);

    struct Case {
        char const* name;
        Bounds<Pixels> clip;
        bool fewer;
    };
    // Row n starts at 50 + 12n and its ink covers 2 pixels more at the top and bottom. The clip
    // from 169 to 170 lies in row 9, which ends at 170, but row 10's ink begins at 168, so both
    // rows must be painted. Choosing rows by their boxes alone would lose row 10.
    for (auto const& c : std::initializer_list<Case>{
             {"middle rows", {{px(0), px(130)}, {px(400), px(30)}}, true},
             {"first row", {{px(0), px(0)}, {px(400), px(55)}}, true},
             {"last row", {{px(0), px(285)}, {px(400), px(100)}}, true},
             {"half a row", {{px(0), px(176)}, {px(400), px(6)}}, true},
             {"the foot of the row above a row's ink", {{px(0), px(169)}, {px(400), px(1)}}, true},
             {"empty", {{px(0), px(150)}, {px(400), px(0)}}, true},
             {"below the line", {{px(0), px(900)}, {px(400), px(50)}}, true},
             {"all of it", {{px(0), px(0)}, {px(400), px(300)}}, false},
         }) {
        SCOPED_TRACE(c.name);
        auto clipped_target = paint({c.clip});
        auto const& clipped = *clipped_target;
        // Glyph ink runs from the ascent above the baseline to the descent below, a glyph box wide.
        auto glyph_shows = [&](RecordingTarget::Glyph const& g) {
            // The baseline is 12 + (12 - 12 - 4) / 2 = 10 below the row's top, so the ink spans -2
            // to 14. The clips run from x = 0 to 400 and cover the whole width of the text, so
            // only the height decides here.
            Bounds<Pixels> ink{{g.origin.x, g.origin.y - px(12)}, {px(16), px(16)}};
            return !ink.intersect(c.clip).is_empty();
        };
        auto line_shows = [&](RecordingTarget::Line const& l) {
            // A band of 2 pixels on either side of the recorded y, since the decorations here are
            // 1 or 2 pixels thick.
            Bounds<Pixels> ink{{l.origin.x, l.origin.y - px(2)}, {l.width, px(4)}};
            return !ink.intersect(c.clip).is_empty();
        };
        auto fill_shows = [&](auto const& f) { return !f.first.intersect(c.clip).is_empty(); };

        // Each kind is checked from both sides: what is painted must occur unchanged in the full
        // paint, and what touches the clip must be painted. Hidden extras are allowed. As equality
        // includes origin, width and colour, an underline that lost its state in a skipped row
        // would fail.
        EXPECT_TRUE(is_subsequence(clipped.glyphs, whole.glyphs));
        EXPECT_TRUE(is_subsequence(touching(whole.glyphs, glyph_shows), clipped.glyphs));
        EXPECT_TRUE(is_subsequence(clipped.underlines, whole.underlines));
        EXPECT_TRUE(is_subsequence(touching(whole.underlines, line_shows), clipped.underlines));
        EXPECT_TRUE(is_subsequence(clipped.strikethroughs, whole.strikethroughs));
        EXPECT_TRUE(is_subsequence(touching(whole.strikethroughs, line_shows), clipped.strikethroughs));
        EXPECT_TRUE(is_subsequence(clipped.fills, whole.fills));
        EXPECT_TRUE(is_subsequence(touching(whole.fills, fill_shows), clipped.fills));
        if (c.fewer) {
            // Painting everything would satisfy the checks above, so this demands real skipping.
            // The middle rows, for example, need only rows 6 to 9, which is 40 glyphs against a
            // limit of 100.
            EXPECT_LT(clipped.glyphs.size(), whole.glyphs.size() / 2);
        } else {
            // The clip from 0 to 300 contains all the ink, from 48 to 292, so the records must
            // match exactly.
            EXPECT_EQ(clipped.glyphs, whole.glyphs);
            EXPECT_EQ(clipped.underlines, whole.underlines);
            EXPECT_EQ(clipped.strikethroughs, whole.strikethroughs);
            EXPECT_EQ(clipped.fills, whole.fills);
        }
    }
}

}  // namespace
}  // namespace vorn::testing
