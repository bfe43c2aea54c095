// Colour conversion, blending and equality.

#include "vorn/geometry/color.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The channels come out of float arithmetic and get a tolerance; alpha is only copied, so it must
// match exactly.
void expect_rgba_near(Rgba actual, Rgba expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_EQ(actual.a, expected.a);
}

TEST(ColorTest, HslaToRgba)
{
    expect_rgba_near(Rgba::from(hsla(0.0f, 1.0f, 0.5f, 1.0f)), {1, 0, 0, 1});
    expect_rgba_near(Rgba::from(hsla(1.0f, 1.0f, 0.5f, 1.0f)), Rgba::from(hsla(0.0f, 1.0f, 0.5f, 1.0f)));
    // At full lightness chroma is 0 and the offset added to each channel is 1, so hue and
    // saturation drop out.
    expect_rgba_near(Rgba::from(hsla(0.37f, 0.8f, 1.0f, 0.5f)), {1, 1, 1, 0.5f});
    expect_rgba_near(Rgba::from(hsla(1.0f / 3.0f, 1.0f, 0.5f, 1.0f)), {0, 1, 0, 1});
    expect_rgba_near(Rgba::from(hsla(2.0f / 3.0f, 1.0f, 0.5f, 1.0f)), {0, 0, 1, 1});
    expect_rgba_near(Rgba::from(hsla(0.5f, 1.0f, 0.25f, 1.0f)), {0, 0.5f, 0.5f, 1});
    // Alpha is copied, not clamped.
    EXPECT_EQ(Rgba::from(hsla(0, 0, 0, 1.5f)).a, 1.5f);
}

TEST(ColorTest, RoundTripsThroughRgba)
{
    // The hues take different branches on the way back: at 0.1 red is strongest with green above
    // blue, while at 0.9 blue exceeds green and the negative sector has to wrap.
    for (Hsla c : {hsla(0.1f, 0.5f, 0.3f, 1.0f), hsla(0.9f, 0.2f, 0.7f, 0.4f), hsla(0.5f, 1.0f, 0.5f, 1.0f)}) {
        Hsla back = Hsla::from(Rgba::from(c));
        EXPECT_NEAR(back.h, c.h, 1e-5f);
        EXPECT_NEAR(back.s, c.s, 1e-5f);
        EXPECT_NEAR(back.l, c.l, 1e-5f);
    }
    Hsla red_from_hex = rgb(0xff0000);
    // Exact equality holds because the channels are 0 and 1: the lightness is 0.5 and the
    // saturation 1 without rounding, and the hue is plus zero.
    EXPECT_EQ(red_from_hex, hsla(0, 1, 0.5f, 1));
}

TEST(ColorTest, BlendMixesInRgbAndKeepsTheLowerAlpha)
{
    Hsla half_black = hsla(0, 0, 0, 0.5f);
    // Half of white plus half of black is 0.5 in each channel. With no spread between channels,
    // hue and saturation return as 0, and the alpha is white's.
    EXPECT_EQ(white().blend(half_black), hsla(0, 0, 0.5f, 1.0f));

    // An opaque (or more) colour on top wins outright, even over a transparent one.
    Hsla opaque = hsla(0.3f, 0.4f, 0.5f, 1.0f);
    EXPECT_EQ(transparent_black().blend(opaque), opaque);
    EXPECT_EQ(transparent_black().blend(opaque.alpha(2.0f)), opaque.alpha(2.0f));
    // A fully transparent colour on top changes nothing.
    EXPECT_EQ(opaque.blend(hsla(0.9f, 1, 0.5f, 0.0f)), opaque);
    // The result carries the lower colour's alpha.
    EXPECT_EQ(transparent_black().blend(hsla(0, 1, 0.5f, 0.5f)).a, 0.0f);
}

TEST(ColorTest, EqualityIsBitwise)
{
    // The two colours would look identical; only the sign bit of the hue differs, and both
    // equality and the hash must see it.
    EXPECT_NE(hsla(0.0f, 0, 0, 1), hsla(-0.0f, 0, 0, 1));
    EXPECT_EQ(hsla(0.2f, 0.3f, 0.4f, 1), hsla(0.2f, 0.3f, 0.4f, 1));
    EXPECT_NE(std::hash<Hsla>{}(hsla(0.0f, 0, 0, 1)), std::hash<Hsla>{}(hsla(-0.0f, 0, 0, 1)));
}

}  // namespace
}  // namespace vorn
