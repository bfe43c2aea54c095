#include <gtest/gtest.h>

#include "vorn/text/line.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/window_text_system.h"

namespace vorn::testing {
namespace {

// Records what painting a line asks of the window, in logical pixels.
class RecordingTarget final : public LinePaintTarget {
public:
    explicit RecordingTarget(TextSystem& text_system) : text_system_(text_system) {}

    struct Glyph {
        Point<Pixels> origin;
        Hsla color;
        bool emoji;
    };
    struct Line {
        Point<Pixels> origin;
        Pixels width;
        Hsla color;
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> underlines;
    std::vector<Line> strikethroughs;
    std::vector<std::pair<Bounds<Pixels>, Hsla>> fills;
    std::vector<Bounds<Pixels>> layers;
    int open_layers = 0;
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
        glyphs.push_back({origin, {}, true});
        return {};
    }
    void paint_strikethrough(Point<Pixels> origin, Pixels width, StrikethroughStyle const& style) override
    {
        strikethroughs.push_back({origin, width, *style.color});
    }
    void paint_fill(Bounds<Pixels> bounds, Hsla color) override { fills.push_back({bounds, color}); }
    Underline underline(Point<Pixels> origin, Pixels width, UnderlineStyle const& style) override
    {
        underlines.push_back({origin, width, *style.color});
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
    RecordingTarget target{*text_system};

    ShapedLine shaped(std::string_view text, std::vector<TextRun> runs)
    {
        return window.shape_line(SharedString(text), px(16), runs);
    }
    static TextRun underlined(std::size_t len, Hsla color, std::optional<Hsla> underline_color = {})
    {
        TextRun r = run(len, color);
        r.underline = UnderlineStyle{px(1), underline_color, false};
        return r;
    }
};

TEST_F(LinePaintTest, GlyphsSitOnTheCentredBaseline)
{
    LineLayout layout = platform->layout_line("ab", px(16), std::vector<FontRun>{{2, FontId{0}, 0.0f}});
    LinePaintArgs args{{px(5), px(100)}, &layout, px(20), TextAlign::Left, std::nullopt, {}, {}};
    ASSERT_TRUE(paint_line(args, target, paint_shaped_line_underline));
    // No decoration runs: opaque black, no decorations. Baseline: 12 + (20 - 12 - 4) / 2 = 14.
    ASSERT_EQ(target.glyphs.size(), 2u);
    EXPECT_EQ(target.glyphs[0].origin, (Point<Pixels>{px(5), px(114)}));
    EXPECT_EQ(target.glyphs[1].origin, (Point<Pixels>{px(21), px(114)}));
    EXPECT_EQ(target.glyphs[0].color, black());
    EXPECT_TRUE(target.underlines.empty() && target.strikethroughs.empty());
    EXPECT_EQ(target.open_layers, 0);

    auto line = shaped("ab", {underlined(2, red())});
    line.decoration_runs[0].strikethrough = StrikethroughStyle{px(1), std::nullopt};
    ASSERT_TRUE(line.paint({px(0), px(0)}, px(20), TextAlign::Left, std::nullopt, target));
    ASSERT_EQ(target.underlines.size(), 1u);
    EXPECT_NEAR(target.underlines[0].origin.y.value, 16.472f, 1e-4f);  // baseline + descent × 0.618
    EXPECT_EQ(target.underlines[0].width, px(32));
    ASSERT_EQ(target.strikethroughs.size(), 1u);
    EXPECT_EQ(target.strikethroughs[0].origin.y, px(10));  // (baseline + ascent / 2) / 2
    EXPECT_EQ(target.strikethroughs[0].color, red());      // no colour of its own: the text's
}

TEST_F(LinePaintTest, AlignmentPlacesEachVisualLine)
{
    auto line = shaped("abcde", {run(5)});  // 80 pixels wide
    for (auto [align, x] : {std::pair{TextAlign::Right, 130.0f}, std::pair{TextAlign::Center, 70.0f}}) {
        target.glyphs.clear();
        ASSERT_TRUE(line.paint({px(10), px(0)}, px(20), align, px(200), target));
        EXPECT_EQ(target.glyphs[0].origin.x, px(x));
    }
    LinePaintArgs args{{px(10), px(0)}, line.layout.get(), px(20), TextAlign::Right, px(200), {}, {}};
    EXPECT_EQ(line_paint_bounds(args), (Bounds<Pixels>{{px(10), px(0)}, {px(200), px(20)}}));
}

TEST_F(LinePaintTest, UnderlinesJoinOnlyWithAnExplicitEqualColour)
{
    auto apart = shaped("abcd", {underlined(2, red()), underlined(2, blue())});
    ASSERT_TRUE(apart.paint({px(0), px(0)}, px(20), TextAlign::Left, std::nullopt, target));
    ASSERT_EQ(target.underlines.size(), 2u);
    EXPECT_EQ(target.underlines[0].color, red());
    EXPECT_EQ(target.underlines[0].width, px(32));
    EXPECT_EQ(target.underlines[1].origin.x, px(32));
    EXPECT_EQ(target.underlines[1].color, blue());

    target.underlines.clear();
    auto joined = shaped("abcd", {underlined(2, red(), green()), underlined(2, blue(), green())});
    ASSERT_TRUE(joined.paint({px(0), px(0)}, px(20), TextAlign::Left, std::nullopt, target));
    ASSERT_EQ(target.underlines.size(), 1u);
    EXPECT_EQ(target.underlines[0].width, px(64));
    EXPECT_EQ(target.glyphs.back().color, blue());
}

TEST_F(LinePaintTest, WrappedLinesCarryTheirDecorationsOn)
{
    TextRun r = underlined(8, red());
    r.background_color = green();
    auto lines = window.shape_text(SharedString("aaa bbbb"), px(16), std::span<TextRun const>(&r, 1), px(70), {});
    ASSERT_EQ(lines[0].layout->wrap_boundaries.size(), 1u);  // "aaa " | "bbbb"
    ASSERT_TRUE(lines[0].paint({px(10), px(50)}, px(20), TextAlign::Left, std::nullopt, target));
    ASSERT_EQ(target.underlines.size(), 2u);
    EXPECT_EQ(target.underlines[0].origin.x, px(10));
    EXPECT_EQ(target.underlines[0].width, px(64));
    EXPECT_EQ(target.underlines[1].origin.x, px(10));
    EXPECT_NEAR(target.underlines[1].origin.y.value, target.underlines[0].origin.y.value + 20, 1e-4f);
    EXPECT_EQ(target.underlines[1].width, px(64));
    EXPECT_EQ(target.glyphs[4].origin, (Point<Pixels>{px(10), px(50 + 20 + 14)}));

    lines[0].paint_background({px(10), px(50)}, px(20), TextAlign::Left, std::nullopt, target);
    ASSERT_EQ(target.fills.size(), 2u);
    EXPECT_EQ(target.fills[0].first, (Bounds<Pixels>{{px(10), px(50)}, {px(64), px(20)}}));
    EXPECT_EQ(target.fills[1].first, (Bounds<Pixels>{{px(10), px(70)}, {px(64), px(20)}}));

    LinePaintArgs args{{px(10), px(50)}, lines[0].layout->unwrapped_layout.get(), px(20), TextAlign::Left, std::nullopt,
                       {}, lines[0].layout->wrap_boundaries};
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
    layout.runs.push_back({FontId{0}, {{GlyphId{1}, {px(0), px(0)}, 0, false},
                                       {GlyphId{2}, {px(16), px(0)}, 1, false},
                                       {GlyphId{3}, {px(16), px(0)}, 2, false}}});
    std::vector<DecorationRun> decorations{{1, black(), {}, {}, {}},
                                           {1, red(), {}, UnderlineStyle{px(1), {}, false}, {}},
                                           {1, black(), {}, {}, {}}};
    LinePaintArgs args{{px(0), px(0)}, &layout, px(20), TextAlign::Left, std::nullopt, decorations, {}};
    ASSERT_TRUE(paint_line(args, target, paint_shaped_line_underline));
    ASSERT_EQ(target.underlines.size(), 1u);
    EXPECT_NEAR(target.underlines[0].origin.x.value, 16.0f - 4.8f, 1e-4f);
    EXPECT_NEAR(target.underlines[0].width.value, 4.8f, 1e-4f);
    EXPECT_EQ(target.glyphs[1].color, red());
}

TEST_F(LinePaintTest, GlyphsOutsideTheContentMaskAreSkipped)
{
    auto line = shaped("abcdef", {run(6)});
    target.mask = {{{px(0), px(500)}, {px(100), px(100)}}};
    ASSERT_TRUE(line.paint({px(0), px(0)}, px(20), TextAlign::Left, std::nullopt, target));
    EXPECT_TRUE(target.layers.empty());
    EXPECT_TRUE(target.glyphs.empty());

    // Glyph boxes are 9.6 pixels wide: only those starting left of the mask's right edge at 40 show.
    target.mask = {{{px(0), px(0)}, {px(40), px(100)}}};
    ASSERT_TRUE(line.paint({px(0), px(0)}, px(20), TextAlign::Left, std::nullopt, target));
    EXPECT_EQ(target.layers.size(), 1u);
    EXPECT_EQ(target.layers[0], (Bounds<Pixels>{{px(0), px(0)}, {px(40), px(20)}}));
    EXPECT_EQ(target.glyphs.size(), 3u);
    EXPECT_EQ(target.open_layers, 0);
}

}  // namespace
}  // namespace vorn::testing
