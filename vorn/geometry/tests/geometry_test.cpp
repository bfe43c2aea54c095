// Bounds, pixels, lengths and object fit.

#include "vorn/geometry/geometry.h"

#include <gtest/gtest.h>

#include "vorn/geometry/length.h"
#include "vorn/style/object_fit.h"

namespace vorn {
namespace {

// Ordinary float comparison calls the two zeros equal and leaves a NaN unordered. These checks pin
// the bitwise order that lengths use instead.
TEST(PixelsTest, ComparesByTheTotalOrderOfFloats)
{
    EXPECT_NE(px(-0.0f), px(0.0f));
    EXPECT_LT(px(-0.0f), px(0.0f));
    EXPECT_LT(px(-1.0f), px(-0.0f));
    EXPECT_EQ(px(2.5f), px(2.5f));
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(px(nan), px(nan));  // same bits
    // A NaN with its sign bit clear sorts above every number, infinity included.
    EXPECT_GT(px(nan), Pixels::max);
    // `std::max` returns its first argument on a tie, so with plain floats this would give minus
    // zero. The total order has no tie here and picks plus zero.
    EXPECT_EQ(std::max(px(-0.0f), px(0.0f)), px(0.0f));

    // Each comparison answers as the three-way order does, for every pair.
    float const values[] = {-nan, -std::numeric_limits<float>::infinity(), -1.0f, -std::numeric_limits<float>::denorm_min(), -0.0f, 0.0f,
                            std::numeric_limits<float>::denorm_min(), 1.0f, std::numeric_limits<float>::infinity(), nan};
    // The relational operators are written separately from `<=>`, so they could drift apart. The
    // ten values, listed in ascending total order, give 100 pairs that include both signs of NaN,
    // zero and infinity.
    for (float const a : values) {
        for (float const b : values) {
            auto const order = px(a) <=> px(b);
            EXPECT_EQ(px(a) < px(b), order < 0) << a << " " << b;
            EXPECT_EQ(px(a) > px(b), order > 0) << a << " " << b;
            EXPECT_EQ(px(a) <= px(b), order <= 0) << a << " " << b;
            EXPECT_EQ(px(a) >= px(b), order >= 0) << a << " " << b;
        }
    }
}

TEST(PixelsTest, SnapRoundsHalvesTowardZero)
{
    struct Case {
        float in, out;
    };
    // The rule is the ceiling of the magnitude less a half, with the sign put back. 2.5 gives
    // ceil(2.0) = 2, while 2.5001 gives ceil(2.0001) = 3.
    for (auto [in, out] : {Case{2.5f, 2.0f}, Case{-2.5f, -2.0f}, Case{2.5001f, 3.0f}, Case{1.5f, 1.0f}, Case{0.49f, 0.0f},
                           Case{-6.5f, -6.0f}, Case{20.6f, 21.0f}}) {
        EXPECT_EQ(snap_to_device(in), out) << in;
    }
    // Zero comes out as plus zero, which the total order of pixels tells apart from minus zero.
    EXPECT_EQ(px(snap_to_device(0.0f)), px(0.0f));
    // The magnitude is ceil(0.3 - 0.5), a zero, and is returned as plus zero before the sign of
    // the input is applied. Were the sign put back, this comparison would fail.
    EXPECT_EQ(px(snap_to_device(-0.3f)), px(0.0f));
}

TEST(DevicePixelsTest, DebugText)
{
    EXPECT_EQ(fmt::format("{}", device_px(12)), "12 px (device)");
    EXPECT_EQ(fmt::format("{}", Size<DevicePixels>{device_px(12), device_px(34)}),
              "Size { 12 px (device) × 34 px (device) }");
}

TEST(BoundsTest, ContainsTheLeftAndTopEdgesButNotTheRightAndBottom)
{
    // The box spans 10 to 40 across and 20 to 60 down. Each rejected point below breaks just one
    // edge, so a failure points at the comparison at fault.
    Bounds<Pixels> b{{px(10), px(20)}, {px(30), px(40)}};
    EXPECT_TRUE(b.contains({px(10), px(20)}));
    EXPECT_TRUE(b.contains({px(39.9f), px(59.9f)}));
    EXPECT_FALSE(b.contains({px(40), px(30)}));
    EXPECT_FALSE(b.contains({px(20), px(60)}));
    EXPECT_FALSE(b.contains({px(9.9f), px(30)}));
    Bounds<Pixels> empty{{px(5), px(5)}, {}};
    // The point passes the near-edge test but not the far one, since both edges are at 5.
    EXPECT_FALSE(empty.contains({px(5), px(5)}));
}

TEST(BoundsTest, UnionAndIntersection)
{
    Bounds<Pixels> a{{px(0), px(0)}, {px(10), px(10)}};
    Bounds<Pixels> b{{px(5), px(5)}, {px(10), px(10)}};
    // The boxes run from 0 to 10 and from 5 to 15, so the union spans 0 to 15 and the overlap 5 to
    // 10.
    EXPECT_EQ(a.union_with(b), (Bounds<Pixels>{{px(0), px(0)}, {px(15), px(15)}}));
    EXPECT_EQ(a.intersect(b), (Bounds<Pixels>{{px(5), px(5)}, {px(5), px(5)}}));
    Bounds<Pixels> far{{px(20), px(20)}, {px(1), px(1)}};
    EXPECT_TRUE(a.intersect(far).is_empty());
    EXPECT_FALSE(a.intersects(far));
}

TEST(BoundsTest, CenteredOnADisplay)
{
    Bounds<Pixels> display{{px(100), px(0)}, {px(1000), px(800)}};
    // Across, 100 + 500 - 200 = 400; down, 0 + 400 - 100 = 300. The display's offset of 100 shows
    // that its origin is taken into account.
    EXPECT_EQ(centered_on(display, {px(400), px(200)}), (Bounds<Pixels>{{px(400), px(300)}, {px(400), px(200)}}));
    // Larger than the display: exactly the display.
    EXPECT_EQ(centered_on(display, {px(2000), px(900)}), display);
    EXPECT_EQ(centered_on(std::nullopt, {px(40), px(20)}), (Bounds<Pixels>{{}, {px(40), px(20)}}));
}

TEST(ObjectFitTest, PlacesAWideImageInASquareBox)
{
    Bounds<Pixels> box{{px(0), px(0)}, {px(200), px(200)}};
    Size<DevicePixels> image{device_px(100), device_px(50)};
    struct Case {
        ObjectFit fit;
        Bounds<Pixels> expected;
    };
    // The image is 100 by 50. Contain doubles it to 200 by 100 and splits the spare height, so y
    // is 50. Cover scales by 4 to 400 by 200, and the extra width hangs over equally, so x is
    // -100. ScaleDown keeps the natural size and centres it, whereas None leaves it at the box's
    // origin.
    for (auto const& [fit, expected] : {
             Case{ObjectFit::Contain, {{px(0), px(50)}, {px(200), px(100)}}},
             Case{ObjectFit::Cover, {{px(-100), px(0)}, {px(400), px(200)}}},
             Case{ObjectFit::ScaleDown, {{px(50), px(75)}, {px(100), px(50)}}},
             Case{ObjectFit::None, {{px(0), px(0)}, {px(100), px(50)}}},
             Case{ObjectFit::Fill, box},
         }) {
        EXPECT_EQ(get_bounds(fit, box, image), expected) << static_cast<int>(fit);
    }
    // ScaleDown of an image larger than the box behaves as Contain.
    Size<DevicePixels> large{device_px(400), device_px(100)};
    // At 400 by 100 the image is wider than the box, so it has to shrink, and the two modes must
    // agree.
    EXPECT_EQ(get_bounds(ObjectFit::ScaleDown, box, large), get_bounds(ObjectFit::Contain, box, large));
}

TEST(LengthTest, ResolvesRemsAndFractions)
{
    EXPECT_EQ(AbsoluteLength(rems(1.5f)).to_pixels(px(16)), px(24));
    // A quarter of the reference 200 is 50; the rem size of 16 plays no part.
    EXPECT_EQ(DefiniteLength(relative(0.25f)).to_pixels(px(200), px(16)), px(50));
    EXPECT_TRUE(Length(auto_length).is_auto());
    // The direct constructor must build the same nested value as wrapping each layer by hand.
    EXPECT_EQ(Length(px(3)), Length(DefiniteLength(AbsoluteLength(px(3)))));
    // The numbers match but the units differ, and equality does not resolve rems to pixels.
    EXPECT_NE(Length(px(3)), Length(rems(3)));
}

}  // namespace
}  // namespace vorn
