// The input rate that keeps frames unthrottled.

#include <gtest/gtest.h>

#include "vorn/window/tests/platform_window_fixture.h"
#include "vorn/window/tests/window_fixture.h"
#include "vorn/window_input/window_input.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using testing::PaintBox;
using testing::paint_box;
using testing::PlatformWindowFixture;
using testing::WindowFixture;

// A box whose mouse-move listener refreshes the window when `refreshes` is set.
struct Pad {
    bool refreshes = false;
    PaintBox render(Window&, Context<Pad>&)
    {
        PaintBox box = paint_box(1.0f, px(100), px(100));
        box.on_prepaint = [refreshes = refreshes](GlobalElementId const*, Window& window, App&) {
            window.input()->on_mouse_event<MouseMoveEvent>([refreshes](MouseMoveEvent const&, DispatchPhase, Window& w, App&) {
                if (refreshes) {
                    w.refresh();
                }
            });
        };
        return box;
    }
};

TEST(WindowInputRate, OnlyInputThatMakesTheWindowDirtyCountsTowardTheRate)
{
    for (bool refreshes : {false, true}) {
        SCOPED_TRACE(refreshes ? "refreshing" : "not refreshing");
        WindowFixture f;
        Entity<Pad> pad = f.cx.new_entity<Pad>([&](Context<Pad>&) { return Pad{refreshes}; });
        f.set_root(AnyView(pad));
        f.draw();
        bool const high_rate = f.with_window([](Window& window, App& app) {
            for (int i = 0; i < 6; ++i) {
                (void)window.dispatch_event(MouseMoveEvent{{px(10), px(10 + static_cast<float>(i))}, {}, {}}, app);
                if (window.invalidator().is_dirty()) {
                    window.draw_and_present(app);
                }
            }
            return window.input_rate_tracker().is_sustained(app.background_executor().now());
        });
        EXPECT_EQ(high_rate, refreshes);
    }
}

// Input as the platform delivers it, through the window's input callback: a fast burst lifts the
// idle throttling of an inactive window for a second, a slower one does not.
TEST(WindowInputRate, FastPlatformInputLiftsTheIdleThrottleOfAnInactiveWindowForASecond)
{
    for (int moves : {5, 6}) {
        SCOPED_TRACE(::testing::Message() << moves << " moves");
        PlatformWindowFixture f(100ms);
        Entity<Pad> pad = f.cx.new_entity<Pad>([](Context<Pad>&) { return Pad{true}; });
        f.window([&](Window& w, App&) { w.set_root(AnyView(pad)); });
        f.platform->simulate_active_status_change(false);
        f.platform->simulate_request_frame();
        int const draws = f.platform->draws;
        ASSERT_EQ(draws, 1);

        for (int i = 0; i < moves; ++i) {
            f.cx.advance_clock(1ms);
            f.platform->simulate_input(MouseMoveEvent{{px(10), px(10.0f + static_cast<float>(i))}, std::nullopt, {}});
        }
        f.cx.advance_clock(10ms);
        f.platform->simulate_request_frame({.force_render = true});
        bool const drawn = f.platform->draws > draws;
        EXPECT_EQ(drawn, moves >= 6) << "a forced frame soon after the last one";
        if (!drawn) {
            continue;
        }
        // Recent input presents even a frame with nothing to draw.
        f.platform->simulate_request_frame();
        EXPECT_EQ(f.platform->draws, draws + 2);

        // A second after the burst the window idles again.
        f.cx.advance_clock(1s);
        f.platform->simulate_request_frame({.force_render = true});
        int const after = f.platform->draws;
        f.cx.advance_clock(10ms);
        f.platform->simulate_request_frame({.force_render = true});
        EXPECT_EQ(f.platform->draws, after);
    }
}

}  // namespace
}  // namespace vorn
