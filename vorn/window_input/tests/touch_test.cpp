// Touch dispatch and gestures.

#include <gtest/gtest.h>

#include "vorn/input/touch_gestures.h"
#include "vorn/window_input/tests/input_test_window.h"

namespace vorn::gestures {
namespace {

using namespace std::chrono_literals;
using Kind = RecognizedTouchGesture::Kind;

// Drives the touch recognizer directly with hand-timed events, then a painted window through its
// dispatcher. The direct tests share a recorder that adds each delay to its own clock and hands
// back the gestures an event produced, so limits in time and distance can be hit exactly. The
// window test logs which listeners heard what, to show how claiming a gesture changes the ones
// that follow.
TouchEvent touch(float x, float y, TouchPhase phase, std::uint64_t id = 1)
{
    return TouchEvent{id, {px(x), px(y)}, std::nullopt, phase};
}

struct Recorder {
    TouchGestureRecognizer recognizer;
    Instant now{};

    // The delay counts from the previous event, not from the start, so a sequence of calls adds
    // up: 0 ms, 10 ms and 10 ms leave the clock at 20 ms.
    RecognizedGestures at(Duration after, TouchEvent const& event)
    {
        now += after;
        return recognizer.handle_touch(event, now);
    }
};

TEST(TouchGestureTest, TapsAndTheirCounts)
{
    Recorder r;
    // The lift lands 7 px from the touch-down, inside the 8 px of slop, so it still counts as a
    // tap. The distance between taps is judged separately, against 16 px.
    auto tap = [&](Duration after, float x) {
        r.at(after, touch(x, 10, TouchPhase::Started));
        auto lifted = r.at(10ms, touch(x + 7, 10, TouchPhase::Ended));
        EXPECT_EQ(lifted.size(), 1u);
        EXPECT_EQ(lifted[0].kind, Kind::Tap);
        return lifted[0].tap_down.click_count;
    };
    EXPECT_EQ(tap(0ms, 10), 1u);
    EXPECT_EQ(tap(100ms, 12), 2u) << "within 400 ms and 16 px";
    EXPECT_EQ(tap(500ms, 12), 1u) << "too late";
    // From x = 12 to x = 60 is 48 px, so the count restarts although 100 ms is soon enough.
    EXPECT_EQ(tap(100ms, 60), 1u) << "too far";
    auto offered = r.at(1s, touch(5, 5, TouchPhase::Started));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].kind, Kind::Drag) << "every touch-down offers a drag first";
    // Touch 1 is still down here, so neither the touch-down nor the 45 px move of touch 2 yields a
    // gesture.
    EXPECT_TRUE(r.at(0ms, touch(5, 5, TouchPhase::Started, 2)).empty()) << "one finger at a time";
    EXPECT_TRUE(r.at(0ms, touch(50, 50, TouchPhase::Moved, 2)).empty());
}

TEST(TouchGestureTest, SlopAxisLockAndFlings)
{
    {
        Recorder r;
        r.at(0ms, touch(0, 0, TouchPhase::Started));
        EXPECT_TRUE(r.at(10ms, touch(8, 0, TouchPhase::Moved)).empty()) << "8 px stays pending";
        // The slop is exceeded only past 8 px; the move that crosses it starts the scroll itself.
        auto scrolled = r.at(10ms, touch(8.1f, 0, TouchPhase::Moved));
        ASSERT_EQ(scrolled.size(), 1u);
        EXPECT_EQ(scrolled[0].scroll.touch_phase, TouchPhase::Started);
    }
    {
        Recorder r;
        r.at(0ms, touch(0, 0, TouchPhase::Started));
        auto started = r.at(10ms, touch(9, 5, TouchPhase::Moved));
        ASSERT_EQ(started.size(), 1u);
        // The first delta holds the whole way from the touch-down, slop included. With 9 px across
        // against 5 px down the horizontal axis wins and the 5 px are dropped.
        EXPECT_EQ(started[0].scroll.delta.pixels, (Point<Pixels>{px(9), px(0)})) << "locked horizontally";
        auto vertical = r.at(10ms, touch(9, 40, TouchPhase::Moved));
        // The finger moved 35 px down and 0 px across. An event is still delivered, with a zero
        // delta.
        EXPECT_EQ(vertical[0].scroll.delta.pixels, (Point<Pixels>{})) << "vertical movement delivers nothing";
    }
    struct Case {
        char const* name;
        float speed;  // px/s of the last moves
        Duration lift_after;
        bool flings;
        float fling_speed;
    };
    // The rows sit just past the limits for the pause before the lift and for the lowest speed,
    // and well past the highest speed.
    Case const cases[] = {
        {"a fast lift flings", 2000, 10ms, true, 2000},
        {"a lift 41 ms after the last move does not", 2000, 41ms, false, 0},
        {"49 px/s does not", 49, 10ms, false, 0},
        {"20000 px/s flings as 8000", 20000, 10ms, true, 8000},
    };
    for (auto const& c : cases) {
        Recorder r;
        r.at(0ms, touch(0, 0, TouchPhase::Started));
        r.at(10ms, touch(0, -20, TouchPhase::Moved));
        // Long enough at a steady speed that the start falls out of the estimate.
        float y = -20;
        for (int i = 0; i < 11; ++i) {
            // Each step lasts 10 ms, so 2000 px/s is 20 px a step. The eleven steps cover 110 ms;
            // at 49 px/s the opening 20 px move would otherwise raise the estimate.
            y -= c.speed * 0.01f;
            r.at(10ms, touch(0, y, TouchPhase::Moved));
        }
        // The lift repeats the last y, so it adds time but no movement.
        r.at(c.lift_after, touch(0, y, TouchPhase::Ended));
        EXPECT_EQ(r.recognizer.fling_running(), c.flings) << c.name;
        if (!c.flings) {
            continue;
        }
        auto first = r.recognizer.momentum_tick(r.now + 16ms);
        ASSERT_TRUE(first) << c.name;
        EXPECT_EQ(first->touch_phase, TouchPhase::Moved);
        EXPECT_LT(first->delta.pixels.y, px(0)) << c.name << ": the fling follows the finger";
        // At 2000 px/s a 16 ms tick should move about 32 px, give or take 4; at the 8000 px/s cap
        // about 128, give or take 16.
        EXPECT_NEAR(-first->delta.pixels.y.value, c.fling_speed * 0.016f, c.fling_speed * 0.002f) << c.name;
        // Ticks do not advance the recorder's clock, so this one is 10 s after the lift, not after
        // the first tick.
        auto last = r.recognizer.momentum_tick(r.now + 10s);
        EXPECT_EQ(last->touch_phase, TouchPhase::Ended);
        EXPECT_FALSE(r.recognizer.fling_running());
    }
    {
        Recorder r;
        r.at(0ms, touch(0, 100, TouchPhase::Started));
        for (int i = 1; i <= 6; ++i) {
            r.at(10ms, touch(0, 100 - float(i) * 20, TouchPhase::Moved));
        }
        r.at(10ms, touch(0, -20, TouchPhase::Ended));
        ASSERT_TRUE(r.recognizer.fling_running());
        // No tick ran since the lift, so the fling is still going when the new finger lands. That
        // finger ends it and scrolls at once, without first crossing the slop.
        auto caught = r.at(50ms, touch(30, 30, TouchPhase::Started));
        ASSERT_EQ(caught.size(), 2u);
        EXPECT_EQ(caught[0].scroll.touch_phase, TouchPhase::Ended);
        EXPECT_EQ(caught[0].scroll.position, (Point<Pixels>{px(0), px(100)})) << "at the fling's origin";
        EXPECT_EQ(caught[1].scroll.touch_phase, TouchPhase::Started);
        EXPECT_FALSE(r.recognizer.fling_running());
        EXPECT_TRUE(std::holds_alternative<TouchGestureRecognizer::Scrolling>(r.recognizer.state()));
    }
}

}  // namespace
}  // namespace vorn::gestures

