// An overlay window opens only where it can be seen and clicked through, keeps its alpha, and lets
// clicks through outside its input region; an ordinary window takes them all.

#include <array>
#include <cstring>

#include <xcb/shape.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include "vorn/scene/scene.h"
#include "vorn_linux/window/tests/x11/window_fixture.h"

namespace vorn_linux::testing {
namespace {

using namespace std::chrono_literals;

// The window's input region as the server holds it: (x, y, width, height) rectangles.
std::vector<std::array<int, 4>> input_shape(xcb_connection_t* c, xcb_window_t window)
{
    // Asks the server and not the window object, so the tests compare the region in effect.
    auto* reply = xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_INPUT), nullptr);
    std::vector<std::array<int, 4>> shape;
    // The rectangles lie inside the reply's own memory and are copied out before it is freed.
    auto const* r = xcb_shape_get_rectangles_rectangles(reply);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i) {
        shape.push_back({r[i].x, r[i].y, r[i].width, r[i].height});
    }
    std::free(reply);
    return shape;
}

TEST_F(WindowTest, AnOverlayTakesInputOnlyInsideItsRegion)
{
    ASSERT_TRUE(start_compositor());
    X11WindowParams params;
    params.bounds = {{}, {vorn::px(200), vorn::px(100)}};
    params.type = X11WindowType::Notification;
    params.overlay = true;
    auto overlay = open(params);
    ASSERT_TRUE(overlay);
    // The window's changes travel on the platform's connection and the question on the test's. The
    // server keeps order only within one connection, so the two are brought into step before
    // asking.
    sync_platform();
    EXPECT_TRUE(input_shape(test_connection(), overlay->id()).empty());  // click-through at first

    overlay->set_input_region(std::vector<vorn::Bounds<vorn::Pixels>>{{{vorn::px(10), vorn::px(20)}, {vorn::px(30), vorn::px(40)}}});
    sync_platform();
    EXPECT_EQ(input_shape(test_connection(), overlay->id()), (std::vector<std::array<int, 4>>{{10, 20, 30, 40}}));
    // No region and an empty region are opposites: nullopt gives the whole window back its input,
    // while an empty list lets every click through.
    overlay->set_input_region(std::nullopt);
    sync_platform();
    EXPECT_EQ(input_shape(test_connection(), overlay->id()), (std::vector<std::array<int, 4>>{{0, 0, 200, 100}}));

    params.overlay = false;
    params.type = X11WindowType::Normal;
    auto ordinary = open(params);
    ASSERT_TRUE(ordinary);
    // An ordinary window ignores the call; if the empty list took effect, the window could no
    // longer be clicked.
    ordinary->set_input_region(std::vector<vorn::Bounds<vorn::Pixels>>{});
    sync_platform();
    EXPECT_EQ(input_shape(test_connection(), ordinary->id()), (std::vector<std::array<int, 4>>{{0, 0, 200, 100}}));
}

// One pixel of a drawable as the server holds it: its four bytes, blue, green, red, alpha (or
// unused) on this little-endian server.
std::array<std::uint8_t, 4> pixel(xcb_connection_t* c, xcb_drawable_t drawable, int x, int y)
{
    // Reads a single pixel with all its planes. Z format keeps a pixel's bytes together, which
    // lets them be copied as one group of four.
    auto* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, std::int16_t(x), std::int16_t(y), 1, 1, ~0u), nullptr);
    std::array<std::uint8_t, 4> bytes{};
    // Stays all zero when the server refuses the read or sends fewer than four bytes, so a failed
    // read looks like a black, see-through pixel.
    if (image && xcb_get_image_data_length(image) >= 4) {
        std::memcpy(bytes.data(), xcb_get_image_data(image), 4);
    }
    std::free(image);
    return bytes;
}

X11WindowParams overlay_params(vorn::Bounds<vorn::Pixels> bounds)
{
    X11WindowParams params;
    params.bounds = bounds;
    params.type = X11WindowType::Notification;
    params.overlay = true;
    return params;
}

