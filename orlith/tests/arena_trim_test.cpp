// The allocator is trimmed once a pause in the writer's typing has lasted: not while keys come,
// not again while the page rests, and again after the next stretch of typing.

#include <gtest/gtest.h>

#include <atomic>

#include "orlith/arena_trim.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/elements/div.h"
#include "vorn/input/events.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace orlith::arena_trim {
namespace {

using namespace std::chrono_literals;

struct Blank {
    vorn::AnyElement render(vorn::Window&, vorn::Context<Blank>&) { return vorn::into_any_element(vorn::div().size_full()); }
};

TEST(ArenaTrim, TrimsOnceEachTimeTheTypingPauses)
{
    vorn::TestAppContext cx(vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf"));
    auto platform = std::make_shared<vorn::TestPlatformWindow>();
    auto trims = std::make_shared<std::atomic<int>>(0);
    cx.update([&](vorn::App& app) {
        init(app, [trims] { ++*trims; });
        auto handle = vorn::add_test_window(app, platform);
        (void)app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& w, vorn::App& app) {
            w.set_root(vorn::AnyView(app.new_entity<Blank>([](vorn::Context<Blank>&) { return Blank{}; })));
        });
    });
    platform->simulate_request_frame();
    auto type = [&] {
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse("a")});
        cx.run_until_parked();
    };

    cx.run_until_parked();
    cx.advance_clock(pause * 2);
    EXPECT_EQ(*trims, 0) << "nothing was typed";

    // Keys a second apart for longer than a pause: no pause yet.
    for (int key = 0; key < 6; ++key) {
        type();
        cx.advance_clock(1s);
    }
    EXPECT_EQ(*trims, 0);
    cx.advance_clock(pause);
    EXPECT_EQ(*trims, 1);
    cx.advance_clock(pause * 10);
    EXPECT_EQ(*trims, 1) << "a page at rest is trimmed once";

    type();
    cx.advance_clock(pause - 1ms);
    EXPECT_EQ(*trims, 1);
    cx.advance_clock(1ms);
    EXPECT_EQ(*trims, 2);

    platform.reset();
    cx.release_app();
    cx.run_until_parked();
}

}  // namespace
}  // namespace orlith::arena_trim
