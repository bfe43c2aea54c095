// A window opened through the platform, driven only through the framework's platform-window
// interface: what the framework asks of it must reach the X window and the window manager.

#include <thread>

#include "vorn/platform/window_options.h"
#include "vorn_linux/tests/x11/x_queries.h"
#include "vorn_linux/window/tests/x11/window_fixture.h"

namespace vorn_linux::testing {
namespace {

using namespace std::chrono_literals;

class PlatformWindowTest : public WindowTest {
protected:
    std::shared_ptr<vorn::PlatformWindow> open_through_platform(vorn::WindowOptions const& options)
    {
        auto window = platform_->open_window(vorn::AnyWindowHandle(vorn::WindowId{}, vorn::TypeId::of<void>()), options);
        EXPECT_TRUE(window) << (window ? "" : window.error().chain_text());
        return window ? *window : nullptr;
    }
    static xcb_window_t id_of(vorn::PlatformWindow& window) { return static_cast<X11Window&>(window).id(); }

    // The client messages a window manager would be sent at the root, as (type, first three data
    // words), for what arrives within a short while.
    std::vector<std::array<std::uint32_t, 4>> requests_at_root()
    {
        std::vector<std::array<std::uint32_t, 4>> requests;
        auto const until = std::chrono::steady_clock::now() + 200ms;
        while (std::chrono::steady_clock::now() < until) {
            platform_->loop().turn(5);
            while (auto* event = xcb_poll_for_event(test_connection())) {
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    auto const* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                    requests.push_back({m->type, m->data.data32[0], m->data.data32[1], m->data.data32[2]});
                }
                std::free(event);
            }
        }
        return requests;
    }
};

TEST_F(PlatformWindowTest, TitleClassBoundsAndClosingGoThroughThePlatformWindow)
{
    vorn::WindowOptions options;
    options.window_bounds = vorn::WindowBounds::windowed({{vorn::px(10), vorn::px(20)}, {vorn::px(200), vorn::px(150)}});
    auto window = open_through_platform(options);
    ASSERT_TRUE(window);
    vorn::PlatformWindow& platform_window = *window;
    xcb_window_t const id = id_of(platform_window);
    ASSERT_TRUE(platform_window.map_window());
    ASSERT_TRUE(pump_until([&] { return platform_window.visibility() != vorn::WindowVisibility::Hidden; }));

    platform_window.set_title("Morning pages \u2014 draft");
    EXPECT_EQ(platform_window.get_title(), "Morning pages \u2014 draft");
    // The properties are read over the test's own connection, which may be served before the
    // window's requests are.
    EXPECT_TRUE(pump_until([&] { return property(id, "_NET_WM_NAME") == "Morning pages \u2014 draft"; }));
    platform_window.set_app_id("orlith");
    EXPECT_TRUE(pump_until([&] { return property(id, "WM_CLASS") == std::string("orlith\0orlith\0", 14); }));
    EXPECT_EQ(platform_window.window_bounds(),
              vorn::WindowBounds::windowed({{vorn::px(10), vorn::px(20)}, {vorn::px(200), vorn::px(150)}}));
    EXPECT_FALSE(platform_window.is_fullscreen());
    EXPECT_FALSE(platform_window.is_maximized());

    platform_window.resize({vorn::px(260), vorn::px(180)});
    ASSERT_TRUE(pump_until([&] { return platform_window.content_size().width == vorn::px(260); }));
    EXPECT_EQ(platform_window.bounds().size, (vorn::Size<vorn::Pixels>{vorn::px(260), vorn::px(180)}));

    // The window manager asks the window to close: a should-close answer of false keeps it open.
    bool allow = false;
    int asked = 0, closes = 0;
    platform_window.on_should_close([&] {
        ++asked;
        return allow;
    });
    platform_window.on_close([&] { ++closes; });
    ask_to_close(id);
    ASSERT_TRUE(pump_until([&] { return asked == 1; }));
    pump_for(50ms);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(mapped(test_connection(), id));
    allow = true;
    ask_to_close(id);
    ASSERT_TRUE(pump_until([&] { return closes == 1; }));
    EXPECT_TRUE(pump_until([&] { return !mapped(test_connection(), id); }));
}

TEST_F(PlatformWindowTest, WindowManagerRequestsReachTheRoot)
{
    vorn::WindowOptions options;
    options.focus = false;
    auto window = open_through_platform(options);
    ASSERT_TRUE(window);
    vorn::PlatformWindow& platform_window = *window;
    ASSERT_TRUE(pump_until([&] { return platform_window.visibility() != vorn::WindowVisibility::Hidden; }));
    // The test's connection listens where a window manager would.
    std::uint32_t const substructure = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(test_connection(), root(), XCB_CW_EVENT_MASK, &substructure);
    xcb_flush(test_connection());
    (void)requests_at_root();

    std::uint32_t const net_wm_state = atom("_NET_WM_STATE"), toggle = 2, add = 1;
    struct Case {
        char const* request;
        std::function<void()> ask;
        std::array<std::uint32_t, 4> expected;
    };
    Case const cases[] = {
        {"minimize", [&] { platform_window.minimize(); }, {atom("WM_CHANGE_STATE"), 3, 0, 0}},
        {"zoom",
         [&] { platform_window.zoom(); },
         {net_wm_state, toggle, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ")}},
        {"toggle_fullscreen",
         [&] { platform_window.toggle_fullscreen(); },
         {net_wm_state, toggle, atom("_NET_WM_STATE_FULLSCREEN"), 0}},
        {"request_attention",
         [&] { platform_window.request_attention(); },
         {net_wm_state, add, atom("_NET_WM_STATE_DEMANDS_ATTENTION"), 0}},
    };
    for (auto const& c : cases) {
        c.ask();
        EXPECT_EQ(requests_at_root(), (std::vector<std::array<std::uint32_t, 4>>{c.expected})) << c.request;
    }

    // Without a window manager, activating gives the window the focus itself; the active window
    // asks for no attention.
    platform_window.activate();
    ASSERT_TRUE(pump_until([&] { return platform_window.is_active(); }));
    platform_window.request_attention();
    EXPECT_TRUE(requests_at_root().empty());
}

}  // namespace
}  // namespace vorn_linux::testing
