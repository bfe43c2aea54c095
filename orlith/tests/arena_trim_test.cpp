// The allocator is trimmed once a pause in the writer's input has lasted: not while input comes,
// not again while the page rests, and again after the next stretch of input, whether keys or the
// pointer and the wheel.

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

struct Input {
    char const* name;
    vorn::PlatformInput event;
};

class ArenaTrimAfter : public ::testing::TestWithParam<Input> {};

TEST_P(ArenaTrimAfter, TrimsOnceEachTimeTheInputPauses)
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
    auto give = [&] {
        platform->simulate_input(GetParam().event);
        cx.run_until_parked();
    };

    cx.run_until_parked();
    cx.advance_clock(pause * 2);
    EXPECT_EQ(*trims, 0) << "no input came";

    // Input a second apart for longer than a pause: no pause yet.
    for (int event = 0; event < 6; ++event) {
        give();
        cx.advance_clock(1s);
    }
    EXPECT_EQ(*trims, 0);
    cx.advance_clock(pause);
    EXPECT_EQ(*trims, 1);
    cx.advance_clock(pause * 10);
    EXPECT_EQ(*trims, 1) << "a page at rest is trimmed once";

    give();
    cx.advance_clock(pause - 1ms);
    EXPECT_EQ(*trims, 1);
    cx.advance_clock(1ms);
    EXPECT_EQ(*trims, 2);

    platform.reset();
    cx.release_app();
    cx.run_until_parked();
}

vorn::Point<vorn::Pixels> const inside{vorn::px(40.0f), vorn::px(30.0f)};

INSTANTIATE_TEST_SUITE_P(
    Inputs, ArenaTrimAfter,
    ::testing::Values(Input{"Key", vorn::KeyDownEvent{*vorn::Keystroke::parse("a")}},
                      Input{"Click", vorn::MouseDownEvent{vorn::MouseButton::left(), inside, {}}},
                      Input{"PointerMove", vorn::MouseMoveEvent{inside, std::nullopt, {}}},
                      Input{"Wheel", vorn::ScrollWheelEvent{inside, vorn::ScrollDelta::in_lines({0.0f, -3.0f}), {}}}),
    [](::testing::TestParamInfo<Input> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orlith::arena_trim
