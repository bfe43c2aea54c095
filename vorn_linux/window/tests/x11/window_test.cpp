// A framework window on a private Xvfb: what the window manager reads of it, closing through the
// close protocol, resizing, and its drawn frames read back from the server.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "vorn/scene/scene.h"
#include "vorn_linux/gpu/gl_renderer.h"
#include "vorn_linux/gpu/offscreen_target.h"
#include "vorn_linux/tests/x11/x_queries.h"
#include "vorn_linux/window/tests/x11/window_fixture.h"
#include "vorn_linux/window/window_gl.h"

namespace vorn_linux::testing {
namespace {

using namespace std::chrono_literals;

struct Geometry {
    int x, y, width, height;
};

Geometry geometry(xcb_connection_t* c, xcb_window_t window)
{
    auto* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!reply) {
        return {-1, -1, -1, -1};
    }
    Geometry g{reply->x, reply->y, reply->width, reply->height};
    std::free(reply);
    return g;
}

TEST_F(WindowTest, OpensWithItsSizeTitleAndHintsAndClosesThroughTheCloseProtocol)
{
    X11WindowParams params;
    params.bounds = {{vorn::px(10), vorn::px(20)}, {vorn::px(200), vorn::px(150)}};
    params.title = "Chapter one \u2014 draft";
    params.min_size = vorn::Size<vorn::Pixels>{vorn::px(120), vorn::px(90)};
    params.app_id = "orlith";
    auto window = open(params);
    ASSERT_TRUE(window);
    xcb_window_t const id = window->id();
    ASSERT_TRUE(pump_until([&] { return window->visibility() != vorn::WindowVisibility::Hidden; }));

    Geometry const g = geometry(test_connection(), id);
    EXPECT_EQ(g.x, 10);
    EXPECT_EQ(g.y, 20);
    EXPECT_EQ(g.width, 200);
    EXPECT_EQ(g.height, 150);
    EXPECT_EQ(window->content_size(), (vorn::Size<vorn::Pixels>{vorn::px(200), vorn::px(150)}));
    EXPECT_EQ(property(id, "_NET_WM_NAME"), "Chapter one \u2014 draft");
    EXPECT_EQ(property(id, "WM_NAME"), "Chapter one \u2014 draft");
    EXPECT_EQ(property(id, "WM_CLASS"), std::string("orlith\0orlith\0", 14));
    EXPECT_EQ(property32(id, "_NET_WM_WINDOW_TYPE"), std::vector<std::uint32_t>{atom("_NET_WM_WINDOW_TYPE_NORMAL")});
    EXPECT_EQ(property32(id, "WM_PROTOCOLS"), std::vector<std::uint32_t>{atom("WM_DELETE_WINDOW")});
    auto const hints = property32(id, "WM_NORMAL_HINTS");
    ASSERT_EQ(hints.size(), 18u);
    EXPECT_TRUE(hints[0] & 16) << "minimum size flagged";
    EXPECT_EQ(hints[5], 120u);
    EXPECT_EQ(hints[6], 90u);
    // The application draws its own title bar: the window manager is asked for no decorations.
    auto const motif = property32(id, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0], 2u);
    EXPECT_EQ(motif[2], 0u);

    window->set_title("Renamed");
    EXPECT_EQ(window->get_title(), "Renamed");
    EXPECT_EQ(property(id, "_NET_WM_NAME"), "Renamed");

    // The window manager asks the window to close: the framework first keeps it open, then lets
    // it go. The close callback runs once.
    bool allow = false;
    int asked = 0, closes = 0;
    window->on_should_close([&] {
        ++asked;
        return allow;
    });
    window->on_close([&] { ++closes; });
    ask_to_close(id);
    ASSERT_TRUE(pump_until([&] { return asked == 1; }));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(mapped(test_connection(), id));
    allow = true;
    ask_to_close(id);
    ASSERT_TRUE(pump_until([&] { return closes == 1; }));
    ask_to_close(id);
    pump_for(100ms);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(mapped(test_connection(), id));

