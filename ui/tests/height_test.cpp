// The eased height container.

#include "ui/motion/height.h"

#include <gtest/gtest.h>

#include "ui/tests/kit_fixture.h"

namespace ui::motion::height {
namespace {

using testing::KitFixture;
using testing::milliseconds;

// The tests count on these 180 milliseconds: a step of 90 is half the run, and 179 plus 1
// completes it.
constexpr Timing grow{{0.2f, 0.0f, 0.0f, 1.0f}, milliseconds(180)};

// A 100-pixel-wide card of eased height around content whose height the test sets.
struct Card : KitFixture {
    // The render function and the test share the height through one pointer. The base class is
    // initialised first, so the lambda copies the pointer before the member takes it over by move.
    explicit Card(bool bottom, std::shared_ptr<float> content = std::make_shared<float>(100.0f))
        : KitFixture([bottom, content](vorn::Window&, vorn::App&) {
              // The two hues serve as names: 0.6 marks the content and 0.3 the card around it.
              // quad() finds them by exact comparison, so use the same literals there.
              vorn::Div inside = vorn::div().w_full().h(vorn::px(*content)).bg(vorn::Hsla{0.6f, 1, 0.5f, 1});
              return vorn::into_any_element(vorn::div().size_full().flex().flex_col().items_start().child(
                  EasedHeight("card", grow, std::move(inside))
                      .container(vorn::div().w(vorn::px(100)).bg(vorn::Hsla{0.3f, 1, 0.5f, 1}))
                      .anchor_bottom(bottom)));
          }),
          content(std::move(content))
    {
    }
    // Returns the first quad with this background hue. If there is none the test is marked as
    // failed but goes on with an empty quad, so later checks may fail as well.
    vorn::Quad quad(float hue)
    {
        for (vorn::Quad const& q : scene().quads()) {
            if (q.background.solid.h == hue) {
                return q;
            }
        }
        ADD_FAILURE() << "no quad of hue " << hue;
        return {};
    }
    float height() { return quad(0.3f).bounds.size.height.value; }
    // Redraws without moving the clock. The new height is measured in this frame, while the card
    // still shows the old one.
    void set_content(float h)
    {
        *content = h;
        draw();
    }
    // Frames at `step` until none is asked for; the heights they showed.
    std::vector<float> run(milliseconds step)
    {
        std::vector<float> shown;
        // Ends only when the container stops asking for frames, so a run that never settled would
        // hang here.
        while (wants_frame()) {
            next_frame(step);
            shown.push_back(height());
        }
        return shown;
    }
    std::shared_ptr<float> content;
};

TEST(EasedHeight, TheFirstFrameTakesTheNaturalHeightAndTheSecondHoldsItWithoutARun)
{
    Card f(false);
    EXPECT_EQ(f.height(), 100.0f);
    EXPECT_TRUE(f.wants_frame()) << "the first measurement takes effect in the next frame";
    f.next_frame(milliseconds(16));
    EXPECT_EQ(f.height(), 100.0f);
    EXPECT_FALSE(f.wants_frame());
    f.draw();
    EXPECT_FALSE(f.wants_frame()) << "an unchanged measurement asks for nothing";
}

TEST(EasedHeight, GrowingContentGlidesOver180MillisecondsClippedAtTheFreeEdge)
{
    for (bool bottom : {false, true}) {
        Card f(bottom);
        // Lets the first measurement settle at 100, so that the change below starts a run from a
        // known height.
        f.next_frame(milliseconds(16));
        f.set_content(160);
        EXPECT_EQ(f.height(), 100.0f) << "the new height shows from the next frame";
        f.next_frame(milliseconds(90));
        // Half of the duration has passed, so the card has covered the eased half of the 60 pixels
        // between 100 and 160.
        float const mid = 100.0f + 60.0f * grow.easing.ease(0.5f);
        // Quads are snapped to whole device pixels.
        EXPECT_NEAR(f.height(), mid, 1.0f);
        vorn::Quad const content = f.quad(0.6f);
        EXPECT_EQ(content.bounds.size.height.value, 160.0f) << "the content keeps its natural height";
        // Anchored at the bottom, the content's lower edge stays on the card's, so its top lies
        // above the card. With a card of 150 it would start at -10. Otherwise it starts at 0 and
        // the lower part is cut off.
        EXPECT_NEAR(content.bounds.origin.y.value, bottom ? mid - 160.0f : 0.0f, 1.0f);
        EXPECT_NEAR(content.content_mask.bounds.size.height.value, std::ceil(mid), 1.0f) << "clipped to the card";
        std::vector<float> const rest = f.run(milliseconds(30));
        ASSERT_FALSE(rest.empty());
        EXPECT_EQ(rest.back(), 160.0f);
        // The remaining frames may neither fall back below the halfway height nor overshoot the
        // target. The one pixel allows for snapping.
        for (float h : rest) {
            EXPECT_GE(h, mid - 1.0f);
            EXPECT_LE(h, 160.0f);
        }
    }
}

TEST(EasedHeight, ANewHeightInMidRunStartsAgainFromTheHeightOnScreen)
{
    Card f(false);
    f.next_frame(milliseconds(16));
    f.set_content(160);
    f.next_frame(milliseconds(90));
    float const reached = f.height();
    f.set_content(200);
    EXPECT_EQ(f.height(), reached);
    // A step of no time starts the second run without advancing it, so any jump in height would
    // show here. The 179 and 1 that follow then add up to exactly one full duration.
    f.next_frame(milliseconds(0));
    EXPECT_NEAR(f.height(), reached, 1.0f) << "no jump";
    f.next_frame(milliseconds(179));
    EXPECT_TRUE(f.wants_frame()) << "the full duration again";
    f.next_frame(milliseconds(1));
    EXPECT_EQ(f.height(), 200.0f);
    EXPECT_FALSE(f.wants_frame());
}

TEST(EasedHeight, WithReducedMotionEachMeasuredHeightShowsInTheNextFrame)
{
    Card f(false);
    f.next_frame(milliseconds(16));
    f.set_reduced_motion(true);
    f.set_content(160);
    EXPECT_TRUE(f.wants_frame()) << "the measurement asks for the frame that shows it";
    // 16 milliseconds is far short of the 180 a run takes, so reaching 160 here proves that the
    // easing was skipped.
    f.next_frame(milliseconds(16));
    EXPECT_EQ(f.height(), 160.0f);
    EXPECT_FALSE(f.wants_frame());
}

}  // namespace
}  // namespace ui::motion::height
