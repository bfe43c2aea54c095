// The per-display frame timers' pace.

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "vorn_linux/event_loop.h"
#include "vorn_linux/frame_timers.h"

using namespace std::chrono_literals;

namespace vorn_linux {
namespace {

using Clock = std::chrono::steady_clock;

// A window's frames as the platform runs them: each tick answers one request, so the window
// stops its display's timer on the tick and starts it again when it is dirty once more.
struct Display {
    static constexpr vorn::Duration interval = 200ms;
    static constexpr vorn::DisplayId id{1};

    EventLoop loop;
    std::vector<Clock::time_point> ticks;
    FrameTimers timers{loop, [](vorn::DisplayId) { return interval; }, [this](vorn::DisplayId) {
                           ticks.push_back(Clock::now());
                           timers.stop_timer(id);
                       }};

    // Turns the loop until the next tick, or answers false after `limit`.
    bool next_tick(vorn::Duration limit)
    {
        auto const seen = ticks.size();
        auto const until = Clock::now() + limit;
        while (ticks.size() == seen && Clock::now() < until) {
            loop.turn(10);
        }
        return ticks.size() > seen;
    }
};

TEST(FrameTimers, ADisplayQuietForAnIntervalTicksAtOnceAndOneThatJustTickedKeepsItsPace)
{
    Display d;
    struct Step {
        char const* why;
        vorn::Duration quiet;
        bool at_once;
    };
    for (auto const& [why, quiet, at_once] : {
             Step{"the first request", 0ms, true},
             Step{"a request right after a tick", 0ms, false},
             Step{"a request half an interval after a tick", Display::interval / 2, false},
             Step{"a request after a quiet spell", Display::interval + 50ms, true},
         }) {
        SCOPED_TRACE(why);
        if (!d.ticks.empty()) {
            while (Clock::now() < d.ticks.back() + quiet) {
                d.loop.turn(5);
            }
        }
        auto const asked = Clock::now();
        ASSERT_TRUE(d.timers.start_timer(Display::id));
        ASSERT_TRUE(d.next_tick(4 * Display::interval)) << "the display never ticked";
        auto const waited = d.ticks.back() - asked;
        if (at_once) {
            EXPECT_LT(waited, Display::interval / 4);
        } else {
            auto const last = d.ticks[d.ticks.size() - 2];
            EXPECT_GE(d.ticks.back() - last, Display::interval) << "a restart paced frames faster than the display";
            EXPECT_LT(d.ticks.back() - last, Display::interval * 3 / 2);
        }
    }
}

TEST(FrameTimers, AStoppedTimerTicksNoMore)
{
    Display d;
    ASSERT_TRUE(d.timers.start_timer(Display::id));
    d.timers.stop_timer(Display::id);
    EXPECT_FALSE(d.next_tick(Display::interval * 2));
}

}  // namespace
}  // namespace vorn_linux