    // Letting the window go destroys it on the server.
    window.reset();
    pump_for(20ms);
    EXPECT_EQ(geometry(test_connection(), id).width, -1);
}

TEST_F(WindowTest, AWindowLetGoRunsItsCloseCallbackOnceOnALaterTurn)
{
    auto window = open({});
    ASSERT_TRUE(window);
    int closes = 0;
    window->on_close([&] { ++closes; });
    window.reset();
    EXPECT_EQ(closes, 0);
    ASSERT_TRUE(pump_until([&] { return closes == 1; }));
}

TEST_F(WindowTest, WithoutAWindowManagerTheApplicationIsActiveWhileItsWindowsHoldTheKeyboard)
{
    // No window manager names an active window here; were that the only source, the application
    // would count as left from its start.
    auto window = open({});
    ASSERT_TRUE(window);
    EXPECT_TRUE(pump_until([&] { return platform_->is_application_active(); })) << "its window took the keyboard";

    // Another client's window takes it.
    xcb_connection_t* other = test_connection();
    xcb_window_t const elsewhere = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, elsewhere, root(), 300, 200, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(other, elsewhere);
    xcb_set_input_focus(other, XCB_INPUT_FOCUS_PARENT, elsewhere, XCB_CURRENT_TIME);
    xcb_flush(other);
    EXPECT_TRUE(pump_until([&] { return !platform_->is_application_active(); })) << "the writer left";

    window->activate();
    EXPECT_TRUE(pump_until([&] { return platform_->is_application_active(); })) << "and came back";
}

TEST_F(WindowTest, PopupsAreLeftAloneByTheWindowManagerAndTakeNoFocus)
{
    X11WindowParams params;
    params.type = X11WindowType::PopupMenu;
    auto window = open(params);
    ASSERT_TRUE(window);
    auto* attributes = xcb_get_window_attributes_reply(
        test_connection(), xcb_get_window_attributes(test_connection(), window->id()), nullptr);
    ASSERT_NE(attributes, nullptr);
    EXPECT_TRUE(attributes->override_redirect);
    std::free(attributes);
    EXPECT_EQ(property32(window->id(), "_NET_WM_WINDOW_TYPE"),
              std::vector<std::uint32_t>{atom("_NET_WM_WINDOW_TYPE_POPUP_MENU")});
    auto const hints = property32(window->id(), "WM_HINTS");
    ASSERT_GE(hints.size(), 2u);
    EXPECT_EQ(hints[1], 0u) << "no keyboard input";
}

TEST_F(WindowTest, AnInputRegionShapesWhereTheWindowTakesPresses)
{
    ASSERT_TRUE(start_compositor());
    X11WindowParams params;
    params.type = X11WindowType::Notification;
    params.overlay = true;
    params.bounds = {{vorn::px(0), vorn::px(0)}, {vorn::px(100), vorn::px(80)}};
    auto window = open(params);
    ASSERT_TRUE(window);
    window->set_input_region(std::vector<vorn::Bounds<vorn::Pixels>>{{{vorn::px(10), vorn::px(10)}, {vorn::px(20), vorn::px(30)}}});
    // The shape went out on the platform's connection and the question goes on the test's: the
    // server orders requests only within a connection, so it must have handled the platform's first.
    sync_platform();
    auto* rectangles = xcb_shape_get_rectangles_reply(
        test_connection(), xcb_shape_get_rectangles(test_connection(), window->id(), XCB_SHAPE_SK_INPUT), nullptr);
    ASSERT_NE(rectangles, nullptr);
    ASSERT_EQ(xcb_shape_get_rectangles_rectangles_length(rectangles), 1);
    xcb_rectangle_t const r = xcb_shape_get_rectangles_rectangles(rectangles)[0];
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 10);
    EXPECT_EQ(r.width, 20);
    EXPECT_EQ(r.height, 30);
    std::free(rectangles);
}

