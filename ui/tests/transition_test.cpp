// Transition progress since drawn and since toggled.

#include "ui/motion/transition.h"

#include <cmath>

#include <gtest/gtest.h>

#include "ui/tests/kit_fixture.h"

namespace ui::motion::transition {
namespace {

using testing::KitFixture;
using testing::milliseconds;

// Reads transitions through a view that records their value on each render, while the tests step
// the time between frames. The flag is shared with the view, so flipping it shows only at the next
// draw. The last test works out the progress of a Change directly, without a window. The duration
// of 180 ms makes a step of 90 ms exactly half a run.
constexpr Timing toggle{{0.2f, 0.0f, 0.0f, 1.0f}, milliseconds(180)};

// A view that reads a transition each time it renders and records the value.
struct Reader : KitFixture {
    enum class Kind { Entered, Toggled };
    // The flag and the recorded values are shared pointers because the view's closure and the
    // fixture both hold them. The closure copies them while the base is built, before the members
    // take the parameters over by move.
    explicit Reader(Kind kind, std::shared_ptr<bool> on = std::make_shared<bool>(true),
                    std::shared_ptr<std::vector<float>> seen = std::make_shared<std::vector<float>>())
        : KitFixture([kind, on, seen](vorn::Window& window, vorn::App& app) {
              seen->push_back(kind == Kind::Entered ? entered("line", window, app)
                                                    : toggled("row", *on, toggle, window, app));
              return vorn::into_any_element(vorn::div());
          }),
          on(std::move(on)),
          seen(std::move(seen))
    {
    }
    // Valid right after construction, since the base fixture has drawn the view once by then.
    float last() const { return seen->back(); }
    std::shared_ptr<bool> on;
    std::shared_ptr<std::vector<float>> seen;
};

TEST(Entered, RisesAlongTheEntranceCurveAndAsksForFramesOnlyBefore120Milliseconds)
{
    struct Case {
        int at_ms;
        float value;
        bool wants_frame;
    } const cases[] = {{30, 0.8256f, true}, {60, 0.9718f, true}, {119, 1.0f, true}, {120, 1.0f, false}, {400, 1.0f, false}};
    Reader f(Reader::Kind::Entered);
    // At zero elapsed time the curve gives about 8.9e-8, not exactly 0.
    EXPECT_NEAR(f.last(), 3.0f * std::ldexp(1.0f, -25), 1e-12f);
    int now = 0;
    for (Case const& c : cases) {
        // next_frame takes a step and the table holds absolute times, so the steps are 30, 30, 59,
        // 1 and 280 ms.
        f.next_frame(milliseconds(c.at_ms - now));
        now = c.at_ms;
        if (c.at_ms >= 120) {
            // From 120 ms on the value must be exactly 1, not merely close to it.
            EXPECT_EQ(f.last(), 1.0f) << c.at_ms << " ms";
        } else {
            EXPECT_NEAR(f.last(), c.value, c.at_ms == 119 ? 1e-3f : 5e-5f) << c.at_ms << " ms";
        }
        EXPECT_EQ(f.wants_frame(), c.wants_frame) << c.at_ms << " ms";
    }
}

TEST(Toggled, FirstDrawnItStandsAtItsStateYetAsksForFramesForOneDuration)
{
    Reader f(Reader::Kind::Toggled);
    EXPECT_EQ(f.last(), 1.0f);
    EXPECT_TRUE(f.wants_frame());
    f.next_frame(milliseconds(179));
    EXPECT_EQ(f.last(), 1.0f);
    EXPECT_TRUE(f.wants_frame());
    // 179 + 1 ms completes the duration, and only then do the frame requests end.
    f.next_frame(milliseconds(1));
    EXPECT_FALSE(f.wants_frame());
}

TEST(Toggled, AFlipInMidRunContinuesFromTheValueReachedWithTheFullDuration)
{
    Reader f(Reader::Kind::Toggled, std::make_shared<bool>(false));
    EXPECT_EQ(f.last(), 0.0f);
    // 200 ms outlasts the 180 ms of frames that follow the first drawing, so the flip starts from
    // rest.
    f.next_frame(milliseconds(200));
    *f.on = true;
    f.draw();
    EXPECT_EQ(f.last(), toggle.easing.ease(0.0f)) << "a run from 0";
    f.next_frame(milliseconds(90));
    float const reached = f.last();
    EXPECT_NEAR(reached, toggle.easing.ease(0.5f), 1e-6f);
    *f.on = false;
    f.draw();
    // Back toward 0 from where it stood.
    EXPECT_NEAR(f.last(), reached, 1e-6f);
    // The way back starts a fresh 180 ms: halfway through it is still above 0, and the next 90 ms
    // end it at exactly 0.
    f.next_frame(milliseconds(90));
    EXPECT_GT(f.last(), 0.0f) << "the new run takes the full duration";
    f.next_frame(milliseconds(90));
    EXPECT_EQ(f.last(), 0.0f);
    EXPECT_FALSE(f.wants_frame());
}

TEST(Transitions, WithReducedMotionTheyAreAtTheirEndsAtOnceAndAskForNothing)
{
    for (bool on : {false, true}) {
        // Starting from the opposite state makes the later assignment a real flip in both rounds.
        Reader f(Reader::Kind::Toggled, std::make_shared<bool>(!on));
        f.set_reduced_motion(true);
        f.next_frame(milliseconds(500));
        *f.on = on;
        f.draw();
        EXPECT_EQ(f.last(), on ? 1.0f : 0.0f);
        EXPECT_FALSE(f.wants_frame());
    }
    Reader entering(Reader::Kind::Entered);
    entering.set_reduced_motion(true);
    entering.next_frame(milliseconds(200));
    entering.draw();
    EXPECT_EQ(entering.last(), 1.0f);
    EXPECT_FALSE(entering.wants_frame());
}

TEST(Change, ProgressAtInstantsBeforeDuringAndAfterItsRun)
{
    // Ten seconds leaves room for an instant 50 ms before the start.
    vorn::Instant const start{std::chrono::seconds(10)};
    struct Case {
        Change change;
        std::chrono::milliseconds at;
        float value;
    } const cases[] = {
        {{start, 0.25f, true}, milliseconds(-50), 0.25f},  // earlier than its start: no time passed
        {{start, 0.25f, true}, milliseconds(180), 1.0f},
        {{start, 0.75f, false}, milliseconds(500), 0.0f},
        {{start, 1.0f, false}, milliseconds(90), 1.0f - toggle.easing.ease(0.5f)},
    };
    // A change to false runs from its starting value down to 0, so from 1.0 at 90 of 180 ms it
    // stands at 1 - ease(0.5).
    for (Case const& c : cases) {
        EXPECT_EQ(c.change.progress(toggle, start + c.at), c.value) << c.at.count() << " ms";
    }
}

}  // namespace
}  // namespace ui::motion::transition
