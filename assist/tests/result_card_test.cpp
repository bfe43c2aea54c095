// The result card's body height.

#include "assist/result_card/frame.h"

#include <gtest/gtest.h>

namespace assist::result_card {
namespace {

TEST(ResultCard, TheBodyIsCappedByTheWindowAndKeepsItsFloor)
{
    struct Case {
        char const* name;
        float rem;
        float viewport;
        bool footer;
        float expected;
    } const cases[] = {
        {"a tall window with a footer", 16.0f, 1000.0f, true, 480.0f - 70.0f - 52.0f},
        {"a tall window without a footer", 16.0f, 1000.0f, false, 410.0f},
        {"a short window follows the viewport", 16.0f, 400.0f, false, 400.0f - 24.0f - 70.0f},
        {"a window 150 px tall keeps the 2.5 rem floor", 16.0f, 150.0f, true, 40.0f},
        {"a larger rem grows the reserve and the floor", 20.0f, 1000.0f, true, 480.0f - 87.5f - 65.0f},
    };
    for (Case const& c : cases) {
        // The height starts from the smaller of 480 and the viewport less 24, then loses 70 for
        // the reserve and 52 for a footer. At 150 px that leaves 4, so the floor of 40 applies.
        // Reserve and footer grow with rem, the 480 does not.
        EXPECT_FLOAT_EQ(body_max_height(c.rem, c.viewport, c.footer), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace assist::result_card
