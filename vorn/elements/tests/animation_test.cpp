// Animation progress and easing.

#include <gtest/gtest.h>

#include "vorn/elements/animation.h"

namespace vorn {
namespace {

using std::chrono::milliseconds;

// The expected values follow closed forms: ease_in_out fits 2t² up to the middle and 1 - 2(1 - t)²
// after it, and the quint fits 1 - (1 - t)⁵. At 0.25 that gives 0.125 and 1 - 0.2373 = 0.7627.
TEST(Easing, CurvesMeetAtTheirEnds)
{
    std::function<float(float)> const quint = easing::ease_out_quint();
    struct Case {
        float t;
        float linear;
        float in_out;
        float out_quint;
    } const cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},        {0.25f, 0.25f, 0.125f, 0.76269531f}, {0.3f, 0.3f, 0.18f, 0.83193f},
        {0.5f, 0.5f, 0.5f, 0.96875f},    {0.75f, 0.75f, 0.875f, 0.99902344f}, {1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (Case const& c : cases) {
        EXPECT_FLOAT_EQ(easing::linear(c.t), c.linear) << c.t;
        EXPECT_FLOAT_EQ(easing::ease_in_out(c.t), c.in_out) << c.t;
        EXPECT_NEAR(quint(c.t), c.out_quint, 1e-5f) << c.t;
    }
}

TEST(AnimationProgress, PlaysOnceOrRepeatsByTheClock)
{
    // The table below holds pointers to these two, so they must stay alive until the loop ends.
    Animation const once = Animation::make(milliseconds(200));
    Animation const repeating = Animation::make(milliseconds(200)).repeat();
    struct Case {
        Animation const* animation;
        Duration elapsed;
        float progress;
        bool finished;
    } const cases[] = {
        {&once, milliseconds(0), 0.0f, false},
        {&once, milliseconds(50), 0.25f, false},
        {&once, milliseconds(200), 1.0f, false},  // at its end, not past it
        {&once, milliseconds(201), 1.0f, true},
        {&once, milliseconds(5000), 1.0f, true},
        {&once, milliseconds(-30), 0.0f, false},  // a clock that went back counts as no time
        {&repeating, milliseconds(500), 0.5f, false},
        {&repeating, milliseconds(260), 0.3f, false},
    };
    for (Case const& c : cases) {
        // A repeating animation keeps the fraction of the current turn: 500 ms of 200 ms is 2.5
        // turns, so 0.5, and 260 ms is 1.3 turns, so 0.3.
        AnimationProgress at = animation_progress(*c.animation, c.elapsed);
        EXPECT_NEAR(at.progress, c.progress, 1e-5f) << c.elapsed.count();
        EXPECT_EQ(at.finished, c.finished) << c.elapsed.count();
    }
}

TEST(AnimationProgress, AZeroLengthAnimationIsFinishedAtItsEndOnItsFirstFrame)
{
    // With no length there is no fraction to compute, and `repeat()` must not keep such an
    // animation running, so both count as finished.
    for (Animation const& animation : {Animation::make(Duration::zero()), Animation::make(Duration::zero()).repeat()}) {
        AnimationProgress at = animation_progress(animation, Duration::zero());
        EXPECT_EQ(at.progress, 1.0f);
        EXPECT_TRUE(at.finished);
    }
}

TEST(AnimationProgress, WithEasingReplacesOnlyTheEasing)
{
    // The easing is set last, so a lost duration or repeat flag would show here.
    Animation animation = Animation::make(milliseconds(300)).repeat().with_easing(easing::ease_in_out);
    EXPECT_EQ(animation.duration, milliseconds(300));
    EXPECT_TRUE(animation.repeats);
    // Linear easing would give 0.25 here.
    EXPECT_FLOAT_EQ((*animation.easing)(0.25f), 0.125f);
}

}  // namespace
}  // namespace vorn
