// The painter against the numbers the figure is built on: the box the resting arrow covers, the
// outline's alpha, the core and the gradient, a morph's swelling, droplets, and the tiled painter
// against a plain per-pixel painting of the same field.

#include <algorithm>
#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "presence/rig.h"
#include "presence/tests/figures.h"

namespace presence::rig {
namespace {

struct Bgra {
    int b, g, r, a;
};

Bgra pixel(Pixels const& pixels, Box box, std::uint32_t x, std::uint32_t y)
{
    std::size_t const i = (std::size_t(y - box.top) * box.width + (x - box.left)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

// The one device pixel at (x, y) of a frame at `scale`.
Bgra painted_at(Frame const& frame, float scale, std::uint32_t x, std::uint32_t y)
{
    Box const box{x - x % 8, y - y % 8, 16, 16};
    return pixel(frame.paint(box, scale), box, x, y);
}

TEST(Raster, TheRestingArrowCoversItsShapeAndGlowClippedToTheWindow)
{
    struct Case {
        char const* name;
        float x, y, scale;
        std::uint32_t width, height;
        std::optional<Box> box;
    };
    // x from anchor − 26.4 to + 47.8, y from − 26.4 to + 48.8, floored and ceiled outward.
    Case const cases[] = {
        {"inside, scale 1", 100, 100, 1, 800, 600, Box{73, 73, 75, 76}},
        {"inside, scale 2", 100, 100, 2, 1600, 1200, Box{147, 147, 149, 151}},
        {"against the top left", 10, 10, 1, 800, 600, Box{0, 0, 58, 59}},
        {"against the bottom right", 790, 590, 1, 800, 600, Box{763, 563, 37, 37}},
        {"outside", 900, 100, 1, 800, 600, std::nullopt},
        {"above", 100, -60, 1, 800, 600, std::nullopt},
    };
    for (Case const& c : cases) {
        Rig rig;
        rig.move_to(true, c.x, c.y);
        EXPECT_EQ(rig.frame().covered(c.scale, c.width, c.height), c.box) << c.name;
    }
}

TEST(Raster, AnEmptyBoxPaintsNothingAndFarTilesStayClear)
{
    Rig rig;
    rig.move_to(true, 100, 100);
    Frame const frame = rig.frame();
    EXPECT_TRUE(frame.paint({90, 90, 0, 20}, 1).empty());
    EXPECT_TRUE(frame.paint({90, 90, 20, 0}, 2).empty());

    Pixels const far = frame.paint({300, 300, 40, 24}, 1);
    ASSERT_EQ(far.size(), 40u * 24 * 4);
    EXPECT_TRUE(std::all_of(far.begin(), far.end(), [](std::uint8_t b) { return b == 0; }));

    // The box the figure covers holds its body.
    Box const box = *frame.covered(1, 800, 600);
    Pixels const all = frame.paint(box, 1);
    ASSERT_EQ(all.size(), std::size_t(box.width) * box.height * 4);
    EXPECT_EQ(pixel(all, box, 108, 110).a, 255);
}

TEST(Raster, TheOutlineIsHalfCoveredUnderItsGlow)
{
    // The I-beam's stem is 1.1 wide each side of the anchor; its bars are far from its middle.
    Rig rig;
    rig.set_reduced_motion(true);
    rig.set_state(Look::Writing);
    Frame frame = rig.frame();
    ASSERT_EQ(frame.blink, 1);
    ASSERT_EQ(frame.glow_level, 1);
    // Device pixel (100, 100) at scale 2 is shaded at (50.25, 50.25) logical.
    struct Case {
        double d;
        int alpha;
    };
    for (Case c : {Case{0, 237}, Case{-0.3125, 255}, Case{-0.2, 249}, Case{0.5, 180}}) {
        frame.anchor = {50.25 - (1.1 + c.d), 50.25};
        ASSERT_NEAR(frame.distance(1.1 + c.d, 0), c.d, 1e-9);
        EXPECT_EQ(painted_at(frame, 2, 100, 100).a, c.alpha) << c.d;
    }
}

TEST(Raster, DeepInsideTheBodyIsEightyPercentCore)
{
    Rig rig;
    Frame frame = rig.frame();
    // Design (8, 12) lies more than 1.4 inside the arrow.
    frame.anchor = {50.5 - 8, 50.5 - 12};
    ASSERT_LT(frame.distance(8, 12), -1.4);
    Bgra const got = painted_at(frame, 1, 50, 50);
    // The gradient at that point: g = (12 − 11)/13 towards the last stop.
    double const g = 1.0 / 13;
    auto fill = [&](double mid, double last) { return mid + (last - mid) * g; };
    auto body = [&](double f, double core) { return f + 0.8 * (core - f); };
    EXPECT_EQ(got.a, 255);
    EXPECT_NEAR(got.r, body(fill(frame.stops[1].r, frame.stops[2].r), frame.core.r), 0.5 + 1e-9);
    EXPECT_NEAR(got.g, body(fill(frame.stops[1].g, frame.stops[2].g), frame.core.g), 0.5 + 1e-9);
    EXPECT_NEAR(got.b, body(fill(frame.stops[1].b, frame.stops[2].b), frame.core.b), 0.5 + 1e-9);
}

TEST(Raster, TheGlowTakesTheGradientsEndStopsBeyondThirteenPixels)
{
    Rig rig;
    Frame frame = rig.frame();
    // The centre is (10.5, 11); the glow 14 px above it and 14 px below it.
    struct Case {
        double y;
        color::Rgb stop;
    };
    for (Case c : {Case{11 - 14, frame.stops[0]}, Case{11 + 14, frame.stops[2]}}) {
        frame.anchor = {50.5 - 10.5, 50.5 - c.y};
        Bgra const got = painted_at(frame, 1, 50, 50);
        ASSERT_GT(got.a, 0) << c.y;
        EXPECT_NEAR(got.r, c.stop.r, 0.5 + 1e-9);
        EXPECT_NEAR(got.g, c.stop.g, 0.5 + 1e-9);
        EXPECT_NEAR(got.b, c.stop.b, 0.5 + 1e-9);
    }
}

TEST(Raster, AMorphHalfwaySwellsTheOutlineByTwo)
{
    // Idle and Guiding share the arrow, so the blend differs from either pose alone only by its
    // swelling.
    Rig rig;
    rig.set_state(Look::Guiding);
    Frame half;
    double nearest = 1;
    for (int i = 0; i < 120; ++i) {
        rig.advance(std::chrono::nanoseconds(4'166'667));
        Frame const f = rig.frame();
        if (std::abs(f.weights[0] - 0.5) < nearest) {
            nearest = std::abs(f.weights[0] - 0.5);
            half = f;
        }
    }
    double const w0 = half.weights[0];
    double const w1 = half.weights[1];
    EXPECT_NEAR(half.inflation, 4 * (1 - w0 * w0 - w1 * w1), 1e-12);
    EXPECT_NEAR(half.inflation, 2, 0.05);
    Frame alone = half;
    alone.weights = {1, 0, 0, 0, 0, 0, 0, 0};
    alone.inflation = 0;
    for (double x : {-3.0, 5.0, 12.0, 30.0}) {
        EXPECT_NEAR(half.distance(x, 9), alone.distance(x, 9) - half.inflation * half.size_factor, 1e-9) << x;
    }
}

TEST(Raster, TheIBeamsBarsMergeAndTheArrowKeepsItsRoundedCorners)
{
    Rig beam;
    beam.set_reduced_motion(true);
    beam.set_state(Look::Writing);
    // Beside the joint of stem and top bar: 0.4 from the stem and 0.45 from the bar, yet inside
    // their smooth union.
    EXPECT_NEAR(beam.frame().distance(1.5, -8.0), 0.4 - std::pow((2.2 - 0.05) / 2.2, 2) * 2.2 / 4, 1e-9);
    EXPECT_LT(beam.frame().distance(1.5, -8.0), 0);
    // The arrow's tip is its corner rounded by 1.4: that far straight up from the point is the
    // outline.
    EXPECT_NEAR(Rig().frame().distance(1, 1 - 1.4), 0, 1e-9);
    EXPECT_NEAR(Rig().frame().distance(1, 1), -1.4, 1e-9);
}

TEST(Raster, SmallDropletsAreIgnoredAndLargerOnesMeltIn)
{
    Frame frame = Rig().frame();
    double const plain = frame.distance(-12, 11);
    frame.droplets[0] = {{-12, 11}, 0.2, 6};
    EXPECT_EQ(frame.distance(-12, 11), plain);
    frame.droplets[0].radius = 3;
    EXPECT_LE(frame.distance(-12, 11), -3);
    // Between the drop and the body the smooth union dips below both.
    double const between = frame.distance(-6, 11);
    frame.droplets[0].radius = 0;
    EXPECT_LT(between, frame.distance(-6, 11));
}

TEST(Raster, TheTiledPainterMatchesThePixelByPixelField)
{
    // Against a painting that takes the exact distance at every pixel: the body and the pixels
    // next to it (within 1 px of the outline) within one byte. Glow tiles interpolate their
    // corners' distances, so their alpha is near and their colour, the gradient's alone, the
    // same. Beyond 24 px the glow is clamped at its faintest (alpha byte 1), which the tiles far
    // from the figure leave clear.
    for (testing::Figure const& figure : testing::figures()) {
        for (float scale : {1.0f, 2.0f}) {
            Frame const frame = figure.frame(false);
            Box const box = *frame.covered(scale, 4000, 4000);
            Pixels const tiled = frame.paint(box, scale);
            Pixels const exact = testing::painted_exactly(frame, box, scale);
            ASSERT_EQ(tiled.size(), exact.size());
            int body = 0;
            int glow_colour = 0;
            int glow_alpha = 0;
            int cleared = 0;
            for (std::size_t i = 0; i < tiled.size(); i += 4) {
                auto differs = [&](std::size_t c) { return std::abs(int(tiled[i + c]) - int(exact[i + c])); };
                std::size_t const x = (i / 4) % box.width;
                std::size_t const y = (i / 4) / box.width;
                double const d = frame.distance((box.left + x + 0.5) / scale - frame.anchor.x,
                                                (box.top + y + 0.5) / scale - frame.anchor.y);
                if (d <= 1) {
                    body = std::max({body, differs(0), differs(1), differs(2), differs(3)});
                } else if (tiled[i + 3] == 0) {
                    cleared = std::max(cleared, int(exact[i + 3]));
                } else {
                    glow_colour = std::max({glow_colour, differs(0), differs(1), differs(2)});
                    glow_alpha = std::max(glow_alpha, differs(3));
                }
            }
            EXPECT_LE(body, 1) << figure.name << " at " << scale;
            EXPECT_LE(glow_colour, 1) << figure.name << " at " << scale;
            EXPECT_LE(glow_alpha, 8) << figure.name << " at " << scale;
            EXPECT_LE(cleared, 1) << figure.name << " at " << scale;
        }
    }
}

}  // namespace
}  // namespace presence::rig
