// Bursts and their tracks: one seed one burst, what shows at the start and when each part has
// gone, the eased keys, and the painted discs.

#include <algorithm>
#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "presence/puff.h"

namespace presence::puff {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(Puff, SeedsDifferingOnlyInTheirLowestBitMakeOneBurst)
{
    for (auto t : {milliseconds(0), milliseconds(100), milliseconds(400)}) {
        EXPECT_EQ(Puff(2, 36).cloud(50, 60, t).circles, Puff(3, 36).cloud(50, 60, t).circles);
    }
    EXPECT_NE(Puff(2, 36).cloud(50, 60, milliseconds(100)).circles, Puff(4, 36).cloud(50, 60, milliseconds(100)).circles);
}

TEST(Puff, AtItsStartEveryPieceShowsAtItsFirstKey)
{
    constexpr double z = 36;
    cloud::Cloud const cloud = Puff(0x5eed, z).cloud(100, 80, nanoseconds(0));
    ASSERT_EQ(cloud.circles.size(), 13u);
    auto from_centre = [](cloud::Cloud::Circle const& c) { return std::hypot(c.centre.x - 100, c.centre.y - 80); };
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(cloud.circles[i].level, 0.2, 1e-12);
        EXPECT_NEAR(from_centre(cloud.circles[i]), 0.1 * z, 1e-9);
        EXPECT_GE(cloud.circles[i].radius, 0.3 * z);
        EXPECT_LT(cloud.circles[i].radius, 0.38 * z);
    }
    EXPECT_NEAR(cloud.circles[7].level, 0.3, 1e-12);
    EXPECT_EQ(cloud.circles[7].radius, 0.5 * z);
    EXPECT_NEAR(from_centre(cloud.circles[7]), 0, 1e-12);
    for (std::size_t j = 8; j < 13; ++j) {
        EXPECT_EQ(cloud.circles[j].level, 1);
        EXPECT_NEAR(from_centre(cloud.circles[j]), 0.4 * z, 1e-9);
    }
    // The sparks wait at their first key until they start.
    EXPECT_EQ(Puff(0x5eed, z).cloud(100, 80, milliseconds(59)).circles[8].centre, cloud.circles[8].centre);
}

TEST(Puff, TheCentreGoesFirstThenTheSparksThenTheWholeBurst)
{
    struct Case {
        nanoseconds at;
        std::size_t circles;
    };
    for (Case c : {Case{milliseconds(447), 13}, Case{milliseconds(448), 12}, Case{milliseconds(539), 12},
                   Case{milliseconds(540), 7}, Case{milliseconds(639), 7}, Case{milliseconds(640), 0},
                   Case{milliseconds(5000), 0}}) {
        EXPECT_EQ(Puff(77, 36).cloud(0, 0, c.at).circles.size(), c.circles) << c.at.count();
    }
}

TEST(Puff, TracksEaseFromKeyToKey)
{
    std::vector<Key> const keys{{{0.2, 0.9, 0.3, 1.25}, 1, 2, 0, 0.2}, {{0, 0, 1, 1}, 11, 2, 0.5, 1}, {{}, 11, 6, 0.5, 0.4}};
    Sample const before = along(1, 2, 0, keys);
    EXPECT_EQ(before.x, 1);
    EXPECT_EQ(before.level, 0.2);
    Sample const after = along(1, 2, 3, keys);
    EXPECT_EQ(after.y, 6);
    EXPECT_EQ(after.level, 0.4);
    EXPECT_EQ(along(0, 1, 0.5, {}).level, 0);

    // The overshooting ease passes the next key's value before it settles on it.
    double highest = 0;
    for (int i = 1; i < 100; ++i) {
        highest = std::max(highest, along(0, 1, 0.5 * i / 100, keys).x);
    }
    EXPECT_GT(highest, 11);
    // Two keys at one moment: straight to the second.
    EXPECT_EQ(along(0, 1, 0.5, keys).y, 2);
    // Linear keys interpolate linearly.
    std::vector<Key> const line{{{0, 0, 1, 1}, 0, 0, 0, 0}, {{0, 0, 1, 1}, 10, 0, 1, 1}};
    EXPECT_NEAR(along(0, 1, 0.25, line).x, 2.5, 1e-6);
}

TEST(Cloud, PaintsOpaqueDiscsWithARimAndNothingElse)
{
    EXPECT_TRUE(cloud::Cloud{}.paint(true, {0, 0, 0, 5}, 1).empty());
    Pixels const empty = cloud::Cloud{}.paint(false, {3, 4, 6, 5}, 2);
    ASSERT_EQ(empty.size(), 6u * 5 * 4);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](std::uint8_t b) { return b == 0; }));

    // At scale 4 the rim shows alone half a pixel outside the body.
    cloud::Cloud const one{{{{20.125, 20.125}, 10, 1}}};
    Box const box{0, 0, 160, 160};
    auto at = [&](Pixels const& p, int x, int y) {
        std::size_t const i = (std::size_t(y) * box.width + x) * 4;
        return std::array<int, 4>{p[i], p[i + 1], p[i + 2], p[i + 3]};
    };
    Pixels const light = one.paint(true, box, 4);
    // Lit from the upper left, the body colour at the lower right, the rim, then nothing.
    EXPECT_EQ(at(light, 64, 64), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(at(light, 100, 100), (std::array<int, 4>{0xf4, 0xf0, 0xee, 255}));
    EXPECT_EQ(at(light, 122, 80), (std::array<int, 4>{0xc7, 0xbc, 0xb8, 255}));
    EXPECT_EQ(at(light, 126, 80), (std::array<int, 4>{0, 0, 0, 0}));
    Pixels const dark = one.paint(false, box, 4);
    EXPECT_EQ(at(dark, 64, 64), (std::array<int, 4>{0x3a, 0x3a, 0x3a, 255}));
    EXPECT_EQ(at(dark, 122, 80), (std::array<int, 4>{0x5c, 0x5c, 0x5c, 255}));
    // A later disc covers an earlier one.
    cloud::Cloud const two{{{{20.125, 20.125}, 10, 1}, {{20.125, 20.125}, 4, 1}}};
    EXPECT_EQ(at(two.paint(true, box, 4), 100, 100), (std::array<int, 4>{0xf4, 0xf0, 0xee, 255}));
}

TEST(Cloud, CoversItsDiscsWithTheirRimsInsideTheWindow)
{
    EXPECT_EQ(cloud::Cloud{}.covered(1, 800, 600), std::nullopt);
    // Radius 10 at level 0.5: the rim reaches (10 + 1) × 0.5 + 1 = 6.5 px out.
    cloud::Cloud const one{{{{100.25, 50}, 10, 0.5}}};
    EXPECT_EQ(one.covered(1, 800, 600), (Box{93, 43, 14, 14}));
    EXPECT_EQ(one.covered(2, 1600, 1200), (Box{187, 87, 27, 26}));
    EXPECT_EQ(one.covered(1, 104, 600), (Box{93, 43, 11, 14}));
    EXPECT_EQ(one.covered(1, 90, 600), std::nullopt);
}

}  // namespace
}  // namespace presence::puff
