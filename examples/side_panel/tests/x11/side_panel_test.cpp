// The panel beside the page in a window on an X server of the test's own, driven through XTEST as
// the writer would: the chat's left edge dragged 100 px left widens the panel by 100, a drag far
// beyond stops at the widest width, and Home on the edge the press focused gives the natural width.

#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "examples/side_panel/host.h"
#include "examples/tests/x11/xtest_driver.h"
#include "vorn/window/window.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace side_panel {
namespace {

using namespace std::chrono_literals;
using examples::testing::keysym::home;
using examples::testing::wait_until;
using examples::testing::XTestInput;
using workspace::side_panel::beside::Beside;
using vorn::px;

constexpr float window_width = 1440;

struct Seen {
    float natural = 0;
    float after_drag = 0;
    float beyond = 0;
    float after_home = 0;
};

vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput input, Seen& seen)
{
    auto width = [&] {
        return cx.update([&](vorn::App& app) {
                     Beside const& beside = app.read_entity(app.read_entity(opened.host).beside);
                     return beside.width.effective(workspace::side_panel::resize::bounds(window_width, 16, beside.sidebar_open));
                 })
            .value_or(-1.0f);
    };
    auto until = [&](std::function<bool()> f) { return wait_until(cx, std::move(f), 5s, 30ms); };
    // Moves in steps with the button held, as a hand does.
    auto drag_by = [&](float from_x, float dx) -> vorn::Task<void> {
        for (int step = 1; step <= 10; ++step) {
            input.move_to({px(from_x + dx * float(step) / 10.0f), px(300)});
            co_await cx.background_executor().timer(15ms);
        }
    };

    co_await cx.background_executor().timer(500ms);
    seen.natural = width();
    float const edge = window_width - seen.natural;
    input.move_to({px(edge), px(300)});
    co_await cx.background_executor().timer(100ms);
    input.press(1);
    co_await drag_by(edge, -100);
    input.release(1);
    (void)co_await until([&] { return width() != seen.natural; });
    co_await cx.background_executor().timer(100ms);
    seen.after_drag = width();

    float const moved = window_width - seen.after_drag;
    input.move_to({px(moved), px(300)});
    co_await cx.background_executor().timer(100ms);
    input.press(1);
    co_await drag_by(moved, -400);
    input.release(1);
    (void)co_await until([&] { return width() != seen.after_drag; });
    co_await cx.background_executor().timer(100ms);
    seen.beyond = width();

    input.tap(input.keycode_of(home));
    (void)co_await until([&] { return width() == seen.natural; });
    seen.after_home = width();
}

TEST(SidePanelX11, DraggingTheEdgeAndHome)
{
    vorn_linux::testing::PrivateXServer server("1600x1000x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    Seen seen;
    bool const driven = examples::testing::run_driven(server, [&](vorn::App& app, XTestInput input) -> std::optional<examples::testing::Drive> {
        auto opened = open(app, {{px(0), px(0)}, {px(window_width), px(900)}});
        if (!opened) {
            ADD_FAILURE() << opened.error().chain_text();
            return std::nullopt;
        }
        return [&seen, opened = *opened, input](vorn::AsyncApp cx) { return drive(std::move(cx), opened, input, seen); };
    });
    ASSERT_TRUE(driven);
    EXPECT_FLOAT_EQ(seen.natural, 504) << "a new panel at the natural width";
    EXPECT_FLOAT_EQ(seen.after_drag, 604) << "100 px left widens the panel by 100";
    EXPECT_FLOAT_EQ(seen.beyond, 618) << "no wider than the widest";
    EXPECT_FLOAT_EQ(seen.after_home, 504) << "Home gives the natural width";
}

}  // namespace
}  // namespace side_panel
