// The interface zoom against a real store: the steps, the windows' rem size and the kept level.

#include <gtest/gtest.h>

#include "orlith/tests/temporary_folder.h"
#include "orlith/zoom/zoom.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/elements/div.h"
#include "vorn/input/events.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace orlith::zoom {
namespace {

// An empty window content, so that keys pressed in the window reach the application's bindings.
struct Blank {
    vorn::AnyElement render(vorn::Window&, vorn::Context<Blank>&) { return vorn::into_any_element(vorn::div().size_full()); }
};

class ZoomTest : public ::testing::Test {
protected:
    void start(std::size_t index)
    {
        cx.emplace(vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf"));
        platform = std::make_shared<vorn::TestPlatformWindow>();
        window = cx->update([&](vorn::App& app) {
            init(app, store, index);
            auto handle = vorn::add_test_window(app, platform);
            (void)app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& w, vorn::App& app) {
                w.set_root(vorn::AnyView(app.new_entity<Blank>([](vorn::Context<Blank>&) { return Blank{}; })));
            });
            return handle;
        });
        platform->simulate_request_frame();
    }

    void press(vorn::Action const& action)
    {
        cx->update([&](vorn::App& app) { app.dispatch_action(action); });
        cx->run_until_parked();
    }

    std::size_t index() { return cx->update([](vorn::App& app) { return app.global<Zoom>().index; }); }
    float rem()
    {
        return cx->update([&](vorn::App& app) {
            return *app.update_window_id<vorn::Window>(window->window_id(),
                                                      [](vorn::Window& w, vorn::App&) { return w.rem_size().value; });
        });
    }
    void TearDown() override { stop(); }
    void stop()
    {
        if (cx) {
            window.reset();
            platform.reset();
            cx->release_app();
            cx->run_until_parked();
            cx.reset();
        }
    }

    std::optional<std::string> kept() { return store.setting("desktop:zoom").value(); }

    TemporaryFolder folder;
    workspace::local::LocalStore store =
        workspace::local::LocalStore::open(*storage::Store::open(folder.path() / "orlith.sqlite"));
    std::optional<vorn::TestAppContext> cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> window;
};

TEST_F(ZoomTest, StepsScaleEveryWindowAndKeepTheLaterLevel)
{
    start(5);
    for (int step = 0; step < 3; ++step) {
        press(ZoomIn{});
    }
    EXPECT_EQ(index(), 8u);
    EXPECT_FLOAT_EQ(rem(), 24.0f);
    EXPECT_EQ(kept(), "1.5") << "three quick steps write three times, and the last one stays";

    press(ResetZoom{});
    EXPECT_EQ(index(), 5u);
    EXPECT_FLOAT_EQ(rem(), 16.0f);
    EXPECT_EQ(kept(), "1") << "level 1.0 is kept as \"1\"";

    press(ZoomOut{});
    EXPECT_EQ(kept(), "0.9");
}

// The keys arrive inside the window's own update, as a menu item chosen in it does; the window
// takes the new size for the frame it draws next, not at the next start.
TEST_F(ZoomTest, KeysPressedInTheWindowZoomItForItsNextFrame)
{
    start(5);
    int const drawn = platform->draws;
    for (std::string_view key : {"ctrl-=", "ctrl-="}) {
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse(key), false, false});
        cx->run_until_parked();
    }
    EXPECT_EQ(index(), 7u);
    EXPECT_FLOAT_EQ(rem(), 20.0f);
    platform->simulate_request_frame();
    EXPECT_GT(platform->draws, drawn) << "the zoomed window draws again";

    platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse("ctrl-0"), false, false});
    cx->run_until_parked();
    EXPECT_FLOAT_EQ(rem(), 16.0f);
    EXPECT_EQ(kept(), "1");
}

TEST_F(ZoomTest, AStepPastEitherEndChangesAndWritesNothing)
{
    struct Case {
        char const* name;
        std::size_t from;
        vorn::Action const* step;
    };
    ZoomIn const in;
    ZoomOut const out;
    ResetZoom const reset;
    for (auto const& [name, from, step] : {Case{"in at 2.0", 10, &in}, Case{"out at 0.5", 0, &out}, Case{"reset at 1.0", 5, &reset}}) {
        SCOPED_TRACE(name);
        start(from);
        press(*step);
        EXPECT_EQ(index(), from);
        EXPECT_EQ(kept(), std::nullopt);
        stop();
    }
}

}  // namespace
}  // namespace orlith::zoom