TEST_F(WindowTest, ResizesReachTheResizeCallbackAndTheRenderer)
{
    auto window = open({});
    ASSERT_TRUE(window);
    std::vector<std::pair<vorn::Size<vorn::Pixels>, float>> resizes;
    window->on_resize([&](vorn::Size<vorn::Pixels> size, float scale) { resizes.emplace_back(size, scale); });
    ASSERT_TRUE(pump_until([&] { return window->visibility() != vorn::WindowVisibility::Hidden; }));

    std::uint32_t const size[] = {320, 240};
    xcb_configure_window(test_connection(), window->id(), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(test_connection());
    ASSERT_TRUE(pump_until([&] { return !resizes.empty(); }));
    EXPECT_EQ(resizes.back().first, (vorn::Size<vorn::Pixels>{vorn::px(320), vorn::px(240)}));
    EXPECT_EQ(resizes.back().second, 1.0f);
    EXPECT_EQ(window->content_size(), resizes.back().first);
    EXPECT_EQ(window->renderer().drawable_size(), (vorn::Size<vorn::DevicePixels>{vorn::DevicePixels(320), vorn::DevicePixels(240)}));

    // The window's own resize goes through the loop too.
    window->resize({vorn::px(180), vorn::px(120)});
    ASSERT_TRUE(pump_until([&] { return resizes.back().first.width == vorn::px(180); }));
    EXPECT_EQ(geometry(test_connection(), window->id()).height, 120);
}

TEST_F(WindowTest, DeferredOperationsOfAClosedWindowAreSkipped)
{
    auto window = open({});
    ASSERT_TRUE(window);
    ASSERT_TRUE(pump_until([&] { return window->visibility() != vorn::WindowVisibility::Hidden; }));
    window->resize({vorn::px(300), vorn::px(50)});
    // The window manager closes the window before the loop turns again.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window->id();
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    window->handle_event(XCB_CLIENT_MESSAGE, &message);
    pump_for(100ms);
    EXPECT_NE(geometry(test_connection(), window->id()).width, 300);
}

// Reads the window's pixels from the server as RGBA.
std::vector<std::uint8_t> read_window(xcb_connection_t* c, xcb_window_t window, int width, int height)
{
    auto* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, std::uint16_t(width), std::uint16_t(height), ~0u),
        nullptr);
    std::vector<std::uint8_t> rgba;
    if (!image) {
        return rgba;
    }
    // 32 bits per pixel, blue, green, red, then padding or alpha, on a little-endian server.
    std::uint8_t const* data = xcb_get_image_data(image);
    rgba.resize(std::size_t(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        rgba[i * 4 + 0] = data[i * 4 + 2];
        rgba[i * 4 + 1] = data[i * 4 + 1];
        rgba[i * 4 + 2] = data[i * 4 + 0];
        rgba[i * 4 + 3] = 255;
    }
    std::free(image);
    return rgba;
}

// An opaque quad of `rgb`, clipped to `mask` (to its own bounds when none is given).
void push_quad(vorn::Scene& scene, float x, float y, float w, float h, std::uint32_t rgb, float radius = 0,
               std::optional<vorn::Bounds<vorn::ScaledPixels>> mask = std::nullopt)
{
    vorn::Quad q;
    q.bounds = {{vorn::ScaledPixels(x), vorn::ScaledPixels(y)}, {vorn::ScaledPixels(w), vorn::ScaledPixels(h)}};
    q.content_mask = {mask.value_or(q.bounds)};
    q.background = vorn::solid_background(vorn::Hsla::from(vorn::Rgba::from_hex((rgb << 8) | 0xff)));
    q.corner_radii = {vorn::ScaledPixels(radius), vorn::ScaledPixels(radius), vorn::ScaledPixels(radius),
                      vorn::ScaledPixels(radius)};
    scene.push_primitive(q);
}

// A small shown window whose frames are read back from the server and held against the same scene
// drawn whole by a renderer of its own.
class DrawnWindowTest : public WindowTest {
protected:
    static constexpr int width = 96, height = 64;

