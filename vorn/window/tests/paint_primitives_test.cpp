// The paint operations: quads, shadows, glyphs, lines, paths and SVGs.

#include <gtest/gtest.h>

#include <cstring>

#include "vorn/application/test_app_context.h"
#include "vorn/window/tests/test_painter.h"

namespace vorn {
namespace {

using testing::device;
using testing::logical;
using testing::TestPainter;

TEST(Snapping, PositionsRoundHalvesTowardZeroAndLinesKeepOnePixel)
{
    // `value` is in logical pixels, while `snapped` and `length` are what the same value gives in
    // device pixels as a position and as a line thickness.
    struct Case {
        float value;
        float scale;
        float snapped;
        float length;
    };
    Case const cases[] = {
        {1.25f, 2.0f, 2.0f, 2.0f},   // 2.5 rounds toward zero
        {1.3f, 2.0f, 3.0f, 3.0f},    // 2.6 rounds up
        {1.255f, 2.0f, 3.0f, 3.0f},  // 2.51
        {-1.25f, 2.0f, -2.0f, 1.0f}, // mirrored; a negative length counts as 0, then one pixel
        {0.1f, 1.0f, 0.0f, 1.0f},    // a hairline border is still drawn
        {0.0f, 1.0f, 0.0f, 0.0f},    // a zero border stays zero
        {0.5f, 1.0f, 0.0f, 1.0f},
        {1.5f, 1.0f, 1.0f, 1.0f},
        {10.0f, 1.5f, 15.0f, 15.0f},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " at " << c.scale);
        // Exact comparison works here because every expected result is a whole number, which a
        // float holds exactly.
        EXPECT_EQ(snap(c.value, c.scale), c.snapped);
        EXPECT_EQ(snapped_length(px(c.value), c.scale).value, c.length);
    }
    // The far corner is snapped on its own and never comes before the origin.
    EXPECT_EQ(snapped_bounds(logical(1.25f, 0.2f, 1.0f, 0.1f), 2.0f), device(2, 0, 2, 1));
    // The far corner lies at (2, 2), before the origin at (5, 5), so the size becomes zero in both
    // directions instead of negative.
    EXPECT_EQ(snapped_bounds(logical(5, 5, -3, -3), 1.0f), device(5, 5, 0, 0));
    // Outward bounds cover every pixel the box touches.
    EXPECT_EQ(outward_bounds(logical(1.25f, 0.2f, 1.0f, 0.1f), 2.0f), device(2, 0, 3, 1));
}

TEST(PaintQuad, SnapsBoundsAndBordersScalesRadiiAndAppliesOpacityAndMask)
{
    TestPainter painter(2.0f);
    PaintQuad quad;
    quad.bounds = logical(1.25f, 1.3f, 10, 10);
    quad.background = solid_background(Hsla{0, 0, 0, 0.8f});
    // At scale 2 the first width is only 0.2 device pixels and is raised to 1. The 1 becomes 2,
    // and the zero widths must stay zero so that no border appears on those sides.
    quad.border_widths = {px(0.1f), px(0), px(1), px(0)};
    // The radius becomes 2.5 device pixels and keeps its fraction: radii are scaled but not
    // snapped, unlike bounds and borders.
    quad.corner_radii = Corners<Pixels>::all(px(1.25f));
    quad.border_color = Hsla{0, 0, 0, 1.0f};
    // The mask's lower edge falls at 50.2 × 2 = 100.4 device pixels. Rounding to nearest would
    // give 100 and cut a partly covered row, so the expected height is 101.
    painter.with_content_mask(ContentMask<Pixels>{logical(0, 0, 100, 50.2f)}, [&] {
        painter.with_element_opacity(0.5f, [&] { painter.paint_quad(quad); });
    });
    ASSERT_EQ(painter.scene().quads().size(), 1u);
    Quad const& q = painter.scene().quads()[0];
    EXPECT_EQ(q.bounds, device(2, 3, 20, 20));  // far corner 22.5 -> 22, 22.6 -> 23
    EXPECT_EQ(q.border_widths, (Edges<ScaledPixels>{ScaledPixels(1), ScaledPixels(0), ScaledPixels(2), ScaledPixels(0)}));
    EXPECT_EQ(q.corner_radii, Corners<ScaledPixels>::all(ScaledPixels(2.5f)));
    EXPECT_EQ(q.content_mask.bounds, device(0, 0, 200, 101));  // the mask is taken outward
    // The element opacity multiplies the alpha the colour already has: 0.8 × 0.5 for the
    // background, 1.0 × 0.5 for the border.
    EXPECT_FLOAT_EQ(q.background.solid.a, 0.4f);
    EXPECT_FLOAT_EQ(q.border_color.a, 0.5f);
}

TEST(PaintQuad, TransparentQuadsAreDrawnAsStripsAroundTheirHole)
{
    TestPainter painter(1.0f);
    PaintQuad quad;
    // No background is set, so only the border shows and the middle can be left out. An inset of 5
    // across and 2 down leaves a hole of 90×46 = 4140 pixels; 2 across and 5 down would leave
    // 96×40 = 3840, so the first is taken.
    quad.bounds = logical(10, 10, 100, 50);
    quad.border_widths = Edges<Pixels>::all(px(1));
    quad.corner_radii = Corners<Pixels>::all(px(4));
    quad.border_color = Hsla{0, 0, 0, 1};
    painter.paint_quad(quad);
    std::vector<Bounds<ScaledPixels>> masks;
    for (Quad const& q : painter.scene().quads()) {
        // Each strip keeps the bounds of the whole quad and differs only in its mask. Shrinking
        // the bounds instead would put borders and rounded corners around every strip.
        EXPECT_EQ(q.bounds, device(10, 10, 100, 50));
        masks.push_back(q.content_mask.bounds);
    }
    // Rounded corners reach 5 pixels in; the hole is inset by them across (larger area) and by
    // the border plus one down.
    EXPECT_EQ(masks, (std::vector{device(10, 10, 100, 2), device(10, 58, 100, 2), device(10, 12, 5, 46),
                                  device(105, 12, 5, 46)}));

    // Smaller than its borders: no hole, one quad.
    TestPainter small(1.0f);
    // The border, radii and colour set above still apply; only the bounds change. The single quad
    // carries the plain window mask, 400×300 at scale 1.
    quad.bounds = logical(10, 10, 3, 3);
    small.paint_quad(quad);
    ASSERT_EQ(small.scene().quads().size(), 1u);
    EXPECT_EQ(small.scene().quads()[0].content_mask.bounds, device(0, 0, 400, 300));

    // Strips outside the content mask are not pushed.
    TestPainter clipped(1.0f);
    quad.bounds = logical(10, 10, 100, 50);
    // The mask ends at y 30. The side strips run from 12 to 58 and are still partly visible, while
    // the bottom one starts at 58 and is dropped.
    clipped.with_content_mask(ContentMask<Pixels>{logical(0, 0, 400, 30)}, [&] { clipped.paint_quad(quad); });
    EXPECT_EQ(clipped.scene().quads().size(), 3u);  // the bottom strip lies below the mask
}

TEST(PaintQuad, QuadsPaintedTogetherLeaveWhatPaintingThemOneByOneLeaves)
{
    // The places cover a position that needs snapping, a plain one, one cut by the window edge and
    // one wholly outside, so the batch has to clip and skip per place as single calls do.
    std::vector<Bounds<Pixels>> const places{logical(1.25f, 1.3f, 2, 2), logical(30.5f, 8, 2, 2), logical(390, 290, 20, 20),
                                             logical(500, 10, 2, 2)};
    PaintQuad filled;
    filled.background = solid_background(Hsla{0.5f, 0.2f, 0.4f, 0.8f});
    filled.corner_radii = Corners<Pixels>::all(px(0.5f));
    PaintQuad hollow;
    hollow.border_widths = Edges<Pixels>::all(px(1));
    hollow.border_color = Hsla{0, 0, 0, 1};
    struct Case {
        char const* name;
        PaintQuad look;
        float opacity;
        bool scaled;
    };
    // The last place lies outside the window and shows nothing; the third crosses its far corner.
    Case const cases[] = {
        {"filled", filled, 1.0f, false},
        {"under opacity and a scene scale", filled, 0.5f, true},
        {"only a border, as strips", hollow, 1.0f, false},
        {"under no opacity", filled, 0.0f, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs `body` under the case's scene scale, content mask and opacity, so both painters go
        // through identical state. The scale is pushed on the scene itself and needs its matching
        // pop, whereas the mask and opacity last only for their callbacks.
        auto paint = [&](TestPainter& painter, auto&& body) {
            if (c.scaled) {
                painter.scene().push_scale({ScaledPixels(10), ScaledPixels(4)}, 1.5f);
            }
            painter.with_content_mask(ContentMask<Pixels>{logical(0, 0, 400, 295.5f)}, [&] { painter.with_element_opacity(c.opacity, body); });
            if (c.scaled) {
                painter.scene().pop_scale();
            }
        };
        TestPainter together(2.0f);
        paint(together, [&] { together.paint_quads(c.look, places); });
        TestPainter one_by_one(2.0f);
        paint(one_by_one, [&] {
            for (Bounds<Pixels> const& place : places) {
                // The look is copied and given its place, because `paint_quad` reads the bounds
                // from the quad while `paint_quads` takes them from the list.
                PaintQuad each = c.look;
                each.bounds = place;
                one_by_one.paint_quad(each);
            }
        });
        auto const& quads = together.scene().quads();
        auto const& expected = one_by_one.scene().quads();
        // The sizes must agree before the loop indexes both lists. Under zero opacity there is
        // nothing to index, and this check and the operation count carry the case.
        ASSERT_EQ(quads.size(), expected.size());
        for (std::size_t i = 0; i < quads.size(); ++i) {
            // Comparing raw bytes covers the whole record, including its order and mask, so a
            // field added to `Quad` is checked too without changing this test.
            EXPECT_EQ(std::memcmp(&quads[i], &expected[i], sizeof(Quad)), 0) << "quad " << i;
        }
        EXPECT_EQ(together.scene().paint_operations().size(), one_by_one.scene().paint_operations().size());
    }
}

TEST(PaintShadows, DropShadowsGrowOutsideAndInsetShadowsShrinkInside)
{
    TestPainter painter(2.0f);
    // The values after the colour are offset, blur and spread. Both paint calls receive the whole
    // list and each picks out its own kind, which is why two shadows come out and not four.
    BoxShadow const shadows[] = {
        {Hsla{0, 0, 0, 0.5f}, {px(1), px(2)}, px(3), px(2), false},
        {Hsla{0, 0, 0, 1.0f}, {px(0), px(0)}, px(1), px(3), true},
    };
    Bounds<Pixels> element = logical(10, 10, 20, 10);
    Corners<Pixels> radii = Corners<Pixels>::all(px(4));
    painter.with_element_opacity(0.5f, [&] {
        painter.paint_drop_shadows(element, radii, shadows);
        painter.paint_inset_shadows(element, radii, shadows);
    });
    auto const& out = painter.scene().shadows();
    ASSERT_EQ(out.size(), 2u);
    // The two records are told apart by their flag, so the test does not depend on which one the
    // scene lists first.
    Shadow const& drop = out[0].inset ? out[1] : out[0];
    Shadow const& inset = out[0].inset ? out[0] : out[1];
    // The element moves by (1, 2) to (11, 12) and grows by the spread of 2 on each side, giving
    // (9, 10, 24, 14) before doubling. The blur does not widen the bounds; it is passed on
    // separately.
    EXPECT_EQ(drop.bounds, device(18, 20, 48, 28));
    EXPECT_EQ(drop.blur_radius.value, 6.0f);
    EXPECT_EQ(drop.corner_radii, Corners<ScaledPixels>::all(ScaledPixels(8)));
    EXPECT_FLOAT_EQ(drop.color.a, 0.25f);
    EXPECT_EQ(drop.element_bounds, device(20, 20, 40, 20));
    // A spread of 3 shrinks the box on each side to (13, 13, 14, 4), then doubles. The element's
    // own bounds and radii travel in separate fields, unshrunk.
    EXPECT_EQ(inset.bounds, device(26, 26, 28, 8));
    EXPECT_EQ(inset.corner_radii, Corners<ScaledPixels>::all(ScaledPixels(2)));  // (4 - 3) * 2
    EXPECT_EQ(inset.element_corner_radii, Corners<ScaledPixels>::all(ScaledPixels(8)));
    EXPECT_EQ(inset.inset, 1u);
}

TEST(PaintLines, UnderlinesAndStrikethroughs)
{
    TestPainter painter(2.0f);
    Underline wavy = painter.underline({px(1.25f), px(3)}, px(10), UnderlineStyle{px(1), Hsla{0, 0, 0, 1}, true});
    // A wavy line gets three times its thickness in height, 3 × 2 = 6 device pixels, to leave room
    // for the wave.
    EXPECT_EQ(wavy.bounds, device(2, 6, 20, 6));
    EXPECT_EQ(wavy.thickness.value, 2.0f);
    EXPECT_EQ(wavy.wavy, 1u);

    Underline colourless = painter.underline({px(0), px(0)}, px(10), UnderlineStyle{px(1), std::nullopt, false});
    EXPECT_EQ(colourless.color, transparent_black());
    EXPECT_TRUE(painter.scene().underlines().empty());  // underline only builds the record

    painter.scene().push_scale({ScaledPixels(0), ScaledPixels(0)}, 2.0f);
    // The thickness is 0.2 × 2 = 0.4 device pixels, raised to 1 and then doubled by the scene.
    // Applying the scene scale before snapping would give 0.8, and so a final thickness of 1
    // instead of 2.
    painter.paint_strikethrough({px(1), px(1)}, px(5), StrikethroughStyle{px(0.2f), Hsla{0, 0, 0, 1}});
    painter.scene().pop_scale();
    ASSERT_EQ(painter.scene().underlines().size(), 1u);
    Underline const& strike = painter.scene().underlines()[0];
    EXPECT_EQ(strike.wavy, 0u);
    EXPECT_EQ(strike.bounds, device(4, 4, 20, 2));  // 1 device pixel thick, then the scene scale
}

// A filled 16×16 box.
std::span<std::uint8_t const> box_svg()
{
    static constexpr std::string_view svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16"/></svg>)";
    // The span points into a string literal, which lives as long as the program, so callers may
    // keep it after this function returns.
    return {reinterpret_cast<std::uint8_t const*>(svg.data()), svg.size()};
}

TEST(PaintGlyphs, QuarterPixelVariantsAndTheSpriteFade)
{
    TestPainter painter(2.0f);
    ASSERT_TRUE(painter.paint_glyph({px(1.3f), px(2.2f)}, FontId{0}, GlyphId{65}, px(16), Hsla{0, 0, 0, 1}));
    painter.with_sprite_fade(WindowSpriteFade{px(50), px(10)}, [&] {
        ASSERT_TRUE(painter.paint_glyph({px(1.3f), px(2.2f)}, FontId{0}, GlyphId{65}, px(16), Hsla{0, 0, 0, 1}));
    });
    auto const& sprites = painter.scene().monochrome_sprites();
    ASSERT_EQ(sprites.size(), 2u);
    // x 2.6 device pixels is 2.5 in quarters: pixel 2, variant 2; the fake raster bounds start at (0, -10).
    EXPECT_EQ(sprites[0].bounds, device(2, -6, 8, 12));
    EXPECT_EQ(sprites[0].fade, SpriteFade{});
    EXPECT_EQ(sprites[1].fade, (SpriteFade{ScaledPixels(100), ScaledPixels(20)}));
    // The fade is stored on the sprite and is not part of the atlas key, so the faded glyph shares
    // the tile of the plain one.
    EXPECT_EQ(painter.atlas.builds, 1);  // the same variant is rasterised once
    // Only one tile exists at this point, so `begin()` is certain to be it. This has to stay
    // before the paints below, which may add more.
    auto const& key = std::get<RenderGlyphParams>(painter.atlas.tiles.begin()->first.value);
    EXPECT_EQ(key.subpixel_variant, (Point<std::uint8_t>{2, 0}));
    EXPECT_FALSE(key.subpixel_rendering);

    // Subpixel sprites only over an opaque background on a platform that draws them.
    painter.set_glyph_rendering(GlyphRenderingHint::Subpixel, true, true);
    ASSERT_TRUE(painter.paint_glyph({px(0), px(0)}, FontId{0}, GlyphId{65}, px(16), Hsla{0, 0, 0, 1}));
    painter.set_glyph_rendering(GlyphRenderingHint::Subpixel, false, true);
    ASSERT_TRUE(painter.paint_glyph({px(0), px(0)}, FontId{0}, GlyphId{65}, px(16), Hsla{0, 0, 0, 1}));
    EXPECT_EQ(painter.scene().subpixel_sprites().size(), 1u);
    // Two of these come from the paints at the top and the third from the last call, which falls
    // back to a monochrome sprite.
    EXPECT_EQ(painter.scene().monochrome_sprites().size(), 3u);
}

TEST(PaintGlyphs, AGlyphSeenBeforeSkipsTheAtlasAndLandsWhereItDidTheFirstTime)
{
    TestPainter painter(2.0f);
    for (int i = 0; i < 3; ++i) {
        // The steps of 10 logical pixels are 20 whole device pixels, so all three glyphs need the
        // same variant and differ only in position.
        ASSERT_TRUE(painter.paint_glyph({px(1.3f), px(2.2f + 10.0f * static_cast<float>(i))}, FontId{0}, GlyphId{65}, px(16),
                                        Hsla{0, 0, 0, 1}));
    }
    // Another quarter-pixel variant and another size are glyphs of their own.
    ASSERT_TRUE(painter.paint_glyph({px(1.5f), px(2.2f)}, FontId{0}, GlyphId{65}, px(16), Hsla{0, 0, 0, 1}));
    ASSERT_TRUE(painter.paint_glyph({px(1.3f), px(2.2f)}, FontId{0}, GlyphId{65}, px(17), Hsla{0, 0, 0, 1}));
    // Five paints make three lookups: one for the first glyph, none for its two repeats, and one
    // each for the new variant and the new size.
    EXPECT_EQ(painter.atlas.lookups, 3);
    EXPECT_EQ(painter.atlas.builds, 3);
    auto const& sprites = painter.scene().monochrome_sprites();
    ASSERT_EQ(sprites.size(), 5u);
    EXPECT_EQ(sprites[0].bounds, device(2, -6, 8, 12));
    EXPECT_EQ(sprites[1].bounds, device(2, 14, 8, 12));  // found again, 20 device pixels lower
    EXPECT_EQ(sprites[2].tile, sprites[0].tile);

    // Another painter over another atlas asks its own atlas.
    TestPainter other(2.0f);
    ASSERT_TRUE(other.paint_glyph({px(1.3f), px(2.2f)}, FontId{0}, GlyphId{65}, px(16), Hsla{0, 0, 0, 1}));
    // Tiles remembered by the first painter belong to its atlas and would mean nothing in this
    // one, so the glyph has to be looked up afresh.
    EXPECT_EQ(other.atlas.lookups, 1);
}

TEST(PaintOpacity, NothingIsPushedOrRasterisedUnderNoOpacity)
{
    TestAppContext cx;
    std::span<std::uint8_t const> const bytes = box_svg();
    TestPainter painter(1.0f);
    PaintQuad quad;
    quad.bounds = logical(0, 0, 10, 10);
    quad.background = solid_background(Hsla{0, 0, 0, 1});
    std::vector<BoxShadow> const shadow{BoxShadow{Hsla{0, 0, 0, 1}, {px(1), px(1)}, px(2), px(0), false}};
    cx.update([&](App& app) {
        painter.with_element_opacity(0.5f, [&] {
            // Nested opacities multiply, so 0.5 × 0 leaves nothing visible.
            painter.with_element_opacity(0.0f, [&] {
                painter.paint_quad(quad);
                painter.paint_drop_shadows(quad.bounds, {}, shadow);
                // A failing `ASSERT_TRUE` leaves only the lambda it stands in, so the checks
                // further down would still run.
                ASSERT_TRUE(painter.paint_glyph({px(1), px(2)}, FontId{0}, GlyphId{65}, px(16), Hsla{0, 0, 0, 1}));
                ASSERT_TRUE(painter.paint_svg(logical(10, 10, 16, 16), util::SharedString("icons/box.svg"), bytes,
                                              TransformationMatrix::unit(), Hsla{0, 0, 0, 1}, app));
            });
            EXPECT_TRUE(painter.scene().quads().empty());
            EXPECT_TRUE(painter.scene().shadows().empty());
            EXPECT_TRUE(painter.scene().monochrome_sprites().empty());
            // Zero lookups shows that the glyph and the SVG return before reaching the atlas, not
            // merely that their sprites are discarded afterwards.
            EXPECT_EQ(painter.atlas.lookups, 0);
            // The outer opacity is back once the inner one ends.
            painter.paint_quad(quad);
        });
    });
    ASSERT_EQ(painter.scene().quads().size(), 1u);
    EXPECT_FLOAT_EQ(painter.scene().quads()[0].background.solid.a, 0.5f);
}

TEST(PaintSvgs, RasterisedAtTwiceTheirDevicePixelsAndDrawnAtHalf)
{
    TestAppContext cx;
    std::span<std::uint8_t const> const bytes = box_svg();
    TestPainter painter(2.0f);
    cx.update([&](App& app) {
        ASSERT_TRUE(painter.paint_svg(logical(10, 10, 16, 16), util::SharedString("icons/box.svg"), bytes,
                                      TransformationMatrix::unit(), Hsla{0, 0, 0, 1}, app));
        // A zero size fails; a missing asset paints nothing and succeeds.
        auto zero = painter.paint_svg(logical(0, 0, 0, 16), util::SharedString("icons/box.svg"), bytes,
                                      TransformationMatrix::unit(), Hsla{0, 0, 0, 1}, app);
        ASSERT_FALSE(zero);
        EXPECT_EQ(zero.error().message(), "can't render at a zero size");
        EXPECT_TRUE(painter.paint_svg(logical(0, 0, 8, 8), util::SharedString("icons/missing.svg"), std::nullopt,
                                      TransformationMatrix::unit(), Hsla{0, 0, 0, 1}, app));
    });
    ASSERT_EQ(painter.scene().monochrome_sprites().size(), 1u);
    MonochromeSprite const& sprite = painter.scene().monochrome_sprites()[0];
    // 16 logical pixels are 32 device pixels at scale 2, and the raster doubles that to 64. The
    // sprite's bounds below stay at 32, so the texture is drawn at half its size.
    EXPECT_EQ(sprite.tile.bounds.size, (Size<DevicePixels>{DevicePixels(64), DevicePixels(64)}));
    EXPECT_EQ(sprite.bounds, device(20, 20, 32, 32));
}

TEST(PaintPaths, ScaledToDevicePixelsWithTheMaskAndFill)
{
    TestPainter painter(2.0f);
    Path<Pixels> path({px(1), px(1)});
    // The corners span (1, 1) to (5, 5), which at scale 2 gives the bounds (2, 2, 8, 8) expected
    // below.
    path.push_triangle({{px(1), px(1)}, {px(5), px(1)}, {px(1), px(5)}}, {{0, 1}, {0, 1}, {0, 1}});
    painter.with_element_opacity(0.5f, [&] { painter.paint_path(path, Hsla{0, 0, 0, 1}); });
    ASSERT_EQ(painter.scene().paths().size(), 1u);
    Path<ScaledPixels> const& out = painter.scene().paths()[0];
    EXPECT_EQ(out.bounds, device(2, 2, 8, 8));
    // No mask was pushed, so the path takes the whole 400×300 window in device pixels.
    EXPECT_EQ(out.content_mask.bounds, device(0, 0, 800, 600));
    EXPECT_FLOAT_EQ(out.color.solid.a, 0.5f);
}

TEST(PaintPaths, AGradientKeepsItsStopsWithTheOpacityOnEach)
{
    TestPainter painter(1.0f);
    Path<Pixels> path({px(0), px(0)});
    path.push_triangle({{px(0), px(0)}, {px(4), px(0)}, {px(0), px(4)}}, {{0, 1}, {0, 1}, {0, 1}});
    // The two stops differ only in alpha and position, so an opacity applied to just one of them,
    // or to the fill's solid colour, would show up in the checks.
    Background const fill =
        linear_gradient(180.0f, linear_color_stop(Hsla{0.6f, 1, 0.5f, 0.8f}, 0.0f), linear_color_stop(Hsla{0.6f, 1, 0.5f, 0}, 1.0f));
    painter.with_element_opacity(0.5f, [&] { painter.paint_path(path, fill); });
    ASSERT_EQ(painter.scene().paths().size(), 1u);
    Background const& out = painter.scene().paths()[0].color;
    EXPECT_EQ(out.tag, Background::Tag::LinearGradient);
    EXPECT_FLOAT_EQ(out.gradient_angle_or_pattern_height, 180.0f);
    // Each stop is multiplied separately: 0.8 × 0.5 = 0.4, and the clear stop stays at 0. The
    // angle and stop positions pass through unchanged, as neither the scale nor the opacity
    // applies to them.
    EXPECT_FLOAT_EQ(out.colors[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(out.colors[1].color.a, 0.0f);
    EXPECT_FLOAT_EQ(out.colors[1].percentage, 1.0f);
}

}  // namespace
}  // namespace vorn
