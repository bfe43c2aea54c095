// The easing curve.

#include "theme/easing.h"

#include <cmath>

#include <gtest/gtest.h>

namespace theme {
namespace {

constexpr Easing enter{0.16f, 1.0f, 0.3f, 1.0f};

TEST(Easing, EndsAreExactAndInputsOutsideAreClamped)
{
    Easing const curves[] = {enter, {0.2f, 0.0f, 0.0f, 1.0f}, {0.4f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    for (auto const& curve : curves) {
        EXPECT_EQ(curve.ease(1.0f), 1.0f) << curve.x1;
        EXPECT_EQ(curve.ease(7.5f), 1.0f) << curve.x1;
        EXPECT_EQ(curve.ease(-3.0f), curve.ease(0.0f)) << curve.x1;
        // The solve ends at the midpoint of its last interval, 2^-25, so 0 gives about 3·y1·2^-25.
        EXPECT_NEAR(curve.ease(0.0f), 3.0f * curve.y1 * std::ldexp(1.0f, -25), 1e-14f) << curve.x1;
        EXPECT_GT(curve.ease(0.0f), 0.0f) << curve.x1;
    }
    // Just below the end the solve still runs: the scan's resolving curve is not yet at 1 there.
    EXPECT_LT((Easing{0.4f, 0.0f, 1.0f, 1.0f}.ease(0.9999999f)), 1.0f);
}

TEST(Easing, TheEnterCurveOfAHundredAndTwentyMilliseconds)
{
    struct Case {
        float ms;
        float eased;
    } const cases[] = {
        {30.0f, 0.8256f},
        {60.0f, 0.9718f},
    };
    for (auto const& c : cases) {
        float const p = (c.ms / 1000.0f) / 0.12f;
        EXPECT_NEAR(enter.ease(p), c.eased, 0.00005f) << c.ms << " ms";
    }
}

TEST(Easing, TheLinearCurveGivesItsInputBackAndEveryCurveRisesMonotonically)
{
    Easing const linear{1.0f / 3.0f, 1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f};
    float previous = -1.0f;
    for (int i = 0; i <= 100; ++i) {
        float const p = static_cast<float>(i) / 100.0f;
        EXPECT_NEAR(linear.ease(p), p, 1e-6f) << p;
        float const eased = enter.ease(p);
        EXPECT_GE(eased, previous) << p;
        previous = eased;
    }
}

}  // namespace
}  // namespace theme
