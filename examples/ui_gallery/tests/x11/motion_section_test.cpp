// The gallery's motion section on an X server of the test's own, driven through XTEST as the
// writer would: the wheel over the scroll-fade list, and a press on the reduced-motion switch.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "examples/tests/x11/xtest_driver.h"
#include "examples/ui_gallery/tests/x11/gallery_driver.h"
#include "examples/ui_gallery/gallery.h"
#include "vorn/platform/display_geometry.h"
#include "vorn/window/window.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace gallery::motion_journey {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using examples::testing::middle;
using examples::testing::XTestInput;

// What the test saw of the frames on screen, for checking after the application has quit.
struct Seen {
    bool laid_out = false;
    // The top band's opacity in each frame from the wheel until the band is full, read as the
    // next frame begins.
    std::vector<std::pair<Clock::time_point, std::optional<float>>> band;
    bool watching = false;
    Clock::time_point wheeled;
    std::uint64_t frames_before_switch = 0;
    std::uint64_t frames_while_running = 0;
    bool reduced = false;
    bool asks_after_switch = true;
    std::uint64_t frames_after_switch = 0;
    std::uint64_t frames_later = 0;
};

std::optional<float> top_band(vorn::Window& window)
{
    for (vorn::Quad const& quad : window.rendered_scene().quads()) {
        if (quad.background.tag == vorn::Background::Tag::LinearGradient &&
            quad.background.gradient_angle_or_pattern_height == 180.0f) {
            return quad.background.colors[0].color.a;
        }
    }
    return std::nullopt;
}

// Reads the band of the frame on screen as each next frame begins, until it is full or the watch
// is called off. Looking on a timer instead misses frames whenever they come back to back, as they
// do when each one is long (under the sanitizers, on a software rasterizer, on a busy machine), and
// the fade's first frame is the one that tells a fade from a jump.
void watch_band(vorn::Window& window, Seen& seen)
{
    window.on_next_frame([&seen](vorn::Window& window, vorn::App&) {
        if (!seen.watching) {
            return;
        }
        seen.band.emplace_back(Clock::now(), top_band(window));
        if (seen.band.back().second == 1.0f) {
            seen.watching = false;
            return;
        }
        watch_band(window, seen);
    });
}

vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput pointer, Seen& seen)
{
    auto with_window = [&](auto f) { return cx.update_window(opened.window, f); };
    auto section = [&](auto f) {
        return cx.update([&](vorn::App& app) { return f(app.read_entity(opened.motion)); });
    };
    auto frames = [&] {
        return with_window([](vorn::Window& w, vorn::App&) { return w.rendered_frame_number(); }).value_or(0);
    };

    // The motion section comes last, after the controls, the menus and the text inputs: bring it into view.
    (void)cx.update([&](vorn::App& app) {
        app.update_entity(opened.gallery, [](Gallery& g, vorn::Context<Gallery>& cx) {
            g.show_section(3);
            cx.notify();
        });
    });
    // The list and the switch have been drawn once the list knows how far it scrolls.
    for (auto until = Clock::now() + 20s; Clock::now() < until;) {
        bool const drawn = section([](MotionSection const& s) {
                               return s.list().max_offset().height.value > 0.0f &&
                                      s.reduced_motion_switch()->size.width.value > 0.0f;
                           }).value_or(false);
        if (drawn) {
            seen.laid_out = true;
            break;
        }
        co_await cx.background_executor().timer(40ms);
    }
    if (!seen.laid_out) {
        co_return;
    }
    // Let the first frames settle, then wheel down over the list.
    co_await cx.background_executor().timer(300ms);
    auto const list = section([](MotionSection const& s) { return s.list().bounds(); });
    pointer.move_to(middle(*list));
    co_await cx.background_executor().timer(100ms);
    seen.watching = true;
    (void)with_window([&](vorn::Window& w, vorn::App&) { watch_band(w, seen); });
    seen.wheeled = Clock::now();
    pointer.click(5);
    // Looked at less often than the display draws (Xvfb's display has no rate of its own): each look
    // is an update of the application, after which a window waiting for a frame registers with the
    // display again, and that starts the display's timer over; looking more often would starve the
    // frames.
    vorn::Duration const look = std::max<vorn::Duration>(40ms, 2 * vorn::unrated_refresh_interval());
    for (auto until = Clock::now() + 5s; Clock::now() < until && seen.watching;) {
        co_await cx.background_executor().timer(look);
    }
    seen.watching = false;

    // Everything else keeps moving: frames keep coming until reduced motion is switched on.
    seen.frames_before_switch = frames();
    co_await cx.background_executor().timer(1s);
    seen.frames_while_running = frames();
    auto const toggle = section([](MotionSection const& s) { return *s.reduced_motion_switch(); });
    pointer.move_to(middle(*toggle));
    co_await cx.background_executor().timer(100ms);
    pointer.click(1);
    for (auto until = Clock::now() + 5s; Clock::now() < until && !seen.reduced;) {
        seen.reduced = cx.update([](vorn::App& app) { return app.reduced_motion; }).value_or(false);
        co_await cx.background_executor().timer(40ms);
    }
    // The still personas' pictures load once; then nothing moves.
    co_await cx.background_executor().timer(1500ms);
    seen.asks_after_switch =
        with_window([](vorn::Window& w, vorn::App&) { return w.has_next_frame_callbacks(); }).value_or(true);
    seen.frames_after_switch = frames();
    co_await cx.background_executor().timer(1s);
    seen.frames_later = frames();
}

TEST(GalleryMotion, TheWheelFadesTheListsTopBandInAndReducedMotionStopsTheFrames)
{
    vorn_linux::testing::PrivateXServer server("1100x820x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    Seen seen;
    bool const driven = testing::run_gallery(
        server,
        [&](vorn::AsyncApp cx, Opened opened, XTestInput pointer) { return drive(std::move(cx), std::move(opened), pointer, seen); },
        std::nullopt);
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.laid_out) << "the gallery's list was never laid out";

    // Before the wheel no top band; then it comes in from nothing, rising, to full.
    ASSERT_FALSE(seen.band.empty());
    EXPECT_FALSE(seen.band.front().second) << "the list starts at its top";
    auto first = std::find_if(seen.band.begin(), seen.band.end(), [](auto const& s) { return s.second.has_value(); });
    ASSERT_NE(first, seen.band.end()) << "the wheel did not scroll the list";
    EXPECT_LT(*first->second, 0.01f) << "the band fades in rather than appearing";
    ASSERT_EQ(seen.band.back().second, 1.0f);
    float previous = 0.0f;
    for (auto it = first; it != seen.band.end(); ++it) {
        EXPECT_GE(*it->second, previous);
        previous = *it->second;
    }
    // The frame that saw the scroll came after the wheel; the full band 180 ms after that frame.
    EXPECT_GE(seen.band.back().first - seen.wheeled, 180ms);

    EXPECT_GT(seen.frames_while_running, seen.frames_before_switch) << "the running motion draws frames";
    EXPECT_TRUE(seen.reduced) << "the switch did not turn reduced motion on";
    EXPECT_FALSE(seen.asks_after_switch);
    EXPECT_EQ(seen.frames_later, seen.frames_after_switch) << "with reduced motion the window draws no more frames";
}

}  // namespace
}  // namespace gallery::motion_journey