TEST_F(WindowTest, AnOverlayOpensOnlyWhereACompositingManagerShowsItsAlpha)
{
    // Without one, the server would show the see-through parts black over other applications.
    auto refused = X11Window::open(*platform_, vorn::AnyWindowHandle(vorn::WindowId{}, vorn::TypeId::of<void>()),
                                   overlay_params({{}, {vorn::px(200), vorn::px(100)}}));
    // The error may be read only from a failed result, so the test stops here if the window opened
    // after all.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "no compositing manager runs, so the window could not be see-through");
    EXPECT_TRUE(open({})) << "an ordinary window needs none";

    // Started only now: the refusal above depends on no compositing manager running yet.
    ASSERT_TRUE(start_compositor());
    auto overlay = open(overlay_params({{vorn::px(30), vorn::px(40)}, {vorn::px(200), vorn::px(100)}}));
    ASSERT_TRUE(overlay);
    sync_platform();
    auto* geometry = xcb_get_geometry_reply(test_connection(), xcb_get_geometry(test_connection(), overlay->id()), nullptr);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->depth, 32) << "a visual with alpha";
    std::array<int, 4> const placed{geometry->x, geometry->y, geometry->width, geometry->height};
    // The position is relative to the parent. With no window manager to put a frame around it,
    // that is the root, so it equals the position asked for.
    EXPECT_EQ(placed, (std::array<int, 4>{30, 40, 200, 100}));
    std::free(geometry);
    auto* attributes = xcb_get_window_attributes_reply(
        test_connection(), xcb_get_window_attributes(test_connection(), overlay->id()), nullptr);
    ASSERT_NE(attributes, nullptr);
    EXPECT_TRUE(attributes->override_redirect) << "no window manager frames, moves or lists it";
    std::free(attributes);
    EXPECT_EQ(property32(overlay->id(), "_NET_WM_WINDOW_TYPE"),
              std::vector<std::uint32_t>{atom("_NET_WM_WINDOW_TYPE_NOTIFICATION")});
}

TEST_F(WindowTest, AnOverlaysFrameKeepsItsAlphaOnTheScreen)
{
    ASSERT_TRUE(start_compositor());
    auto overlay = open(overlay_params({{vorn::px(100), vorn::px(50)}, {vorn::px(96), vorn::px(64)}}));
    ASSERT_TRUE(overlay);
    // Drawing waits until the window is shown, because the pixels are read back from the server
    // afterwards.
    ASSERT_TRUE(pump_until([&] { return overlay->visibility() != vorn::WindowVisibility::Hidden; }));
    // Lets the parts that no primitive covers stay see-through, which the pixel at (70, 50)
    // checks.
    overlay->set_background_appearance(vorn::WindowBackgroundAppearance::Transparent);
    vorn::Scene scene;
    vorn::Quad q;
    // The quad covers x 8 to 48 and y 8 to 38 of the 96 by 64 window, so (20, 20) lies inside it
    // and (70, 50) outside.
    q.bounds = {{vorn::ScaledPixels(8), vorn::ScaledPixels(8)}, {vorn::ScaledPixels(40), vorn::ScaledPixels(30)}};
    q.content_mask = {q.bounds};
    q.background = vorn::solid_background(vorn::Hsla::from(vorn::Rgba::from_hex(0xc0392bff)));
    scene.push_primitive(q);
    scene.finish();
    overlay->draw(scene);
    sync_platform();

    using Pixel = std::array<std::uint8_t, 4>;
    // The colour 0xc0392bff is red c0, green 39, blue 2b and alpha ff; the server's bytes start
    // with blue.
    EXPECT_EQ(pixel(test_connection(), overlay->id(), 20, 20), (Pixel{0x2b, 0x39, 0xc0, 0xff}));
    EXPECT_EQ(pixel(test_connection(), overlay->id(), 70, 50)[3], 0) << "nothing drawn: see-through";
    // The compositing manager put it on the screen, and the desktop shows through the rest of it
    // as it does away from it.
    EXPECT_TRUE(pump_until([&] {
        // The overlay stands at (100, 50), so its pixel (20, 20) is (120, 70) on the screen. The
        // compositing manager paints in its own time, hence the repeated reading.
        auto const shown = pixel(test_connection(), root(), 120, 70);
        return shown[0] == 0x2b && shown[1] == 0x39 && shown[2] == 0xc0;
    }));
    // The fourth byte is cleared on both sides because it may carry no meaning on the root, and
    // only the colours matter.
    auto const colour = [](Pixel p) { return Pixel{p[0], p[1], p[2], 0}; };
    // (170, 100) is the overlay's empty pixel (70, 50), and (5, 5) is desktop that the overlay
    // does not cover.
    EXPECT_EQ(colour(pixel(test_connection(), root(), 170, 100)), colour(pixel(test_connection(), root(), 5, 5)));
}

class OverlayPointerTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The base sets up the server and its connections first; the compositing manager runs on
        // that server.
        WindowTest::SetUp();
        ASSERT_TRUE(start_compositor());
    }
    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0)
    {
        // Only a motion carries a place, in root coordinates. A button acts wherever the pointer
        // was last put, so the tests move first and press afterwards.
        xcb_test_fake_input(test_connection(), type, detail, XCB_CURRENT_TIME,
                            type == XCB_MOTION_NOTIFY ? root() : XCB_NONE, x, y, 0);
        xcb_flush(test_connection());
        // Gives the window's side time to read the event. Checks that nothing was reported rest on
        // this wait, as there is nothing to wait for.
        pump_for(60ms);
    }
    // Whether the platform's connection asks for raw pointer events at the root.
    bool raw_events_selected()
    {
        // The server answers with the selection of the client that asks, so this goes out on the
        // platform's own connection; the test's would show only its own.
        xcb_connection_t* c = platform_->connection();
        auto* reply = xcb_input_xi_get_selected_events_reply(c, xcb_input_xi_get_selected_events(c, root()), nullptr);
        bool selected = false;
        for (auto masks = xcb_input_xi_get_selected_events_masks_iterator(reply); reply && masks.rem;
             xcb_input_event_mask_next(&masks)) {
            std::uint32_t const* bits = xcb_input_event_mask_mask(masks.data);
            // A mask is counted in 32-bit words and may be empty, so its length is checked before
            // the first word, which holds the raw motion bit, is read.
            selected |= masks.data->mask_len > 0 && (bits[0] & XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) != 0;
        }
        std::free(reply);
        return selected;
    }
    std::shared_ptr<X11Window> open_overlay(vorn::Bounds<vorn::Pixels> bounds)
    {
        X11WindowParams params;
        params.bounds = bounds;
        params.type = X11WindowType::Notification;
        params.overlay = true;
        auto overlay = open(params);
        if (overlay) {
            // The server sends pointer events only to windows on the screen, so the tests get the
            // overlay once it is visible. A failed open comes back as null for the caller's
            // assertion.
            pump_until([&] { return overlay->visibility() != vorn::WindowVisibility::Hidden; });
        }
        return overlay;
    }
};

TEST_F(OverlayPointerTest, TheHoverStatusFollowsThePointerInAndOutOfTheRegion)
{
    // Placed at the origin, so root coordinates and the overlay's own are the same numbers.
    auto overlay = open_overlay({{}, {vorn::px(200), vorn::px(100)}});
    ASSERT_TRUE(overlay);
    std::vector<bool> hover;
    overlay->on_hover_status_change([&](bool taking) { hover.push_back(taking); });
    fake(XCB_MOTION_NOTIFY, 0, 20, 30);
    EXPECT_TRUE(hover.empty()) << "no region yet: the overlay takes nothing";

    overlay->set_input_region(std::vector<vorn::Bounds<vorn::Pixels>>{{{vorn::px(10), vorn::px(20)}, {vorn::px(30), vorn::px(40)}}});
    // Setting the region must itself look at where the pointer stands: it was left at (20, 30),
    // and no motion follows.
    ASSERT_TRUE(pump_until([&] { return hover.size() == 1; })) << "the pointer already inside, without moving";
    EXPECT_TRUE(hover[0]);
    // The rectangle's right edge (x 40) is outside it.
    fake(XCB_MOTION_NOTIFY, 0, 40, 30);
    EXPECT_EQ(hover, (std::vector<bool>{true, false}));
    // The corner (10, 20) is inside while x 40 was outside: left and top edges belong to the
    // rectangle, right and bottom ones do not.
    fake(XCB_MOTION_NOTIFY, 0, 10, 20);
    EXPECT_EQ(hover, (std::vector<bool>{true, false, true}));

    // A press inside keeps the overlay taking the pointer, wherever it is dragged, until released.
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_MOTION_NOTIFY, 0, 150, 90);
    fake(XCB_MOTION_NOTIFY, 0, 300, 200);
    // (150, 90) is outside the region and (300, 200) outside the window, yet neither adds a report
    // while the button is held.
    EXPECT_EQ(hover, (std::vector<bool>{true, false, true}));
    fake(XCB_BUTTON_RELEASE, 1);
    fake(XCB_MOTION_NOTIFY, 0, 310, 200);
    EXPECT_EQ(hover, (std::vector<bool>{true, false, true, false}));

    // No region at all: the whole window takes the pointer.
    fake(XCB_MOTION_NOTIFY, 0, 150, 90);
    overlay->set_input_region(std::nullopt);
    // The pointer at (150, 90) is outside the old rectangle but inside the 200 by 100 window, so
    // lifting the region gives the fifth report.
    ASSERT_TRUE(pump_until([&] { return hover.size() == 5; }));
    EXPECT_TRUE(hover.back());

    // Once no overlay is left, the application stops hearing of the desktop's pointer.
    EXPECT_TRUE(raw_events_selected());
    // Drops the test's reference to the overlay, the only one there is. The check before it shows
    // the events were selected until then.
    overlay.reset();
    EXPECT_FALSE(raw_events_selected());
}

