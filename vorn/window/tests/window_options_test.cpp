// Cascading new windows.

#include <gtest/gtest.h>

#include "vorn/application/test_platform.h"
#include "vorn/geometry/tests/test_geometry.h"
#include "vorn/platform/window_options.h"

namespace vorn {
namespace {

using testing::rect;

TEST(WindowOptions, NewWindowsCascadeFromTheActiveWindowWithinTheVisibleArea)
{
    TestDisplay const display(1, rect(0, 0, 1440, 875), std::nullopt);
    using Kind = WindowBounds::Kind;
    struct Case {
        char const* name;
        std::optional<WindowBounds> active;
        WindowBounds settled;
    };
    std::vector<Case> const cases{
        {"fits", WindowBounds{Kind::Windowed, rect(100, 100, 800, 600)}, {Kind::Windowed, rect(125, 125, 800, 600)}},
        {"right edge overflows", WindowBounds{Kind::Maximized, rect(700, 100, 800, 600)},
         {Kind::Maximized, rect(0, 100, 800, 600)}},
        {"bottom edge overflows", WindowBounds{Kind::Windowed, rect(100, 300, 800, 600)},
         {Kind::Windowed, rect(100, 0, 800, 600)}},
        {"both overflow", WindowBounds{Kind::Fullscreen, rect(700, 300, 800, 600)},
         {Kind::Fullscreen, rect(0, 0, 800, 600)}},
        // Without an active window, the display's default place is cascaded too.
        {"display default", std::nullopt, {Kind::Windowed, rect(233, 112.5f, 1024, 700)}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cascade_window_bounds(c.active, &display), c.settled);
    }
    // No active window and no display: the fallback area overflows on both edges.
    EXPECT_EQ(cascade_window_bounds(std::nullopt, nullptr), (WindowBounds{Kind::Windowed, rect(0, 0, 1536, 1095)}));
}

}  // namespace
}  // namespace vorn
