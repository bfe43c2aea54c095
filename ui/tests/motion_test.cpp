// Eased motion of arriving and moved elements.

#include "ui/motion/motion.h"

#include <cmath>

#include <gtest/gtest.h>

#include "ui/motion/moved.h"
#include "ui/tests/kit_fixture.h"

namespace ui::motion {
namespace {

using testing::KitFixture;
using testing::milliseconds;

constexpr Timing arrive{{0.16f, 1.0f, 0.3f, 1.0f}, milliseconds(120)};

vorn::Hsla hue(float h) { return vorn::Hsla{h, 1.0f, 0.5f, 1.0f}; }

// A box of one hue, absolutely placed.
vorn::Div box(float h, float x, float y, float w, float height)
{
    return vorn::div().absolute().left(vorn::px(x)).top(vorn::px(y)).w(vorn::px(w)).h(vorn::px(height)).bg(hue(h));
}

// The quad of a hue in the frame on screen.
std::optional<vorn::Quad> quad_of(KitFixture& f, float h)
{
    for (vorn::Quad const& quad : f.scene().quads()) {
        if (quad.background.solid.h == h) {
            return quad;
        }
    }
    return std::nullopt;
}

struct Device {
    float x, y, w, h;
};
void expect_bounds(vorn::Quad const& quad, Device d, float tolerance = 1e-3f)
{
    EXPECT_NEAR(quad.bounds.origin.x.value, d.x, tolerance);
    EXPECT_NEAR(quad.bounds.origin.y.value, d.y, tolerance);
    EXPECT_NEAR(quad.bounds.size.width.value, d.w, tolerance);
    EXPECT_NEAR(quad.bounds.size.height.value, d.h, tolerance);
}

TEST(Origin, EachValueNamesAPointOfTheBoxAndTheRestReadAsTheCentre)
{
    struct Case {
        std::uint8_t value;
        float fx, fy;
    } const cases[] = {
        {0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 0.5f, 0}, {5, 0.5f, 1}, {6, 0, 0.5f}, {7, 1, 0.5f},
        {255, 0.5f, 0.5f}, {8, 0.5f, 0.5f}, {254, 0.5f, 0.5f},
    };
    for (Case const& c : cases) {
        vorn::Point<float> const at = origin_fractions(static_cast<Origin>(c.value));
        EXPECT_EQ(at.x, c.fx) << int(c.value);
        EXPECT_EQ(at.y, c.fy) << int(c.value);
    }
}

// A card arriving from nearly invisible at 95 % size, about its centre, in a 400 x 300 window at
// scale factor 2; `shown` switches it off for a frame.
struct Arrival : KitFixture {
    explicit Arrival(Motion motion, bool skip = false, std::shared_ptr<bool> shown = std::make_shared<bool>(true))
        : KitFixture(
              [motion, skip, shown](vorn::Window&, vorn::App&) {
                  vorn::Div root = vorn::div().size_full();
                  if (*shown) {
                      root = std::move(root).child(animate("card", box(0.3f, 100, 50, 200, 100), motion, arrive, skip));
                  }
                  return vorn::into_any_element(std::move(root));
              },
              2.0f),
          shown(std::move(shown))
    {
    }
    vorn::Quad card() { return *quad_of(*this, 0.3f); }
    std::shared_ptr<bool> shown;
};

TEST(Animate, ACardArrivesFromItsFirstFrameToItsRestingPoseIn120Milliseconds)
{
    Arrival f({{0.0f, 0.95f, 0.0f, Origin::Center}, resting});
    // The curve at progress 0 is 3·y1·2^-25: below a millionth, not zero.
    EXPECT_GT(f.card().background.solid.a, 0.0f);
    EXPECT_LT(f.card().background.solid.a, 1e-6f);
    // 95 % of 400 x 200 device pixels about the centre (400, 200).
    expect_bounds(f.card(), {210, 105, 380, 190});
    EXPECT_TRUE(f.wants_frame());

    f.next_frame(milliseconds(60));
    float const mid = f.card().background.solid.a;
    EXPECT_NEAR(mid, 0.9718f, 1e-4f);
    f.next_frame(milliseconds(60));
    EXPECT_EQ(f.card().background.solid.a, 1.0f);
    expect_bounds(f.card(), {200, 100, 400, 200}, 0.0f);
    // The framework's animation stops asking once its progress has passed 1.
    f.next_frame(milliseconds(16));
    EXPECT_EQ(f.card().background.solid.a, 1.0f);
    EXPECT_FALSE(f.wants_frame());
}

TEST(Animate, SkippedItIsAtItsEndPoseWithThatPosesOriginAndAsksForNothing)
{
    Motion const leave{resting, {0.5f, 0.5f, 0.0f, Origin::BottomRight}};
    Arrival f(leave, true);
    EXPECT_EQ(f.card().background.solid.a, 0.5f);
    // Half of 400 x 200 about the bottom right corner (600, 300).
    expect_bounds(f.card(), {400, 200, 200, 100});
    EXPECT_FALSE(f.wants_frame());
}

TEST(Animate, ARunningMotionScalesAboutTheOriginOfItsStartPose)
{
    Arrival f({{1.0f, 0.5f, 0.0f, Origin::TopLeft}, {1.0f, 1.0f, 0.0f, Origin::BottomRight}});
    for (int frame = 0; frame < 3; ++frame) {
        vorn::Quad const card = f.card();
        EXPECT_EQ(card.bounds.origin.x.value, 200.0f) << "frame " << frame;
        EXPECT_EQ(card.bounds.origin.y.value, 100.0f) << "frame " << frame;
        f.next_frame(milliseconds(30));
    }
}

TEST(Animate, TheSameIdDrawnOnContinuesItsRunAndOneFrameWithoutItStartsOver)
{
    Arrival f({{0.0f, 1.0f, 0.0f, Origin::Center}, resting});
    f.next_frame(milliseconds(30));
    f.draw();
    EXPECT_NEAR(f.card().background.solid.a, 0.8256f, 1e-4f) << "drawing again does not restart it";
    *f.shown = false;
    f.draw();
    *f.shown = true;
    f.next_frame(milliseconds(30));
    f.draw();
    EXPECT_LT(f.card().background.solid.a, 1e-6f);
}

TEST(Animate, WithReducedMotionTheFrameworkDrawsItsEndAtOnce)
{
    Arrival f({{0.0f, 0.95f, 0.0f, Origin::Center}, resting}, false, std::make_shared<bool>(false));
    f.set_reduced_motion(true);
    *f.shown = true;
    f.draw();
    EXPECT_EQ(f.card().background.solid.a, 1.0f);
    EXPECT_FALSE(f.wants_frame());
}

// Elements drawn at fixed poses: an outer box of 200 x 200 with an inner one of 100 x 100 at its
// top left, each through its own `Moved`.
struct Nested : KitFixture {
    Nested(Pose outer, Pose inner, std::shared_ptr<int> pressed)
        : KitFixture([outer, inner, pressed](vorn::Window&, vorn::App&) {
              vorn::Div inner_box = box(0.6f, 0, 0, 100, 100).id("inner").on_mouse_down(
                  vorn::MouseButton::left(), [pressed](vorn::MouseDownEvent const&, vorn::Window&, vorn::App&) { ++*pressed; });
              vorn::Div outer_box = box(0.3f, 0, 0, 200, 200).child(Moved(vorn::into_any_element(std::move(inner_box)), inner));
              return vorn::into_any_element(vorn::div().size_full().child(Moved(vorn::into_any_element(std::move(outer_box)), outer)));
          })
    {
    }
    void press(float x, float y)
    {
        vorn::Point<vorn::Pixels> const at{vorn::px(x), vorn::px(y)};
        platform->simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
        platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), at, {}, 1, false});
        platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), at, {}, 1});
    }
};