    void SetUp() override
    {
        WindowTest::SetUp();
        X11WindowParams params;
        params.bounds = {{vorn::px(0), vorn::px(0)}, {vorn::px(width), vorn::px(height)}};
        window_ = open(params);
        ASSERT_TRUE(window_);
        ASSERT_TRUE(pump_until([&] { return window_->visibility() != vorn::WindowVisibility::Hidden; }));
    }

    std::vector<std::uint8_t> shown() { return read_window(test_connection(), window_->id(), width, height); }

    // `scene` drawn whole into a framebuffer of the window's context.
    std::vector<std::uint8_t> drawn_whole(vorn::Scene const& scene)
    {
        EXPECT_TRUE(window_->make_current());
        GlRenderer renderer(make_gl_instance_buffer_pool(), false);
        renderer.update_drawable_size({vorn::DevicePixels(width), vorn::DevicePixels(height)});
        OffscreenTarget target({vorn::DevicePixels(width), vorn::DevicePixels(height)});
        EXPECT_TRUE(renderer.render_frame(scene, target.framebuffer()));
        auto drawn = target.read_rgba();
        renderer.wait_until_complete();
        return drawn;
    }

    // Pixels of `shown` more than rounding away from `drawn`, but for those `skip` names.
    static int differing(std::vector<std::uint8_t> const& shown, std::vector<std::uint8_t> const& drawn,
                         std::function<bool(int, int)> const& skip = {})
    {
        EXPECT_EQ(shown.size(), std::size_t(width) * height * 4);
        EXPECT_EQ(drawn.size(), shown.size());
        int count = 0;
        for (std::size_t i = 0; i + 3 < std::min(shown.size(), drawn.size()); i += 4) {
            if (skip && skip(int(i / 4) % width, int(i / 4) / width)) {
                continue;
            }
            for (std::size_t channel = 0; channel < 3; ++channel) {
                if (std::abs(int(shown[i + channel]) - int(drawn[i + channel])) > 2) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }

    // Paints green on the window behind the renderer's back, and waits until the server has.
    void paint_green(xcb_rectangle_t const& r)
    {
        xcb_gcontext_t const gc = xcb_generate_id(test_connection());
        std::uint32_t const green = 0xff00ff00;
        xcb_create_gc(test_connection(), gc, window_->id(), XCB_GC_FOREGROUND, &green);
        xcb_poly_fill_rectangle(test_connection(), window_->id(), gc, 1, &r);
        xcb_free_gc(test_connection(), gc);
        std::free(xcb_get_input_focus_reply(test_connection(), xcb_get_input_focus(test_connection()), nullptr));
    }

    // The server tells the window it lost `r`, as when a window above it goes, and the platform
    // has the event in hand (not yet handled).
    void expose(xcb_rectangle_t const& r)
    {
        xcb_expose_event_t event{};
        event.response_type = XCB_EXPOSE;
        event.window = window_->id();
        event.x = std::uint16_t(r.x);
        event.y = std::uint16_t(r.y);
        event.width = r.width;
        event.height = r.height;
        std::array<char, 32> bytes{};
        std::memcpy(bytes.data(), &event, sizeof event);
        xcb_send_event(test_connection(), 0, window_->id(), XCB_EVENT_MASK_EXPOSURE, bytes.data());
        std::free(xcb_get_input_focus_reply(test_connection(), xcb_get_input_focus(test_connection()), nullptr));
    }

    // A page of rows of words in a view below a strip, scrolled down by `offset`.
    static vorn::Scene page_scrolled(float offset)
    {
        vorn::Scene scene;
        vorn::Bounds<vorn::ScaledPixels> const view{{vorn::ScaledPixels(0), vorn::ScaledPixels(10)},
                                                    {vorn::ScaledPixels(96), vorn::ScaledPixels(54)}};
        push_quad(scene, 0, 0, 96, 64, 0xf4f1ea, 0, view);
        for (int row = 0; row < 16; ++row) {
            for (int word = 0; word < 4; ++word) {
                push_quad(scene, 4 + 22.0f * float(word), 12 + 7.0f * float(row) - offset, 18 - 3.0f * float((row + word) % 3),
                          4, 0x202020 + 0x232323 * std::uint32_t((row + word) % 4), 0, view);
            }
        }
        scene.finish();
        return scene;
    }

    std::shared_ptr<X11Window> window_;
};

TEST_F(DrawnWindowTest, ADrawnFrameReadsBackAsTheRendererDrewItOffscreen)
{
    vorn::Scene scene;
    push_quad(scene, 0, 0, 96, 64, 0xf4f1ea);
    push_quad(scene, 8, 8, 40, 30, 0x4a7bd0, 8);
    push_quad(scene, 52, 20, 36, 36, 0xc0392b);
    scene.finish();
    window_->draw(scene);
    sync_platform();
    auto const on_server = shown();
    ASSERT_EQ(on_server.size(), std::size_t(width) * height * 4);
    EXPECT_EQ(differing(on_server, drawn_whole(scene)), 0) << "pixels that differ between the window and the offscreen frame";
    // And the frame is what the scene holds: the red square's middle is red.
    std::size_t const middle = (std::size_t(38) * 96 + 70) * 4;
    EXPECT_EQ(on_server[middle + 0], 0xc0);
    EXPECT_EQ(on_server[middle + 1], 0x39);
    EXPECT_EQ(on_server[middle + 2], 0x2b);
}

// A scrolled frame: the server moves what the window shows as the renderer moved its back buffer,
// and only the band drawn afresh is sent; the window then shows what drawing the frame whole shows
// (but for a mark painted behind the renderer's back, which moves with the page).
TEST_F(DrawnWindowTest, AScrolledFrameIsMovedOnTheServerAndShowsWhatAWholeFrameShows)
{
    auto page = page_scrolled;
    window_->draw(page(0));
    sync_platform();
    // A green mark on the page: the server moves it with the page.
    paint_green({40, 40, 4, 4});
    vorn::Scene const scrolled = page(14);
    window_->draw(scrolled);
    auto const& plan = window_->renderer().last_plan();
    ASSERT_TRUE(plan.copy);
    EXPECT_EQ(plan.copy->dy, -14);
    sync_platform();
    auto const on_server = shown();
    ASSERT_EQ(on_server.size(), std::size_t(width) * height * 4);

    auto in_mark = [](int x, int y) { return x >= 40 && x < 44 && y >= 26 && y < 30; };
    int marked = 0;
    for (std::size_t i = 0; i < on_server.size(); i += 4) {
        marked += in_mark(int(i / 4) % width, int(i / 4) / width) && on_server[i] == 0x00 && on_server[i + 1] == 0xff &&
                  on_server[i + 2] == 0x00;
    }
    EXPECT_EQ(marked, 16) << "the mark moved up with the page, not sent again";
    EXPECT_EQ(differing(on_server, drawn_whole(scrolled), in_mark), 0)
        << "pixels that differ between the window and the scrolled frame drawn whole";
}
// The window, not the buffer the frames are drawn into, holds a scrolled page: frames scrolled one
// after another move what the window shows, and what the server loses is drawn again from the
// scene, the lost part alone, or everything when a move sent since took what was lost elsewhere.
TEST_F(DrawnWindowTest, AScrolledPageThatTheServerLosesPartOfIsDrawnAgainWhereItWasLost)
{
    window_->draw(page_scrolled(0));
    sync_platform();
    window_->draw(page_scrolled(14));
    window_->draw(page_scrolled(28));
    ASSERT_TRUE(window_->renderer().last_plan().copy);
    sync_platform();
    EXPECT_EQ(differing(shown(), drawn_whole(page_scrolled(28))), 0) << "pixels that differ after two scrolled frames";

    // Two marks behind the renderer's back; the server says it lost the first.
    paint_green({10, 20, 8, 8});
    paint_green({60, 40, 8, 8});
    expose({10, 20, 8, 8});
    pump_for(std::chrono::milliseconds(50));
    window_->draw(page_scrolled(28));
    auto const& plan = window_->renderer().last_plan();
    EXPECT_FALSE(plan.copy);
    ASSERT_FALSE(plan.changed_parts.empty());
    sync_platform();
    auto in_second = [](int x, int y) { return x >= 60 && x < 68 && y >= 40 && y < 48; };
    EXPECT_EQ(differing(shown(), drawn_whole(page_scrolled(28)), in_second), 0) << "the lost part drawn again";
    EXPECT_EQ(differing(shown(), drawn_whole(page_scrolled(28))), 64) << "the second mark, not lost, left alone";

    // Lost before a move the window had not heard of: the move carried the loss up the page.
    expose({60, 40, 8, 8});
    window_->draw(page_scrolled(42));
    ASSERT_TRUE(window_->renderer().last_plan().copy);
    sync_platform();
    pump_for(std::chrono::milliseconds(50));
    window_->draw(page_scrolled(42));
    sync_platform();
    EXPECT_EQ(differing(shown(), drawn_whole(page_scrolled(42))), 0) << "pixels that differ after the moved loss";
}

// A frame presents only what changed since the last: pixels the server holds outside it stay as
// they were (here painted over behind the renderer's back). A new theme and a new size present
// the whole window.
TEST_F(DrawnWindowTest, AFramePresentsOnlyWhatChangedUnlessTheThemeOrTheSizeChanged)
{
    auto page = [](float box_x) {
        vorn::Scene scene;
        push_quad(scene, 0, 0, 200, 200, 0xf4f1ea);
        push_quad(scene, box_x, 20, 16, 16, 0xc0392b);
        scene.finish();
        return scene;
    };
    auto whole_window = [&] {
        auto const size = window_->renderer().drawable_size();
        return std::optional(vorn::Bounds<vorn::DevicePixels>{{}, size});
    };
    window_->draw(page(8));
    EXPECT_EQ(window_->renderer().last_plan().changed, whole_window());
    sync_platform();

    paint_green({0, 0, 96, 64});
    // Far enough from where it was that the two places are not drawn as one rectangle.
    window_->draw(page(72));
    sync_platform();
    auto const parts = window_->renderer().last_plan().changed_parts;
    ASSERT_EQ(parts.size(), 2u) << "where the box was and where it is";
    for (auto const& part : parts) {
        EXPECT_LE(part.size.width.value * part.size.height.value, 18 * 18);
    }
    auto const on_server = shown();
    ASSERT_EQ(on_server.size(), std::size_t(width) * height * 4);
    auto at = [&](int x, int y) {
        std::size_t const i = (std::size_t(y) * width + std::size_t(x)) * 4;
        return std::array{on_server[i], on_server[i + 1], on_server[i + 2]};
    };
    int outside_not_green = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (std::ranges::none_of(parts, [&](auto const& part) {
                    return part.contains({vorn::DevicePixels(x), vorn::DevicePixels(y)});
                })) {
                outside_not_green += at(x, y) != std::array<std::uint8_t, 3>{0x00, 0xff, 0x00};
            }
        }
    }
    EXPECT_EQ(outside_not_green, 0);
    EXPECT_EQ(at(80, 28), (std::array<std::uint8_t, 3>{0xc0, 0x39, 0x2b})) << "the box where it moved";
    EXPECT_EQ(at(16, 28), (std::array<std::uint8_t, 3>{0xf4, 0xf1, 0xea})) << "the page where it was";

