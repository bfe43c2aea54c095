// An overlay's input region.

#include <gtest/gtest.h>

#include "vorn/geometry/tests/test_geometry.h"
#include "vorn/platform/overlay_input.h"

namespace vorn {
namespace {

using testing::at;
using testing::rect;

TEST(OverlayInput, TheRegionsEdgesAndItsAbsentAndEmptyForms)
{
    OverlayInput overlay;
    EXPECT_FALSE(overlay.inside(at(5, 5)));  // nothing takes input before a region is given
    EXPECT_EQ(overlay.follow_pointer(at(5, 5), false), std::nullopt);

    // The first rectangle spans x from 10 to 40 and y from 20 to 60. Its low edges belong to it
    // and its high edges do not, so (10, 20) is inside and (40, 30) is outside. (100, 100) is
    // found only if the second rectangle is checked too.
    overlay.set_region(std::vector{rect(10, 20, 30, 40), rect(100, 100, 1, 1)});
    struct Case {
        Point<Pixels> position;
        bool inside;
    };
    for (auto const& c : {Case{at(10, 20), true}, Case{at(39.9f, 59.9f), true}, Case{at(40, 30), false},
                          Case{at(20, 60), false}, Case{at(9.99f, 30), false}, Case{at(100, 100), true},
                          Case{at(-5, -5), false}}) {
        EXPECT_EQ(overlay.inside(c.position), c.inside) << c.position.x.value << "," << c.position.y.value;
    }
    // No region means input is taken everywhere, while an empty list of rectangles means nowhere.
    overlay.set_region(std::nullopt);
    EXPECT_TRUE(overlay.inside(at(-1000, 5000)));
    overlay.set_region(std::vector<Bounds<Pixels>>{});
    EXPECT_FALSE(overlay.inside(at(0, 0)));
}

// The flag says whether a button is held. follow_pointer() answers only when acceptance changes,
// giving the new state, and nothing otherwise.
TEST(OverlayInput, APressThatBeganInsideKeepsInputUntilEveryButtonIsReleased)
{
    OverlayInput overlay;
    overlay.set_region(std::vector{rect(0, 0, 50, 50)});
    EXPECT_EQ(overlay.follow_pointer(at(80, 80), true), std::nullopt);  // a press outside changes nothing
    EXPECT_EQ(overlay.follow_pointer(at(10, 10), false), true);
    EXPECT_EQ(overlay.follow_pointer(at(20, 20), true), std::nullopt);
    EXPECT_EQ(overlay.follow_pointer(at(200, 200), true), std::nullopt);  // dragged out, still held
    EXPECT_TRUE(overlay.accepting());
    // With the button up the position decides again: (200, 200) is outside the 50 by 50 region, so
    // the change to false is reported once, and the next move reports nothing.
    EXPECT_EQ(overlay.follow_pointer(at(200, 200), false), false);  // released outside: click-through
    EXPECT_EQ(overlay.follow_pointer(at(201, 200), false), std::nullopt);
}

}  // namespace
}  // namespace vorn