TEST(Moved, NestedScalesAndOpacitiesMultiplyEachAboutItsOwnAnchor)
{
    auto pressed = std::make_shared<int>(0);
    Nested f({0.5f, 0.5f, 0.0f, Origin::Center}, {0.5f, 0.5f, 0.0f, Origin::TopLeft}, pressed);
    vorn::Quad const outer = *quad_of(f, 0.3f);
    vorn::Quad const inner = *quad_of(f, 0.6f);
    expect_bounds(outer, {50, 50, 100, 100});
    // About the outer's centre, then about its own top left: a quarter of its size.
    expect_bounds(inner, {50, 50, 25, 25});
    EXPECT_EQ(outer.background.solid.a, 0.5f);
    EXPECT_EQ(inner.background.solid.a, 0.25f);
    // Scale leaves hit areas where layout put them.
    f.press(90, 90);
    EXPECT_EQ(*pressed, 1);
}

TEST(Moved, AnOffsetMovesTheChildAndItsHitAreasAndAScaleOfOneTouchesNothing)
{
    auto pressed = std::make_shared<int>(0);
    Nested f(resting, {1.0f, 1.0f, 2.0f, Origin::Center}, pressed);
    expect_bounds(*quad_of(f, 0.6f), {0, 2, 100, 100}, 0.0f);
    expect_bounds(*quad_of(f, 0.3f), {0, 0, 200, 200}, 0.0f);
    f.press(50, 1);
    EXPECT_EQ(*pressed, 0) << "above the moved box";
    f.press(50, 101);
    EXPECT_EQ(*pressed, 1);
}

}  // namespace
}  // namespace ui::motion
