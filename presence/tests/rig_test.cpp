// The rig's motion, step by step on its own clock: what a new rig shows, how time is cut into
// 240 Hz steps, the pops of each change of look, flights and their arcs, reduced motion, and the
// looks that keep animating.

#include <chrono>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "presence/rig.h"

namespace presence::rig {
namespace {

using namespace std::chrono_literals;
// One step in seconds, the unit in which clock() moves. The 4'166'667 ns that tick() passes is
// this length rounded up, so a call fills a whole step rather than stopping just short of one.
constexpr double step = 1.0 / 240.0;

// Advances one 240 Hz step.
void tick(Rig& rig) { rig.advance(std::chrono::nanoseconds(4'166'667)); }

// Plays time as 60 Hz frames, each four steps long, because a single advance() takes in at most a
// tenth of a second. The frame count is rounded to the nearest: 0.15 s gives 9 frames.
void run(Rig& rig, double seconds)
{
    for (int i = 0; i < std::lround(seconds * 60); ++i) {
        rig.advance(16'666'667ns);
    }
}

TEST(Rig, ANewRigRestsAsTheDarkIdleArrow)
{
    Rig rig;
    EXPECT_FALSE(rig.needs_frames());
    Frame const frame = rig.frame();
    EXPECT_EQ(frame.weights[0], 1);
    for (std::size_t i = 1; i < looks; ++i) {
        EXPECT_EQ(frame.weights[i], 0) << i;
    }
    for (Point const& offset : frame.offsets) {
        EXPECT_EQ(offset, Point{});
    }
    for (Droplet const& drop : frame.droplets) {
        EXPECT_EQ(drop.radius, 0);
    }
    EXPECT_EQ(frame.inflation, 0);
    EXPECT_DOUBLE_EQ(frame.size_factor, 1);
    EXPECT_EQ(frame.blink, 1);
    auto near = [](color::Rgb got, color::Rgb want) {
        EXPECT_NEAR(got.r, want.r, 1e-9);
        EXPECT_NEAR(got.g, want.g, 1e-9);
        EXPECT_NEAR(got.b, want.b, 1e-9);
    };
    near(frame.core, {255, 253, 247});
    near(frame.stops[0], {124, 196, 255});
    near(frame.stops[1], {238, 240, 255});
    near(frame.stops[2], {255, 181, 71});
}

TEST(Rig, TheLightPalettesHaveTheirOwnCore)
{
    Rig rig;
    // The palette table and the light flag are separate fields, so a change of theme has to set
    // both.
    rig.palettes = colors(true);
    rig.light = true;
    Frame const frame = rig.frame();
    EXPECT_NEAR(frame.core.r, 0xee, 1e-9);
    EXPECT_NEAR(frame.core.b, 0xf6, 1e-9);
    EXPECT_NEAR(frame.stops[0].r, 0x5f, 1e-9);
    EXPECT_NEAR(frame.stops[2].b, 0x33, 1e-9);
    // The check mark's and the red arrow's own stops.
    EXPECT_NEAR(std::pow(colors(true)[5][1][0], 1 / 2.2) * 255, 0x40, 1e-9);
    // The table is indexed by look, colour and channel and holds each channel raised to the power
    // 2.2, so the inverse power times 255 gives the byte back.
    EXPECT_NEAR(std::pow(colors(false)[6][3][2], 1 / 2.2) * 255, 0x5c, 1e-9);
}

TEST(Rig, TimeIsIntegratedInWholeStepsOfAtMostATenthOfASecond)
{
    Rig rig;
    // 4 ms is less than a step of about 4.167 ms, so nothing is integrated and the time waits in
    // the accumulator.
    rig.advance(4ms);
    EXPECT_EQ(rig.clock(), 0);
    EXPECT_DOUBLE_EQ(rig.accumulator(), 0.004);
    // Now 4.2 ms have gathered: one step is taken and the remaining 0.033 ms is carried over.
    rig.advance(200us);
    EXPECT_DOUBLE_EQ(rig.clock(), step);
    EXPECT_NEAR(rig.accumulator(), 0.0042 - step, 1e-12);

    Rig stalled;
    // A whole second is cut to 0.1 s, which is 24 steps; the other 0.9 s is dropped, not caught up
    // later. Negative time leaves the clock where it is.
    stalled.advance(1s);
    EXPECT_NEAR(stalled.clock(), 24 * step, 1e-12);
    stalled.advance(-5s);
    EXPECT_NEAR(stalled.clock(), 24 * step, 1e-12);
}

TEST(Rig, EachChangeOfLookPopsAndTheCheckHopsAndTheRedArrowShakes)
{
    struct Case {
        Look look;
        double scale;
        double jiggle_x;
        double jiggle_y;
    };
    for (Case c : {Case{Look::AtCaret, 0.9, 0, 0}, Case{Look::Guiding, 0.9, 0, 0}, Case{Look::Done, 3.1, 0, -200},
                   Case{Look::Declined, 0.9, 300, 0}}) {
        Rig rig;
        rig.set_state(c.look);
        // Read before any advance(), so these velocities are the kicks themselves, not yet changed
        // by the springs. y grows downward, so the check's −200 is a hop upward.
        EXPECT_NEAR(rig.scale().velocity, c.scale, 1e-12) << int(c.look);
        EXPECT_EQ(rig.jiggle_x().velocity, c.jiggle_x);
        EXPECT_EQ(rig.jiggle_y().velocity, c.jiggle_y);
        EXPECT_TRUE(rig.needs_frames());
    }

    Rig same;
    // Setting the look the rig already has is no change: no pop, and no frames asked for.
    same.set_state(Look::Idle);
    EXPECT_EQ(same.scale().velocity, 0);
    EXPECT_FALSE(same.needs_frames());
}

TEST(Rig, AtCaretLooksLikeIdleOnceTheSpringsSettle)
{
    Rig rig;
    Frame const idle = rig.frame();
    rig.set_state(Look::AtCaret);
    int frames = 0;
    // The bound of 600 frames, ten seconds, keeps a spring that never settles from hanging the
    // test.
    while (rig.needs_frames() && frames < 600) {
        rig.advance(16'666'667ns);
        ++frames;
    }
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 600);
    Frame const at_caret = rig.frame();
    EXPECT_NEAR(at_caret.weights[7], 1, 1e-3);
    // Colours must agree far more closely than the weights do: a blend of two looks with equal
    // palettes gives the same colour at any weights.
    EXPECT_NEAR(at_caret.core.g, idle.core.g, 1e-9);
    EXPECT_NEAR(at_caret.stops[2].b, idle.stops[2].b, 1e-9);
    EXPECT_NEAR(at_caret.distance(5, 5), idle.distance(5, 5), 1e-2);
}

TEST(Rig, UnderReducedMotionEverythingTakesItsEndAtOnce)
{
    Rig rig;
    rig.move_to(false, 400, 0);
    run(rig, 0.1);
    rig.set_reduced_motion(true);
    // Turning it on settles the flight where it was going.
    EXPECT_FALSE(rig.moving());
    EXPECT_EQ(rig.position(), (Point{400, 0}));

    rig.set_state(Look::Writing);
    EXPECT_EQ(rig.frame().weights[3], 1);
    EXPECT_FALSE(rig.needs_frames());
    // False asks for a flight, but under reduced motion the figure is at its target as soon as the
    // call returns.
    rig.move_to(false, 0, 300);
    EXPECT_EQ(rig.position(), (Point{0, 300}));
    EXPECT_FALSE(rig.moving());
    run(rig, 2);
    Frame const frame = rig.frame();
    for (Droplet const& drop : frame.droplets) {
        EXPECT_EQ(drop.radius, 0);
    }
    EXPECT_EQ(frame.blink, 1);
    EXPECT_EQ(frame.glow_level, 1);
    EXPECT_FALSE(rig.needs_frames());

    // Breathing is drawn 3.5 % smaller, its breath held at the bottom.
    rig.set_state(Look::Breathing);
    EXPECT_NEAR(rig.frame().size_factor, 0.965, 1e-12);
}

TEST(Rig, AMoveFromRestHopsInAnUpwardArcAndSquashesTwice)
{
    Rig rig;
    rig.move_to(false, 300, 0);
    EXPECT_TRUE(rig.moving());
    EXPECT_NEAR(rig.flight().control.x, 150, 1e-9);
    // The control point lies above the midpoint of the move, by 54 px for 300 px, which is 0.18 of
    // the distance.
    EXPECT_NEAR(rig.flight().control.y, -54, 1e-9);
    EXPECT_NEAR(rig.progress().stiffness, std::pow(15 - 300.0 / 90, 2), 1e-9);
    // 15 − 300/90 = 11.67, and its square is 136.1: the longer the move, the softer the spring.
    EXPECT_NEAR(rig.progress().stiffness, 136.1, 0.02);
    EXPECT_DOUBLE_EQ(rig.scale().velocity, -1);
    // The kick points against the move, so the body lags behind as it sets off.
    EXPECT_DOUBLE_EQ(rig.jiggle_x().velocity, -60);

    double highest = 0;
    // Starts at one because move_to() has already given the take-off squash, before the loop can
    // see it.
    int squashes = 1;
    while (!rig.landed()) {
        double const before = rig.scale().velocity;
        tick(rig);
        highest = std::min(highest, rig.position().y);
        // The landing squash: one step of the spring cannot lose a whole unit of speed.
        squashes += rig.scale().velocity - before < -0.9 ? 1 : 0;
    }
    EXPECT_EQ(squashes, 2);
    // Up is negative, so the highest point is the smallest y. A quadratic curve between two ends
    // at 0 rises to half its control's height, here 27 px.
    EXPECT_LT(highest, -20);
    // Landing doesn't end the motion: the rig counts as moving until its springs settle, and then
    // stands exactly on the target.
    EXPECT_TRUE(rig.moving());
    run(rig, 3);
    EXPECT_FALSE(rig.moving());
    EXPECT_EQ(rig.position(), (Point{300, 0}));
    EXPECT_EQ(rig.velocity(), (Point{}));

    Rig far;
    far.move_to(false, 0, 1000);
    // 15 − 1000/90 would be only 3.9, so the floor of 7.5 applies.
    EXPECT_DOUBLE_EQ(far.progress().stiffness, 7.5 * 7.5);
    // Going left bulges upward too.
    Rig left;
    left.move_to(false, -300, 0);
    EXPECT_NEAR(left.flight().control.y, -54, 1e-9);
}

TEST(Rig, MovesQuickerThanAStepReplaceTheirKickAndCrouchOnce)
{
    Rig rig;
    rig.move_to(false, 120, 0);
    rig.move_to(false, 0, 60);
    // The second kick alone: 60 px down with f = 0.5.
    EXPECT_NEAR(rig.jiggle_x().velocity, 0, 1e-9);
    // Half of 60 px, against the move. Had the first kick stayed, x would still carry its
    // velocity.
    EXPECT_NEAR(rig.jiggle_y().velocity, -30, 1e-9);
    EXPECT_DOUBLE_EQ(rig.scale().velocity, -1);

    // Once the first has stepped, the next move crouches and kicks afresh.
    Rig stepped;
    stepped.move_to(false, 1, 0);
    tick(stepped);
    double const scale = stepped.scale().velocity;
    stepped.move_to(false, 1, 1);
    EXPECT_LT(stepped.scale().velocity, scale);
}

TEST(Rig, AMoveWhileTravellingFastLeavesAlongTheVelocity)
{
    Rig rig;
    rig.move_to(false, 600, 0);
    run(rig, 0.15);
    Point const v = rig.velocity();
    double const speed = std::hypot(v.x, v.y);
    ASSERT_GT(speed, 40);
    double const jiggle = rig.jiggle_y().velocity;
    rig.move_to(false, rig.position().x, 400);
    Point const lead{rig.flight().control.x - rig.position().x, rig.flight().control.y - rig.position().y};
    // A zero cross product puts the control point on the line of the velocity, and the positive
    // dot product below puts it ahead, not behind.
    EXPECT_NEAR(lead.x * v.y - lead.y * v.x, 0, 1e-6);
    EXPECT_GT(lead.x * v.x + lead.y * v.y, 0);
    double const r = std::hypot(lead.x, lead.y);
    // A quadratic curve starts at 2r px per unit of progress, r being the distance to its control
    // point. Progress velocity times 2r is therefore the speed on screen, which must not jump when
    // the target changes.
    EXPECT_NEAR(rig.progress().velocity * 2 * r, speed, 1e-6);
    // Redirected in full flight, the figure gets no new kick.
    EXPECT_EQ(rig.jiggle_y().velocity, jiggle);
}

TEST(Rig, TheIBeamBlinksOnlyAfterHalfASecondStill)
{
    Rig rig;
    rig.set_state(Look::Writing);
    run(rig, 0.5);
    EXPECT_NEAR(rig.frame().blink, 1, 1e-9);
    // The deepest dip, 0.525 s after the first half second: to 0.15.
    double lowest = 1;
    // 300 steps are 1.25 s, enough to take in the whole first dip.
    for (int i = 0; i < 300; ++i) {
        tick(rig);
        lowest = std::min(lowest, rig.frame().blink);
    }
    EXPECT_NEAR(lowest, 0.15, 1e-3);

    // A move longer than half a pixel makes it solid again.
    rig.move_to(true, 5, 0);
    tick(rig);
    EXPECT_NEAR(rig.frame().blink, 1, 1e-9);
    // Only 0.3 px, under the half pixel that counts as a move. The 0.8 s that follow go past the
    // half second of stillness, so the blink is under way.
    rig.move_to(true, 5.3f, 0);
    run(rig, 0.8);
    EXPECT_LT(rig.frame().blink, 0.99);
}

TEST(Rig, ThinkingKeepsFramesComingUntilTheSpinIsBackOnAWholeTurn)
{
    Rig rig;
    rig.set_state(Look::Thinking);
    for (int i = 0; i < 5 * 60; ++i) {
        rig.advance(16'666'667ns);
        ASSERT_TRUE(rig.needs_frames());
    }
    EXPECT_NE(rig.frame().spinner_head, -std::numbers::pi / 2);
    rig.set_state(Look::Idle);
    int frames = 0;
    // The look is Idle again, yet frames go on until the spin has come round.
    while (rig.needs_frames()) {
        rig.advance(16'666'667ns);
        ++frames;
        ASSERT_LT(frames, 6000);
    }
    double const spin = rig.spin();
    // The distance from the spin to the nearest multiple of 2π, so any number of whole turns
    // passes.
    EXPECT_LE(std::abs(spin - 2 * std::numbers::pi * std::round(spin / (2 * std::numbers::pi))), 0.001);
}

TEST(Rig, AFastFigureStretchesAndTrailsDroplets)
{
    Rig rig;
    rig.move_to(false, 900, 0);
    double fastest = 0;
    Frame fast;
    for (int i = 0; i < 60; ++i) {
        tick(rig);
        double const speed = std::hypot(rig.velocity().x, rig.velocity().y);
        // Keeps the frame of the fastest step, since stretch and droplets depend on speed and fade
        // as the flight slows.
        if (speed > fastest) {
            fastest = speed;
            fast = rig.frame();
        }
    }
    ASSERT_GT(fastest, 850);
    EXPECT_GT(fast.droplets[0].radius, 0.2);
    EXPECT_GT(fast.droplets[0].radius, fast.droplets[2].radius);
    // Area-preserving: the size factor stays the breath.
    EXPECT_NEAR(fast.size_factor, 1, 1e-9);
    // forward and inverse undo each other.
    auto const& f = fast.forward;
    auto const& v = fast.inverse;
    // The first four numbers are the matrix row by row, the last two the shift. The point (3, 7)
    // goes through forward and must come back from inverse.
    double const x = f[0] * 3 + f[1] * 7 + f[4];
    double const y = f[2] * 3 + f[3] * 7 + f[5];
    EXPECT_NEAR(v[0] * x + v[1] * y + v[4], 3, 1e-9);
    EXPECT_NEAR(v[2] * x + v[3] * y + v[5], 7, 1e-9);
}

}  // namespace
}  // namespace presence::rig
