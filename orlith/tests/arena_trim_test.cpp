// The allocator is trimmed once a pause in the writer's input has lasted: not while input comes,
// not again while the page rests unless it has come to keep enough freed memory meanwhile, and
// again after the next stretch of input, whether keys or the pointer and the wheel.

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

// A window with nothing in it, and an allocator that counts its trims and keeps what it is told.
struct Trimmed {
    vorn::TestAppContext cx{vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf")};
    std::shared_ptr<vorn::TestPlatformWindow> platform = std::make_shared<vorn::TestPlatformWindow>();
    std::shared_ptr<std::atomic<int>> trims = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<std::size_t>> kept = std::make_shared<std::atomic<std::size_t>>(0);

    Trimmed()
    {
        cx.update([&](vorn::App& app) {
            init(app, Allocator{[kept = kept] { return kept->load(); },
                                [trims = trims, kept = kept] {
                                    ++*trims;
                                    *kept = 0;
                                }});
            auto handle = vorn::add_test_window(app, platform);
            (void)app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& w, vorn::App& app) {
                w.set_root(vorn::AnyView(app.new_entity<Blank>([](vorn::Context<Blank>&) { return Blank{}; })));
            });
        });
        platform->simulate_request_frame();
        cx.run_until_parked();
    }
    ~Trimmed()
    {
        cx.advance_clock(pause * (later_looks + 1));  // the watch ends rather than wait on with the app gone
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }
    void give(vorn::PlatformInput const& event)
    {
        platform->simulate_input(event);
        cx.run_until_parked();
    }
};

class ArenaTrimAfter : public ::testing::TestWithParam<Input> {};

TEST_P(ArenaTrimAfter, TrimsOnceEachTimeTheInputPauses)
{
    Trimmed t;
    t.cx.advance_clock(pause * 2);
    EXPECT_EQ(*t.trims, 0) << "no input came";

    // Input a second apart for longer than a pause: no pause yet.
    for (int event = 0; event < 6; ++event) {
        t.give(GetParam().event);
        t.cx.advance_clock(1s);
    }
    EXPECT_EQ(*t.trims, 0);
    t.cx.advance_clock(pause);
    EXPECT_EQ(*t.trims, 1);
    t.cx.advance_clock(pause * 10);
    EXPECT_EQ(*t.trims, 1) << "a page at rest that frees nothing is trimmed once";

    t.give(GetParam().event);
    t.cx.advance_clock(pause - 1ms);
    EXPECT_EQ(*t.trims, 1);
    t.cx.advance_clock(1ms);
    EXPECT_EQ(*t.trims, 2);
}

TEST(ArenaTrim, WhatIsFreedAfterThePauseIsTrimmedAtTheLaterLooks)
{
    Trimmed t;
    t.give(vorn::KeyDownEvent{*vorn::Keystroke::parse("a")});
    t.cx.advance_clock(pause);
    ASSERT_EQ(*t.trims, 1);

    // The checks the typing set going free their memory after the pause.
    *t.kept = worth_trimming;
    t.cx.advance_clock(pause);
    EXPECT_EQ(*t.trims, 2);
    *t.kept = worth_trimming - 1;
    t.cx.advance_clock(pause);
    EXPECT_EQ(*t.trims, 2) << "too little kept to be worth a trim";

    // The looks end after a while: what is freed much later waits for the next pause.
    t.cx.advance_clock(pause * (later_looks - 2));
    *t.kept = worth_trimming;
    t.cx.advance_clock(pause * 10);
    EXPECT_EQ(*t.trims, 2);

    // Input during the looks starts the wait for a pause over.
    t.give(vorn::MouseMoveEvent{{vorn::px(5.0f), vorn::px(5.0f)}, std::nullopt, {}});
    t.cx.advance_clock(pause);
    EXPECT_EQ(*t.trims, 3);
    t.give(vorn::MouseMoveEvent{{vorn::px(6.0f), vorn::px(5.0f)}, std::nullopt, {}});
    *t.kept = worth_trimming;
    t.cx.advance_clock(pause - 1ms);
    EXPECT_EQ(*t.trims, 3) << "input came: no look trims before the next pause";
    t.cx.advance_clock(1ms);
    EXPECT_EQ(*t.trims, 4);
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