namespace vorn::input_test {
namespace {

using namespace std::chrono_literals;

TEST(TouchDispatchTest, ClaimedDragsAndUnclaimedLongPresses)
{
    InputFixture f;
    std::vector<std::string> log;
    // The listeners hold this by reference, so flipping it later changes their answer without
    // another paint.
    bool claim_drags = true;
    f.paint([&](InputTestWindow& window, App&) {
        WindowInput& in = window.in();
        in.insert_hitbox(whole_window, whole_window, HitboxBehaviour::Normal);
        in.on_mouse_event<TouchDragEvent>([&, w = &in](TouchDragEvent const& e, DispatchPhase phase, Window&, App&) {
            // Listeners are called once per phase; logging only the bubble phase gives one entry
            // for each event.
            if (phase == DispatchPhase::Bubble) {
                log.push_back(e.phase == TouchPhase::Started ? "drag offered" : "drag");
                if (claim_drags) {
                    w->prevent_default();
                }
            }
        });
        in.on_mouse_event<ScrollWheelEvent>([&](ScrollWheelEvent const&, DispatchPhase phase, Window&, App&) {
            if (phase == DispatchPhase::Bubble) {
                log.push_back("scroll");
            }
        });
        in.on_mouse_event<LongPressEvent>([&](LongPressEvent const&, DispatchPhase phase, Window&, App&) {
            if (phase == DispatchPhase::Bubble) {
                log.push_back("long press");
            }
        });
        in.on_mouse_event<MouseUpEvent>([&](MouseUpEvent const& e, DispatchPhase phase, Window&, App&) {
            if (phase == DispatchPhase::Bubble) {
                log.push_back(fmt::format("tap {}", e.click_count));
            }
        });
    });
    f.dispatch(TouchEvent{1, {px(10), px(10)}, std::nullopt, TouchPhase::Started});
    // A 50 px move is far past the slop and would scroll had the drag not been claimed at the
    // touch-down.
    f.dispatch(TouchEvent{1, {px(60), px(10)}, std::nullopt, TouchPhase::Moved});
    f.dispatch(TouchEvent{1, {px(60), px(10)}, std::nullopt, TouchPhase::Ended});
    EXPECT_EQ(log, (std::vector<std::string>{"drag offered", "drag", "drag"})) << "a claimed drag never scrolls";

    log.clear();
    claim_drags = false;
    f.dispatch(TouchEvent{2, {px(10), px(10)}, std::nullopt, TouchPhase::Started});
    f.cx.advance_clock(499ms);
    EXPECT_EQ(log, (std::vector<std::string>{"drag offered"}));
    // This completes 500 ms, when the long press fires. Its listener does not prevent the default,
    // so the lift 1 px away remains a tap.
    f.cx.advance_clock(1ms);
    f.dispatch(TouchEvent{2, {px(11), px(10)}, std::nullopt, TouchPhase::Ended});
    EXPECT_EQ(log, (std::vector<std::string>{"drag offered", "long press", "tap 1"}))
        << "a long press nobody claims still ends in a tap";
}

}  // namespace
}  // namespace vorn::input_test
