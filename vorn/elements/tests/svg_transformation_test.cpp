// The SVG transformation matrix.

#include <gtest/gtest.h>

#include <numbers>

#include "vorn/elements/svg_transformation.h"

namespace vorn {
namespace {

// Checks the matrix a transformation gives for an element's bounds and a scale factor. The cases
// apply that matrix to points in device pixels and compare within a thousandth, since a quarter
// turn in floats is not exact; the identity is compared with no tolerance at all.
Point<ScaledPixels> device(float x, float y) { return {ScaledPixels(x), ScaledPixels(y)}; }

void expect_near(Point<ScaledPixels> actual, Point<ScaledPixels> expected)
{
    EXPECT_NEAR(actual.x.value, expected.x.value, 1e-3f);
    EXPECT_NEAR(actual.y.value, expected.y.value, 1e-3f);
}

// A 20 x 20 element at (10, 10): its centre is (20, 20), (40, 40) in device pixels at scale 2.
Bounds<Pixels> const element{{px(10), px(10)}, {px(20), px(20)}};

TEST(SvgTransformation, TheIdentityIsExactlyTheUnitMatrix)
{
    EXPECT_EQ(Transformation{}.into_matrix(element, 2.0f), TransformationMatrix::unit());
    // A turn by zero must equal the unit matrix bit for bit, although the centre it turns about,
    // (40, 40), is not the origin.
    EXPECT_EQ(Transformation::rotated(0.0f).into_matrix(element, 2.0f), TransformationMatrix::unit());
}

TEST(SvgTransformation, TurnsScalesAndMovesAboutTheElementCentre)
{
    struct Case {
        char const* what;
        Transformation transformation;
        // Both points are already multiplied by the scale. For the last case, (50, 50) lies (10,
        // 10) from the centre; times (2, 0.5) that is (20, 5), so it lands on (60, 45).
        Point<ScaledPixels> from;
        Point<ScaledPixels> to;
    } const cases[] = {
        {"a quarter turn keeps the centre", Transformation::rotated(std::numbers::pi_v<float> / 2), device(40, 40),
         device(40, 40)},
        {"a quarter turn takes the right edge's middle to the bottom's", Transformation::rotated(std::numbers::pi_v<float> / 2),
         device(60, 40), device(40, 60)},
        {"a translate of 2 pixels moves 4 device pixels at scale 2", Transformation::translated({px(2), px(0)}),
         device(20, 20), device(24, 20)},
        {"scaling by 2 doubles the distance from the centre", Transformation::scaled({2.0f, 0.5f}), device(50, 50),
         device(60, 45)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        expect_near(c.transformation.into_matrix(element, 2.0f).apply(c.from), c.to);
    }
}

}  // namespace
}  // namespace vorn
