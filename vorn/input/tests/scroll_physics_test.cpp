// Touch scrolling velocity and flings.

#include <gtest/gtest.h>

#include "vorn/input/scroll_physics.h"

namespace vorn::gestures {
namespace {

using namespace std::chrono_literals;

// Feeds made-up touch samples, fling speeds and scroll steps to the velocity tracker, the fling
// curves and the axis lock, and compares the results with known numbers. Times are offsets from a
// default Instant, so no real clock is read. The tracker and the axis lock carry history from call
// to call, so each row gets a fresh object and its steps run in order.
Point<Pixels> pt(float x, float y) { return {px(x), px(y)}; }

TEST(VelocityTrackerTest, EstimatesFromRecentSamplesOnly)
{
    Instant const t0{};
    struct Case {
        char const* name;
        std::vector<std::pair<Duration, Point<Pixels>>> samples;
        Point<Pixels> expected;
    };
    // Velocities are in pixels per second: 48 px in 24 ms is 2000. After the 41 ms gap only the
    // last two samples count, 10 px in 10 ms. In the last row the gaps are at most 30 ms, so the
    // age limit alone must drop the early motion: at 170 ms the samples from 90 ms on remain, and
    // they stand still.
    Case const cases[] = {
        {"no sample", {}, pt(0, 0)},
        {"one sample", {{0ms, pt(5, 5)}}, pt(0, 0)},
        {"two samples 10 ms and 10 px apart", {{0ms, pt(0, 0)}, {10ms, pt(10, 0)}}, pt(1000, 0)},
        {"steady motion, many samples", {{0ms, pt(0, 0)}, {8ms, pt(0, 16)}, {16ms, pt(0, 32)}, {24ms, pt(0, 48)}}, pt(0, 2000)},
        {"a sample behind a 41 ms gap does not count", {{0ms, pt(500, 0)}, {41ms, pt(0, 0)}, {51ms, pt(10, 0)}}, pt(1000, 0)},
        {"samples older than 100 ms do not count",
         {{0ms, pt(900, 0)}, {30ms, pt(600, 0)}, {60ms, pt(300, 0)}, {90ms, pt(0, 0)}, {120ms, pt(0, 0)}, {140ms, pt(0, 0)}, {170ms, pt(0, 0)}},
         pt(0, 0)},
    };
    for (auto const& c : cases) {
        VelocityTracker tracker;
        for (auto const& [at, position] : c.samples) {
            tracker.push(t0 + at, position);
        }
        Point<Pixels> const v = tracker.velocity();
        EXPECT_NEAR(v.x.value, c.expected.x.value, 0.5) << c.name;
        EXPECT_NEAR(v.y.value, c.expected.y.value, 0.5) << c.name;
    }
}

TEST(ScrollPhysicsTest, ExponentialAndSplineFlings)
{
    ScrollPhysics const exponential = ScrollPhysics::exponential(0.998f);
    EXPECT_EQ(exponential.fling_duration(10.0f), Duration::zero());
    // The numbers fit a speed that shrinks by the factor 0.998 each millisecond until it reaches
    // 10 px/s: ln(100) / 0.002002 is about 2300 ms, and (1000 - 10) / 2.002 is about 494 px.
    EXPECT_NEAR(std::chrono::duration<double>(exponential.fling_duration(1000.0f)).count(), 2.30, 0.01);
    // Ten seconds is far past the end of the fling, so the distance must have stopped growing.
    EXPECT_NEAR(exponential.fling_distance(10s, 1000.0f), 494.0, 1.0);
    EXPECT_LT(exponential.fling_distance(100ms, 1000.0f), exponential.fling_distance(200ms, 1000.0f));
    EXPECT_EQ(exponential.fling_distance(1s, 5.0f), 0.0f);

    ScrollPhysics const spline = ScrollPhysics::spline(0.015f, 160.0f);
    Duration const duration = spline.fling_duration(3000.0f);
    ASSERT_GT(duration, Duration::zero());
    // Compared without tolerance: at its full duration, and at twice that, the fling must stand
    // exactly at the total distance.
    EXPECT_EQ(spline.fling_distance(duration, 3000.0f), spline.total_distance(3000.0f));
    EXPECT_EQ(spline.fling_distance(duration * 2, 3000.0f), spline.total_distance(3000.0f));
    EXPECT_LT(spline.fling_distance(duration / 2, 3000.0f), spline.total_distance(3000.0f));
    EXPECT_EQ(spline.fling_duration(0.0f), Duration::zero());

    auto const& table = friction_spline::spline_position();
    // The first entry is slightly above zero, while entry 100 must be exactly 1.
    EXPECT_NEAR(table[0], 0.000023, 1e-5);
    EXPECT_NEAR(table[1], 0.028561, 1e-5);
    EXPECT_NEAR(table[50], 0.858411, 1e-5);
    EXPECT_NEAR(table[99], 0.999960, 1e-5);
    EXPECT_EQ(table[100], 1.0f);
}

TEST(OngoingScrollTest, LocksToTheDominantAxis)
{
    Instant const t0{};
    struct Step {
        Duration at;
        Point<Pixels> delta;
        TouchPhase phase;
        Point<Pixels> passed;
    };
    struct Case {
        char const* name;
        std::vector<Step> steps;
    };
    // The larger component picks the axis and the other is zeroed, so (3, 4) passes as (0, 4).
    // After a clear turn such as (13, 6) both components pass, and the next move stays free as
    // well. A 30 ms pause locks anew, now horizontally. In the row under 6 px, (2, 5) leans
    // vertically but is too small to break the horizontal lock.
    Case const cases[] = {
        {"started locks vertically", {{0ms, pt(3, 4), TouchPhase::Started, pt(0, 4)}}},
        {"a small cross delta after a vertical lock", {{0ms, pt(0, 10), TouchPhase::Started, pt(0, 10)}, {10ms, pt(0.5f, 7), TouchPhase::Moved, pt(0, 7)}}},
        {"a clear turn unlocks", {{0ms, pt(0, 10), TouchPhase::Started, pt(0, 10)}, {10ms, pt(13, 6), TouchPhase::Moved, pt(13, 6)}, {20ms, pt(1, 9), TouchPhase::Moved, pt(1, 9)}}},
        {"after a 30 ms pause the axis is chosen again", {{0ms, pt(0, 10), TouchPhase::Started, pt(0, 10)}, {30ms, pt(13, 6), TouchPhase::Moved, pt(13, 0)}}},
        {"moves under 6 px keep the lock", {{0ms, pt(10, 0), TouchPhase::Started, pt(10, 0)}, {10ms, pt(2, 5), TouchPhase::Moved, pt(2, 0)}}},
        {"ended forgets the gesture and passes", {{0ms, pt(10, 0), TouchPhase::Started, pt(10, 0)}, {10ms, pt(2, 5), TouchPhase::Ended, pt(2, 5)}, {20ms, pt(1, 9), TouchPhase::Moved, pt(0, 9)}}},
    };
    for (auto const& c : cases) {
        OngoingScroll scroll;
        for (auto const& step : c.steps) {
            // filter rewrites the delta in place, so it gets a copy of the constant step.
            Point<Pixels> delta = step.delta;
            scroll.filter(delta, step.phase, t0 + step.at);
            EXPECT_EQ(delta, step.passed) << c.name << " at " << step.at.count();
        }
    }
}

}  // namespace
}  // namespace vorn::gestures