    window_->draw(page(72));
    EXPECT_EQ(window_->renderer().last_plan().changed, std::nullopt) << "the same frame again presents nothing";
    window_->appearance_changed();
    window_->draw(page(72));
    EXPECT_EQ(window_->renderer().last_plan().changed, whole_window()) << "a new theme";

    window_->resize({vorn::px(120), vorn::px(80)});
    ASSERT_TRUE(pump_until([&] { return window_->renderer().drawable_size().width.value == 120; }));
    window_->draw(page(72));
    EXPECT_EQ(window_->renderer().last_plan().changed, whole_window()) << "a new size";
}

// Small frames drawn one after another without waiting for the server, as a caret's fade draws
// them: each is put from its own stretch of the shared memory, and the window ends up showing the
// last frame whole, however often the stretches started over from the front meanwhile.
TEST_F(DrawnWindowTest, SmallFramesInARowLeaveTheWindowShowingTheLast)
{
    auto frame = [](int i) {
        vorn::Scene scene;
        push_quad(scene, 0, 0, 96, 64, 0xf4f1ea);
        push_quad(scene, float(i * 3 % 80), float(i * 2 % 48), 14, 14, 0x102030 + 0x0b0705 * std::uint32_t(i % 16));
        scene.finish();
        return scene;
    };
    window_->draw(frame(0));
    sync_platform();
    constexpr int frames = 120;
    for (int i = 1; i <= frames; ++i) {
        window_->draw(frame(i));
        ASSERT_FALSE(window_->renderer().last_plan().changed_parts.empty());
    }
    sync_platform();
    EXPECT_EQ(differing(shown(), drawn_whole(frame(frames))), 0)
        << "pixels that differ between the window and the last frame drawn whole";
}

