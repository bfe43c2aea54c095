// The skeleton's pulse and the spinner's turn.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "ui/skeleton.h"
#include "ui/spinner.h"
#include "ui/tests/kit_fixture.h"

namespace ui {
namespace {

using testing::KitFixture;
using testing::milliseconds;

// One skeleton of 100 x 20, with the caller's rounding when given.
struct Placeholder : KitFixture {
    // The builder closure copies `rounding`, so a later redraw still has it after the constructor
    // has returned.
    explicit Placeholder(std::optional<float> rounding = std::nullopt)
        : KitFixture([rounding](vorn::Window&, vorn::App&) {
              skeleton::Skeleton block = skeleton::Skeleton("line").w(vorn::px(100)).h(vorn::px(20));
              // An absent value leaves the skeleton's own radius in place. A given 0 still counts
              // as given and makes the corners square.
              if (rounding) {
                  block = std::move(block).rounded(vorn::px(*rounding));
              }
              return vorn::into_any_element(vorn::div().size_full().child(std::move(block)));
          })
    {
    }
    // Returns a copy of the first quad in the current scene, so a result kept across a later draw
    // doesn't change. `at` throws if nothing was painted.
    vorn::Quad block() { return scene().quads().at(0); }
};

TEST(Skeleton, PulsesFromTheBaseColourToThePulseColourInOneSecondAndBack)
{
    theme::Palette const palette = theme::Palette::light();
    Placeholder f;
    // Times are absolute and must ascend, since the loop turns them into steps of 0, 1000, 500 and
    // 500 ms. The loop lasts 2000 ms, so 1500 ms is 0.75 of the way round, on the way back to the
    // base colour.
    struct Case {
        int at_ms;
        vorn::Hsla color;
    } const cases[] = {
        {0, palette.skeleton},
        {1000, palette.skeleton_highlight},
        {1500, skeleton::pulse_color(palette.skeleton, palette.skeleton_highlight, 0.75f)},
        {2000, palette.skeleton},
    };
    int now = 0;
    for (Case const& c : cases) {
        f.next_frame(milliseconds(c.at_ms - now));
        now = c.at_ms;
        vorn::Hsla const got = f.block().background.solid;
        EXPECT_NEAR(got.a, c.color.a, 1e-5f) << c.at_ms << " ms";
        EXPECT_NEAR(got.l, c.color.l, 1e-5f) << c.at_ms << " ms";
        EXPECT_TRUE(f.wants_frame());
    }
    // Halfway between the two alphas a quarter of the way through the loop.
    EXPECT_NEAR(skeleton::pulse_color(palette.skeleton, palette.skeleton_highlight, 0.25f).a,
                (palette.skeleton.a + palette.skeleton_highlight.a) / 2.0f, 1e-6f);
}

TEST(Skeleton, WithReducedMotionItStandsInThePulseColour)
{
    Placeholder f;
    f.set_reduced_motion(true);
    // A moving pulse would stand between the two colours at 500 ms, so an exact match with the
    // highlight shows that it is still.
    f.next_frame(milliseconds(500));
    EXPECT_EQ(f.block().background.solid, theme::Palette::light().skeleton_highlight);
    EXPECT_FALSE(f.wants_frame());
}

TEST(Skeleton, RoundedHalfARemUnlessTheCallerSaysOtherwise)
{
    Placeholder plain;
    // Half a rem is 8 pixels at 16 pixels to the rem.
    EXPECT_EQ(plain.block().corner_radii.top_left.value, 8.0f);
    Placeholder square(0.0f);
    EXPECT_EQ(square.block().corner_radii.top_left.value, 0.0f);
}

// Spinners in two places; the second appears when the test says.
struct Spinners : KitFixture {
    // The closure and the member share one flag, so a test can change what the next draw builds.
    // The base is initialised first, so the closure copies the pointer before the member's
    // initialiser moves it away.
    explicit Spinners(std::shared_ptr<bool> second = std::make_shared<bool>(false))
        : KitFixture([second](vorn::Window&, vorn::App&) {
              vorn::Hsla const ink{0.6f, 0.5f, 0.4f, 1.0f};
              vorn::Div row = vorn::div().flex().child(vorn::div().id("one").child(spinner::Spinner(ink, 1.0f)));
              if (*second) {
                  row = std::move(row).child(vorn::div().id("two").child(spinner::Spinner(ink, 1.0f)));
              }
              return vorn::into_any_element(std::move(row));
          }),
          second(std::move(second))
    {
    }
    // The cosine of each spinner's turn, left to right.
    std::vector<float> turns()
    {
        std::vector<std::pair<float, float>> found;
        for (vorn::MonochromeSprite const& sprite : scene().monochrome_sprites()) {
            // For a plain turn the first matrix entry is the cosine of the angle: 1 when unturned,
            // 0 after a quarter.
            found.emplace_back(sprite.bounds.origin.x.value, sprite.transformation.rotation_scale[0][0]);
        }
        // Pairs sort by x first, which gives left to right whatever order the scene holds the
        // sprites in.
        std::sort(found.begin(), found.end());
        std::vector<float> cosines;
        for (auto const& [x, cosine] : found) {
            cosines.push_back(cosine);
        }
        return cosines;
    }
    std::shared_ptr<bool> second;
};

TEST(Spinner, TurnsOnceEvery420MillisecondsEachInItsOwnPlace)
{
    Spinners f;
    EXPECT_EQ(f.turns(), std::vector<float>{1.0f});
    f.next_frame(milliseconds(100));
    *f.second = true;
    // Draws without moving the clock, so the second spinner starts at 100 ms. After 105 ms more
    // the first has turned for 205 ms and the second for 105, a quarter of 420.
    f.draw();
    f.next_frame(milliseconds(105));
    auto const turns = f.turns();
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_NEAR(turns[0], std::cos(205.0f / 420.0f * 2.0f * std::numbers::pi_v<float>), 1e-4f);
    EXPECT_NEAR(turns[1], 0.0f, 1e-4f) << "the second a quarter turn after it appeared";
}

TEST(Spinner, WithReducedMotionItStandsUnturned)
{
    Spinners f;
    f.set_reduced_motion(true);
    // A turning spinner would have a cosine of 0 here, so 1 can't come from a whole turn.
    f.next_frame(milliseconds(105));
    f.draw();
    EXPECT_EQ(f.turns(), std::vector<float>{1.0f});
    EXPECT_FALSE(f.wants_frame());
}

}  // namespace
}  // namespace ui
