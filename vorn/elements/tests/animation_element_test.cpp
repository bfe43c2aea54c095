// The animation element by the clock and under reduced motion.

#include <gtest/gtest.h>

#include "vorn/elements/animation.h"
#include "vorn/elements/tests/div_fixture.h"

namespace vorn::testing {
namespace {

using std::chrono::milliseconds;

// A window showing one animated div, which records the eased progress each frame it is laid out.
struct AnimationFixture : DivFixture {
    // The base class already draws while it is being constructed, before the members below exist.
    // The callback therefore holds its own copies of both pointers, and the parameters are moved
    // into the members only afterwards.
    explicit AnimationFixture(std::function<Animation()> animation, std::shared_ptr<std::vector<float>> seen,
                              std::shared_ptr<ElementId> id)
        : DivFixture([animation = std::move(animation), seen, id](Window&, App&) {
              // The id is read and the animation made anew at each draw, so a test can swap the id
              // between frames and any progress kept must come from the element's state under that
              // id.
              return div().child(with_animation(div(), *id, animation(), [seen](Div d, float progress) {
                  seen->push_back(progress);
                  return std::move(d).w(px(10)).h(px(10));
              }));
          }),
          seen(std::move(seen)),
          id(std::move(id))
    {
    }
    // Whether the last frame asked for another.
    bool wants_frame()
    {
        return with_window([](Window& window, App&) { return window.has_next_frame_callbacks(); });
    }
    // Time passes and the platform asks for a frame, as its display link would.
    void next_frame(milliseconds later)
    {
        // The clock has to move before the frame is asked for, or the frame would be drawn at the
        // old time.
        cx.advance_clock(later);
        platform->simulate_request_frame();
    }
    std::shared_ptr<std::vector<float>> seen;
    std::shared_ptr<ElementId> id;
};

TEST(AnimationElement, PlaysByTheClockAndStopsAskingForFramesAtItsEnd)
{
    // Shared with the draw callback, which appends to it while the test reads the newest value.
    auto seen = std::make_shared<std::vector<float>>();
    AnimationFixture f([] { return Animation::make(milliseconds(200)).with_easing(easing::ease_in_out); }, seen,
                       std::make_shared<ElementId>("fade"));
    // Stops the test here if nothing was drawn, as front() on an empty vector is undefined.
    ASSERT_FALSE(seen->empty());
    EXPECT_EQ(seen->front(), 0.0f);
    EXPECT_TRUE(f.wants_frame());
    f.next_frame(milliseconds(50));
    // 50 of 200 ms is a quarter of the way, which the easing turns into 2 * 0.25 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(seen->back(), 0.125f);
    // A dropped frame does not slow it down: progress follows the clock.
    f.next_frame(milliseconds(100));
    // Now at 150 ms, or 0.75: the second half mirrors the first, giving 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(seen->back(), 0.875f);
    f.next_frame(milliseconds(100));
    // 250 ms is past the end, and progress is held at 1.
    EXPECT_EQ(seen->back(), 1.0f);
    EXPECT_FALSE(f.wants_frame());
    // Laid out again later, it stays at its end and asks for nothing.
    f.draw();
    EXPECT_EQ(seen->back(), 1.0f);
    EXPECT_FALSE(f.wants_frame());
}

TEST(AnimationElement, ARepeatingAnimationStartsOverAndANewIdStartsFresh)
{
    auto seen = std::make_shared<std::vector<float>>();
    auto id = std::make_shared<ElementId>("spin");
    AnimationFixture f([] { return Animation::make(milliseconds(200)).repeat(); }, seen, id);
    f.next_frame(milliseconds(500));
    // 500 ms is two and a half rounds of 200 ms, so the third stands half way. The tolerance
    // allows for rounding in the remainder.
    EXPECT_NEAR(seen->back(), 0.5f, 1e-5f);
    EXPECT_TRUE(f.wants_frame());
    *id = ElementId("spin again");
    // The clock has not moved since the last frame, so the drop from 0.5 to 0 comes from the new
    // id alone.
    f.draw();
    EXPECT_EQ(seen->back(), 0.0f);
}

TEST(AnimationElement, AZeroLengthAnimationIsAtItsEndOnItsFirstFrame)
{
    auto seen = std::make_shared<std::vector<float>>();
    AnimationFixture f([] { return Animation::make(Duration::zero()); }, seen, std::make_shared<ElementId>("now"));
    // The first recorded value is checked, since a later one could not show that the end was
    // reached at once.
    EXPECT_EQ(seen->front(), 1.0f);
    EXPECT_FALSE(f.wants_frame());
}

TEST(AnimationElement, WithReducedMotionAOneShotStandsAtItsEndAndARepeatingOneAtItsStart)
{
    struct Case {
        bool repeats;
        float drawn;
    } const cases[] = {{false, 1.0f}, {true, 0.0f}};
    for (Case const& c : cases) {
        auto seen = std::make_shared<std::vector<float>>();
        auto id = std::make_shared<ElementId>("before");
        AnimationFixture f(
            [repeats = c.repeats] {
                Animation animation = Animation::make(milliseconds(200)).with_easing(easing::ease_in_out);
                return repeats ? std::move(animation).repeat() : animation;
            },
            seen, id);
        // Set after the fixture's first draw, so "before" has already started with full motion.
        f.cx.update([](App& app) { app.reduced_motion = true; });
        // One that was already running, then a fresh one.
        for (char const* name : {"before", "fresh"}) {
            *id = ElementId(util::SharedString(std::string_view(name)));
            // By the clock, "before" would now be at 0.125, which is neither of the expected
            // values.
            f.next_frame(milliseconds(50));
            // Lays the div out with the id just set even if the requested frame drew nothing.
            f.draw();
            EXPECT_EQ(seen->back(), c.drawn) << name << (c.repeats ? " repeating" : " one-shot");
            EXPECT_FALSE(f.wants_frame()) << name << (c.repeats ? " repeating" : " one-shot");
        }
    }
}

TEST(AnimationElement, OneThatIgnoresReducedMotionPlaysByTheClockAnyway)
{
    auto seen = std::make_shared<std::vector<float>>();
    AnimationFixture f(
        [] {
            Animation animation = Animation::make(milliseconds(200));
            // The exemption belongs to the single animation, while the setting is the
            // application's.
            animation.ignores_reduced_motion = true;
            return animation;
        },
        seen, std::make_shared<ElementId>("shake"));
    f.cx.update([](App& app) { app.reduced_motion = true; });
    f.next_frame(milliseconds(100));
    // Half of 200 ms without easing. Obeying the setting would give 1 here and ask for no more
    // frames.
    EXPECT_FLOAT_EQ(seen->back(), 0.5f);
    EXPECT_TRUE(f.wants_frame());
}

}  // namespace
}  // namespace vorn::testing