// The bytes of this process's memory shared with the X server (its MIT-SHM segments).
std::size_t shared_with_server()
{
    std::ifstream maps("/proc/self/maps");
    std::size_t bytes = 0;
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/SYSV") != std::string::npos) {
            std::size_t start = 0, end = 0;
            std::sscanf(line.c_str(), "%zx-%zx", &start, &end);
            bytes += end - start;
        }
    }
    return bytes;
}

// A window that drew a large frame and then only a caret's small ones comes to share a small
// stretch of memory with the server, made again twice while the frames came, and still shows the
// last frame whole; a large frame after them is shown whole too.
TEST_F(DrawnWindowTest, SmallFramesAfterALargeOneShrinkTheSharedMemoryAndShowTheLast)
{
    auto frame = [](int i, std::uint32_t ground) {
        vorn::Scene scene;
        push_quad(scene, 0, 0, 640, 480, ground);
        push_quad(scene, float(i * 3 % 80), float(i * 2 % 48), 14, 14, 0x102030 + 0x0b0705 * std::uint32_t(i % 16));
        scene.finish();
        return scene;
    };
    window_->resize({vorn::px(640), vorn::px(480)});
    ASSERT_TRUE(pump_until([&] { return window_->renderer().drawable_size().width.value == 640; }));
    window_->draw(frame(0, 0xf4f1ea));
    sync_platform();
    std::size_t const after_large = shared_with_server();
    if (after_large == 0) {
        GTEST_SKIP() << "the X server shares no memory with this process";
    }
    EXPECT_GE(after_large, std::size_t(640) * 480 * 4);

    constexpr int frames = 40;
    for (int i = 1; i <= frames; ++i) {
        window_->draw(frame(i, 0xf4f1ea));
    }
    sync_platform();
    EXPECT_LE(shared_with_server(), 64u * 1024 + 4096) << "a caret's frames need no window-sized segment";
    EXPECT_EQ(differing(shown(), drawn_whole(frame(frames, 0xf4f1ea))), 0)
        << "pixels that differ between the window and the last small frame drawn whole";

    window_->draw(frame(frames, 0x2b3a4c));
    sync_platform();
    EXPECT_EQ(differing(shown(), drawn_whole(frame(frames, 0x2b3a4c))), 0) << "the large frame after them";
}

