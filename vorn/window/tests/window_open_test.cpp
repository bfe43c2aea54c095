// Opening windows and setting up their native side.

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/geometry/tests/test_geometry.h"
#include "vorn/platform/window_options.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/text_system.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {
namespace {

// One application on a test platform, with windows opened through `Window::open`. Native windows
// are looked up by the order in which they were opened, counting from 0.
struct OpenFixture {
    TestAppContext cx{std::make_shared<testing::FakeTextPlatform>()};

    // The windows' accessibility readers end with their platform windows, on the dispatcher.
    ~OpenFixture()
    {
        // The release has to come first: the second call then runs the work it left on the
        // dispatcher.
        cx.release_app();
        cx.run_until_parked();
    }

    // Uses the fallible way of adding a window, so an error from `Window::open` comes back to the
    // test as the result instead of a handle.
    util::Result<AnyWindowHandle> open(WindowOptions options)
    {
        return cx.update([&](App& app) {
            return app.try_add_window(TypeId::of<Window>(),
                                      [&](AnyWindowHandle h, App& app) -> util::Result<std::unique_ptr<WindowBase>> {
                                          return Window::open(h, options, app);
                                      });
        });
    }
    // Ask only for a window that is still open. The platform's list holds weak pointers, and the
    // reference returned here does not keep the native window alive; its owner does. An index past
    // the end throws.
    TestPlatformWindow& platform_window(std::size_t i) { return *cx.platform().opened_windows().at(i).window.lock(); }
    // The options as they reached the platform, with the bounds already settled, which is how the
    // cascading check below can read them.
    WindowOptions const& opened_with(std::size_t i) { return *cx.platform().opened_windows().at(i).options; }
    // Counts the application's windows, not the platform's list of opened ones, which may still
    // hold entries for windows that are gone.
    std::size_t windows()
    {
        return cx.update([](App& app) { return app.windows().size(); });
    }
};

using testing::rect;

TEST(WindowOpen, OpensShowsAndSetsUpTheNativeWindowAsTheOptionsSay)
{
    OpenFixture f;
    WindowOptions options;
    options.window_bounds = WindowBounds::maximized(rect(100, 100, 800, 600));
    options.titlebar = TitlebarOptions{util::SharedString("Notes")};
    options.app_id = "orlith";
    options.window_background = WindowBackgroundAppearance::Transparent;
    util::Result<AnyWindowHandle> handle = f.open(options);
    ASSERT_TRUE(handle);

    TestPlatformWindow& native = f.platform_window(0);
    EXPECT_EQ(f.cx.platform().opened_windows()[0].handle, *handle);
    EXPECT_EQ(f.opened_with(0).window_bounds, options.window_bounds);
    // A maximized window shows up as exactly one zoom and no fullscreen toggle; the windowed one
    // opened further down expects no zoom.
    EXPECT_EQ(native.zooms, 1);
    EXPECT_EQ(native.fullscreen_toggles, 0);
    EXPECT_EQ(native.app_id, "orlith");
    EXPECT_EQ(native.background, WindowBackgroundAppearance::Transparent);
    EXPECT_TRUE(native.mapped);
    f.cx.update([&](App& app) {
        (void)app.update_window_id<Window>(handle->window_id(), [](Window& window, App& app) {
            EXPECT_EQ(window.title(), "Notes");
            // Text, the fallback prompt's included, shapes through the application's text system.
            ASSERT_TRUE(app.text_system());
            EXPECT_EQ(&window.text_system(), app.text_system().get());
        });
    });

    // Without bounds the next window cascades from the active one within the display's visible area.
    f.cx.platform().add_display(DisplayId{1}, rect(0, 0, 1440, 875));
    f.cx.platform().set_active_window(*handle);
    WindowOptions cascaded;
    // Bounds are settled by `Window::open` only when the options carry none, so they are cleared
    // explicitly.
    cascaded.window_bounds.reset();
    ASSERT_TRUE(f.open(cascaded));
    // The active window's origin (100, 100) moves by 25 on each axis. The right edge is then 125 +
    // 800 = 925 of 1440 and the bottom 125 + 600 = 725 of 875, so neither axis overflows and the
    // size is kept.
    EXPECT_EQ(f.opened_with(1).window_bounds, WindowBounds::windowed(rect(125, 125, 800, 600)));
    EXPECT_EQ(f.platform_window(1).zooms, 0);
    EXPECT_EQ(f.windows(), 2u);

    // Only an overlay starts with an input region, and an empty one is not sent at opening.
    WindowOptions overlay;
    overlay.kind = WindowKind::Overlay;
    util::Result<AnyWindowHandle> overlay_handle = f.open(overlay);
    ASSERT_TRUE(overlay_handle);
    // The first window serves as the counterexample: the expectation is true for the overlay's
    // handle and false for the other.
    for (AnyWindowHandle h : {*handle, *overlay_handle}) {
        bool const has_region = f.cx.update([&](App& app) {
            return app.update_window_id<Window>(h.window_id(), [](Window& w, App&) { return w.input()->has_input_region(); }).value();
        });
        EXPECT_EQ(has_region, h == *overlay_handle);
    }
    // Index 2 is the overlay, the third window this test opened.
    EXPECT_FALSE(f.platform_window(2).input_region);
}

TEST(WindowOpen, ANativeWindowThatCannotBeOpenedOrShownLeavesNoWindow)
{
    struct Case {
        char const* name;
        // Runs on a fresh fixture before the window is opened, and may change the platform, the
        // options or both.
        std::function<void(OpenFixture&, WindowOptions&)> arrange;
        char const* error;
    };
    std::vector<Case> const cases{
        {"a popup where the platform has none",
         [](OpenFixture& f, WindowOptions& options) {
             f.cx.platform().supports_popups = false;
             options.kind = WindowKind::PopUp;
         },
         "popups are not supported on this platform"},
        {"the platform refuses", [](OpenFixture& f, WindowOptions&) { f.cx.platform().open_failure = util::Error("no display"); },
         "no display"},
        {"the desktop does not show it",
         [](OpenFixture& f, WindowOptions&) { f.cx.platform().map_failure = util::Error("cannot map"); }, "cannot map"},
    };
    for (Case const& c : cases) {
        // A new fixture for each case keeps a failure set on one platform from reaching the next
        // case.
        OpenFixture f;
        WindowOptions options;
        // Explicit bounds keep cascading out of these cases.
        options.window_bounds = WindowBounds::windowed(rect(0, 0, 300, 200));
        c.arrange(f, options);
        util::Result<AnyWindowHandle> handle = f.open(options);
        ASSERT_FALSE(handle) << c.name;
        EXPECT_EQ(handle.error().message(), c.error) << c.name;
        EXPECT_EQ(f.windows(), 0u) << c.name;
        // An attempt that got as far as a native window must have dropped its last owner, which
        // the expired weak pointer shows. If the platform listed no window, there is nothing to
        // check here.
        for (auto const& opened : f.cx.platform().opened_windows()) {
            EXPECT_TRUE(opened.window.expired()) << c.name;
        }
    }

}

}  // namespace
}  // namespace vorn
