// An overlay window lets clicks through outside its input region; an ordinary window takes them all.

#include <array>

#include <xcb/shape.h>

#include "vorn_linux/window/tests/x11/window_fixture.h"

namespace vorn_linux::testing {
namespace {

// The window's input region as the server holds it: (x, y, width, height) rectangles.
std::vector<std::array<int, 4>> input_shape(xcb_connection_t* c, xcb_window_t window)
{
    auto* reply = xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_INPUT), nullptr);
    std::vector<std::array<int, 4>> shape;
    auto const* r = xcb_shape_get_rectangles_rectangles(reply);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i) {
        shape.push_back({r[i].x, r[i].y, r[i].width, r[i].height});
    }
    std::free(reply);
    return shape;
}

TEST_F(WindowTest, AnOverlayTakesInputOnlyInsideItsRegion)
{
    X11WindowParams params;
    params.bounds = {{}, {vorn::px(200), vorn::px(100)}};
    params.type = X11WindowType::Notification;
    params.overlay = true;
    auto overlay = open(params);
    ASSERT_TRUE(overlay);
    sync_platform();
    EXPECT_TRUE(input_shape(test_connection(), overlay->id()).empty());  // click-through at first

    overlay->set_input_region(std::vector<vorn::Bounds<vorn::Pixels>>{{{vorn::px(10), vorn::px(20)}, {vorn::px(30), vorn::px(40)}}});
    sync_platform();
    EXPECT_EQ(input_shape(test_connection(), overlay->id()), (std::vector<std::array<int, 4>>{{10, 20, 30, 40}}));
    overlay->set_input_region(std::nullopt);
    sync_platform();
    EXPECT_EQ(input_shape(test_connection(), overlay->id()), (std::vector<std::array<int, 4>>{{0, 0, 200, 100}}));

    params.overlay = false;
    params.type = X11WindowType::Normal;
    auto ordinary = open(params);
    ASSERT_TRUE(ordinary);
    ordinary->set_input_region(std::vector<vorn::Bounds<vorn::Pixels>>{});
    sync_platform();
    EXPECT_EQ(input_shape(test_connection(), ordinary->id()), (std::vector<std::array<int, 4>>{{0, 0, 200, 100}}));
}

}  // namespace
}  // namespace vorn_linux::testing