// A tick runs one frame of the framework, which asks for a frame with every update that leaves the
// window dirty, before and while the frame is built: the timer starts again only on the frame's
// own answer that something is left to draw, however often it was asked meanwhile.
TEST_F(DrawnWindowTest, ATickAsksAgainOnlyOnItsFramesAnswer)
{
    using namespace std::chrono_literals;
    vorn::Scene scene;
    push_quad(scene, 0, 0, 96, 64, 0xf4f1ea);
    scene.finish();
    struct Case {
        char const* name;
        bool ask_before;
        bool ask_after;
        bool left_to_draw;
        int ticks;
    };
    for (Case const& c : {
             Case{"asked for nothing more", false, false, false, 1},
             Case{"asked before the frame drew, which drew it", true, false, false, 1},
             Case{"asked after presenting, with nothing left", false, true, false, 1},
             Case{"a change that came after the frame read it", true, true, true, 2},
         }) {
        SCOPED_TRACE(c.name);
        int ticks = 0;
        window_->on_request_frame([&](vorn::RequestFrameOptions) {
            if (++ticks > 1) {
                return false;
            }
            if (c.ask_before) {
                window_->request_frame();
            }
            window_->draw(scene);
            if (c.ask_after) {
                window_->request_frame();
            }
            return c.left_to_draw;
        });
        // What mapping the window asked for comes first.
        pump_for(200ms);
        ticks = 0;
        window_->request_frame();
        pump_for(300ms);
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST_F(WindowTest, WindowsDrawThroughOneContextAndShareTheirInstanceBuffers)
{
    X11WindowParams params;
    params.bounds = {{vorn::px(0), vorn::px(0)}, {vorn::px(32), vorn::px(32)}};
    auto first = open(params);
    params.bounds.origin.x = vorn::px(100);
    auto second = open(params);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(pump_until([&] {
        return first->visibility() != vorn::WindowVisibility::Hidden &&
               second->visibility() != vorn::WindowVisibility::Hidden;
    }));
    auto const pool = (*platform_->window_gl())->instance_buffers();

    auto filled = [](std::uint32_t rgb) {
        vorn::Scene scene;
        vorn::Quad q;
        q.bounds = {{vorn::ScaledPixels(0), vorn::ScaledPixels(0)}, {vorn::ScaledPixels(32), vorn::ScaledPixels(32)}};
        q.content_mask = {q.bounds};
        q.background = vorn::solid_background(vorn::Hsla::from(vorn::Rgba::from_hex((rgb << 8) | 0xff)));
        scene.push_primitive(q);
        scene.finish();
        return scene;
    };
    first->draw(filled(0x4a7bd0));
    ASSERT_TRUE(first->make_current());
    first->renderer().wait_until_complete();
    EXPECT_EQ(pool->idle_count(), 1u) << "the first window's frame gave its buffer back";
    second->draw(filled(0xc0392b));
    EXPECT_EQ(pool->idle_count(), 0u) << "the second window's frame took that same buffer";
    ASSERT_TRUE(second->make_current());
    second->renderer().wait_until_complete();
    EXPECT_EQ(pool->idle_count(), 1u);

    // Each window shows its own frame.
    sync_platform();
    auto const blue = read_window(test_connection(), first->id(), 32, 32);
    auto const red = read_window(test_connection(), second->id(), 32, 32);
    ASSERT_EQ(blue.size(), 32u * 32 * 4);
    ASSERT_EQ(red.size(), 32u * 32 * 4);
    EXPECT_EQ((std::array{blue[0], blue[1], blue[2]}), (std::array<std::uint8_t, 3>{0x4a, 0x7b, 0xd0}));
    EXPECT_EQ((std::array{red[0], red[1], red[2]}), (std::array<std::uint8_t, 3>{0xc0, 0x39, 0x2b}));

    // A window that goes leaves the other drawing.
    first.reset();
    second->draw(filled(0x2e8b57));
    sync_platform();
    auto const green = read_window(test_connection(), second->id(), 32, 32);
    ASSERT_EQ(green.size(), 32u * 32 * 4);
    EXPECT_EQ((std::array{green[0], green[1], green[2]}), (std::array<std::uint8_t, 3>{0x2e, 0x8b, 0x57}));
}

}  // namespace
}  // namespace vorn_linux::testing