TEST_F(OverlayPointerTest, ClicksInOtherApplicationsReachTheOverlayRelativeToIt)
{
    // Given no region, so it takes no clicks itself. Its place at (100, 100) is what the expected
    // positions are measured from.
    auto overlay = open_overlay({{vorn::px(100), vorn::px(100)}, {vorn::px(100), vorn::px(80)}});
    ASSERT_TRUE(overlay);
    std::vector<vorn::PlatformInput> heard;
    overlay->on_input([&](vorn::PlatformInput input) {
        heard.push_back(std::move(input));
        return vorn::DispatchEventResult{};
    });
    // Another application's window, which takes its own presses.
    xcb_connection_t* other = test_connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    xcb_window_t const elsewhere = xcb_generate_id(other);
    // The values must follow the order of the mask's bits, override-redirect before the event
    // mask. Override-redirect keeps the window exactly where it is put.
    std::uint32_t const values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE};
    xcb_create_window(other, XCB_COPY_FROM_PARENT, elsewhere, screen->root, 300, 200, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values);
    xcb_map_window(other, elsewhere);
    // One of the application's own windows, which hears of its presses itself.
    X11WindowParams own;
    own.bounds = {{vorn::px(0), vorn::px(300)}, {vorn::px(100), vorn::px(100)}};
    auto window = open(own);
    ASSERT_TRUE(window);
    // Until this window is on the screen, a press at (50, 350) would land on the desktop and be
    // heard by the overlay.
    ASSERT_TRUE(pump_until([&] { return window->visibility() != vorn::WindowVisibility::Hidden; }));

    struct Case {
        char const* where;
        std::int16_t x, y;
        std::uint8_t button;
        // Empty where the overlay must hear nothing.
        std::optional<vorn::MouseButton> heard;
    };
    Case const cases[] = {
        {"a left click in another application", 320, 210, 1, vorn::MouseButton::left()},
        {"a right click in another application", 301, 299, 3, vorn::MouseButton::right()},
        {"a click on the desktop", 600, 450, 1, vorn::MouseButton::left()},
        {"a middle click", 320, 210, 2, std::nullopt},
        {"a click in the application's own window", 50, 350, 1, std::nullopt},
    };
    for (auto const& c : cases) {
        // Drops what the case before left, so the counts below belong to this click alone.
        heard.clear();
        fake(XCB_MOTION_NOTIFY, 0, c.x, c.y);
        fake(XCB_BUTTON_PRESS, c.button);
        fake(XCB_BUTTON_RELEASE, c.button);
        if (!c.heard) {
            EXPECT_TRUE(heard.empty()) << c.where;
            continue;
        }
        // Exactly the press and the release: the motion before them must not reach the overlay as
        // input.
        ASSERT_EQ(heard.size(), 2u) << c.where;
        // The overlay's corner is taken off the screen position, even far outside it: (320, 210)
        // is heard as (220, 110).
        vorn::Point<vorn::Pixels> const relative{vorn::px(float(c.x - 100)), vorn::px(float(c.y - 100))};
        auto const* down = std::get_if<vorn::MouseDownEvent>(&heard[0]);
        auto const* up = std::get_if<vorn::MouseUpEvent>(&heard[1]);
        ASSERT_TRUE(down && up) << c.where;
        EXPECT_EQ(down->button, *c.heard) << c.where;
        EXPECT_EQ(down->position, relative) << c.where;
        EXPECT_EQ(down->modifiers, vorn::Modifiers{}) << c.where;
        EXPECT_EQ(down->click_count, 1u) << c.where;
        EXPECT_FALSE(down->first_mouse) << c.where;
        EXPECT_EQ(up->button, *c.heard) << c.where;
        EXPECT_EQ(up->position, relative) << c.where;
    }
}

}  // namespace
}  // namespace vorn_linux::testing
