// The theme following a real desktop: the application on an X server of the test's own, the
// desktop portal on a private session bus, and the portal switching its colour scheme.

#include <chrono>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "vorn/application/application.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/platform/window_options.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/tests/private_bus.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace theme {
namespace {

using namespace std::chrono_literals;
using vorn::App;

// A page that takes its background from the palette in force.
struct Page {
    // Reads the palette anew at each render, so a redraw after a switch picks up the other
    // background.
    vorn::Div render(vorn::Window&, vorn::Context<Page>& cx)
    {
        return vorn::div().size_full().bg(ActiveTheme::theme(cx).palette().app_background);
    }
};

TEST(DesktopAppearance, ThePortalSwitchingToDarkFlipsTheThemeAndTellsItsObservers)
{
    vorn_linux::testing::PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    vorn_linux::testing::PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    // Set before the platform is created, so that it connects to the test's own server and not to
    // the display of the session running the tests.
    setenv("DISPLAY", server.display().c_str(), 1);
    vorn_linux::testing::FakeSettings settings;
    settings.color_scheme = 2;  // the desktop prefers light
    auto serving = settings.serve(bus);

    auto platform = std::make_shared<vorn_linux::LinuxPlatform>();
    ASSERT_TRUE(platform->connection());
    std::vector<bool> heard;
    // Starts as true, so the check after the run fails if the start-up callback never got as far
    // as reading the theme.
    bool dark_at_start = true;
    vorn::Subscription following;
    vorn::Subscription observing;
    auto dispatcher = platform->dispatcher();
    // Ends the run after ten seconds if the switch never arrives, so the test fails on an empty
    // list instead of hanging.
    dispatcher->dispatch_after(10s, vorn::Runnable::from_fn([&] { platform->quit(); }, dispatcher->now()));
    // Blocks until the platform quits, which lets the callbacks refer to the test's locals.
    vorn::Application::with_platform(platform).run([&](App& app) {
        init(ThemePreference::System, app);
        dark_at_start = ActiveTheme::theme(app).is_dark;
        vorn::WindowOptions options;
        options.window_bounds = vorn::WindowBounds::windowed({{vorn::px(0), vorn::px(0)}, {vorn::px(200), vorn::px(120)}});
        auto opened = app.try_add_window(vorn::TypeId::of<vorn::Window>(), [&](vorn::AnyWindowHandle h, App& app)
                                                                               -> util::Result<std::unique_ptr<vorn::WindowBase>> {
            return vorn::Window::open(h, options, app);
        });
        // Leaves only this callback, not the test: the loop then runs on until the timer quits it.
        ASSERT_TRUE(opened) << opened.error().chain_text();
        auto page = app.new_entity<Page>();
        (void)app.update_window_id<vorn::Window>(opened->window_id(), [&](vorn::Window& window, App& app) {
            window.set_root(vorn::AnyView(page));
            following = follow_system_appearance(window, app);
        });
        // Registered after init, so heard holds only later changes. A notice that is still light
        // is recorded without ending the run; the first dark one quits.
        observing = app.observe_global<Theme>([&](App& app) {
            heard.push_back(ActiveTheme::theme(app).is_dark);
            if (heard.back()) {
                platform->quit();
            }
        });
        serving.reset();
        settings.switch_color_scheme(1);  // the desktop turns dark
    });
    EXPECT_FALSE(dark_at_start);
    // Calling back() on an empty vector is undefined, so the test stops here when the timer ended
    // the run.
    ASSERT_FALSE(heard.empty()) << "the theme's observers heard nothing of the switch";
    EXPECT_TRUE(heard.back());
}

}  // namespace
}  // namespace theme
