// A framework window in simple full screen covers its display and comes back to its place.

#include <array>

#include "vorn_linux/window/tests/x11/window_fixture.h"

namespace vorn_linux::testing {
namespace {

std::array<int, 4> place_of(xcb_connection_t* c, xcb_window_t window)
{
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    std::array<int, 4> place{g->x, g->y, g->width, g->height};
    std::free(g);
    return place;
}

TEST_F(WindowTest, SimpleFullscreenCoversTheDisplayAndTogglesBack)
{
    X11WindowParams params;
    params.bounds = {{vorn::px(30), vorn::px(40)}, {vorn::px(200), vorn::px(150)}};
    auto window = open(params);
    ASSERT_TRUE(window);
    ASSERT_TRUE(pump_until([&] { return window->visibility() != vorn::WindowVisibility::Hidden; }));
    auto const before = place_of(test_connection(), window->id());

    window->toggle_simple_fullscreen();
    EXPECT_FALSE(window->is_simple_fullscreen());  // on a later turn
    ASSERT_TRUE(pump_until([&] { return window->is_simple_fullscreen(); }));
    EXPECT_EQ(place_of(test_connection(), window->id()), (std::array{0, 0, 640, 480}));
    // While the window covers the display, the framework reads the place it came from.
    vorn::WindowBounds const placed = vorn::WindowBounds::windowed(params.bounds);
    ASSERT_TRUE(pump_until([&] { return window->bounds().size.width == vorn::px(640); }));
    EXPECT_EQ(window->window_bounds(), placed);

    window->toggle_simple_fullscreen();
    ASSERT_TRUE(pump_until([&] { return !window->is_simple_fullscreen(); }));
    EXPECT_EQ(place_of(test_connection(), window->id()), before);
    ASSERT_TRUE(pump_until([&] { return window->bounds().size.width == vorn::px(200); }));
    EXPECT_EQ(window->window_bounds(), placed);
}

}  // namespace
}  // namespace vorn_linux::testing
