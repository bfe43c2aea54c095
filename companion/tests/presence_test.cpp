// The figure element on the test platform, timed by the dispatcher's fake clock: its entrance,
// the frames its layer draws alone and what they present, reduced motion and arrivals from another
// window, a grab during the pop, how the spot is kept in the window, the glide and the flights,
// what it publishes, the caption's place and fade, and the images it leaves behind.

#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "testing/log/test_log.h"
#include "ui/vael_target.h"
#include "vorn/elements/canvas.h"
#include "vorn/scene/frame_damage.h"
#include "vorn/scene/image.h"
#include "companion/presence/caption.h"
#include "companion/tests/presence_fixture.h"

namespace workspace::vael::presence {
namespace {

using std::chrono::milliseconds;
using testing::Figure;
using vorn::px;

// At rest at scale 1 the figure's image is 75 px wide (−26.4 to +47.8 around the anchor).
constexpr float resting_width = 75;

TEST(Presence, ANewFigureWaitsTwoSecondsThenPopsWithSmoke)
{
    Figure f;
    f.draw();
    EXPECT_TRUE(f.sprites().empty());
    EXPECT_FALSE(f.wants_frame()) << "nothing moves while it waits";
    f.later(milliseconds(1999));
    EXPECT_FALSE(f.dirty());
    f.draw();
    EXPECT_TRUE(f.sprites().empty());

    // The wake task draws the window again when the two seconds are over.
    f.later(milliseconds(1));
    EXPECT_TRUE(f.dirty());
    f.draw();
    EXPECT_TRUE(f.wants_frame());
    // The figure grows in from 0.11 s.
    f.later(milliseconds(120));
    f.draw();
    std::vector<vorn::PolychromeSprite> popping = f.sprites();
    ASSERT_EQ(popping.size(), 2u) << "the figure and its smoke";
    EXPECT_GT(popping[0].bounds.size.width.value, 0);
    EXPECT_LT(popping[0].bounds.size.width.value, resting_width * 0.5f);
    f.later(milliseconds(230));
    f.draw();
    EXPECT_GT(f.sprites()[0].bounds.size.width.value, resting_width * 1.1f) << "overshooting";

    f.later(milliseconds(290));
    f.draw();
    ASSERT_EQ(f.sprites().size(), 1u) << "the smoke has gone at 0.64 s";
    EXPECT_EQ(f.sprites()[0].bounds.size.width.value, resting_width);
    f.frames(60);
    EXPECT_FALSE(f.wants_frame()) << "frames stop once nothing moves";
    EXPECT_EQ(*f.resting, (vorn::Point<vorn::Pixels>{px(300), px(200)}));
}

// While the figure only moves (a breath, a flight, a pop), its frames draw its layer alone: the
// view that holds it keeps its output while the figure goes on showing. The view draws again once
// what it shows of the step changes: here, where the figure comes to rest.
TEST(Presence, AFigureThatBreathesFliesOrPopsDrawsOnlyItsLayer)
{
    struct Case {
        char const* name;
        std::function<void(Figure&)> start;
        int ticks;
        int view_draws;
        bool goes_on;
    };
    Case const cases[] = {
        {"a breath",
         [](Figure& f) {
             *f.arrived = true;
             f.look = ::presence::rig::Look::Breathing;
             f.draw();
             f.frames(90);
         },
         30, 0, true},
        {"a flight",
         [](Figure& f) {
             *f.arrived = true;
             f.draw();
             f.frames(60);
             ASSERT_FALSE(f.wants_frame());
             f.aim.spot = {px(500), px(300)};
             f.draw();
         },
         180, 1, false},
        {"a pop",
         [](Figure& f) {
             f.draw();
             // The wake refreshes the window: that frame draws whole, and so does the next,
             // since a refreshed frame leaves no output of the view to reuse.
             f.later(milliseconds(2000));
             f.tick();
             f.tick();
         },
         120, 1, false},
    };
    for (Case const& c : cases) {
        Figure f;
        c.start(f);
        ASSERT_TRUE(f.wants_frame()) << c.name;
        int const renders = f.renders;
        // A frame asked for with nothing notified draws the whole window, so the frames stop with
        // the figure's.
        for (int i = 0; i < c.ticks && f.wants_frame(); ++i) {
            f.tick();
            ASSERT_FALSE(f.sprites().empty()) << c.name << ", frame " << i;
            ASSERT_LE(f.renders - renders, c.view_draws) << c.name << ", frame " << i;
        }
        EXPECT_EQ(f.renders - renders, c.view_draws) << c.name;
        EXPECT_EQ(f.wants_frame(), c.goes_on) << c.name;
        if (!c.goes_on) {
            ASSERT_EQ(f.sprites().size(), 1u) << c.name;
            EXPECT_EQ(f.sprites()[0].bounds.size.width.value, resting_width) << c.name;
            EXPECT_EQ(*f.resting, f.aim.spot) << c.name;
        }
    }
}

// A frame the layer draws alone presents what the window presents when it draws that frame whole:
// the same scene (no damage between the two), and the pointer's hit area, node and target where
// the figure stands.
TEST(Presence, AFlightFrameDrawnInTheLayerPresentsWhatTheFrameDrawnWholeDoes)
{
    Figure f;
    *f.arrived = true;
    ASSERT_TRUE(f.platform->simulate_a11y_activation());
    f.draw();
    f.frames(60);
    f.aim.spot = {px(500), px(320)};
    f.draw();

    struct Shown {
        std::optional<vorn::Bounds<vorn::Pixels>> hitbox;
        std::optional<vorn::A11yRect> node;
        std::vector<vorn::Bounds<vorn::Pixels>> targets;
        bool operator==(Shown const&) const = default;
    };
    auto shown = [&] {
        Shown now{f.pointer_hitbox(), std::nullopt, {}};
        if (auto node = f.platform->a11y_node_with_role(vorn::A11yRole::Image)) {
            now.node = node->bounds;
        }
        for (ui::vael_target::Drawn const& drawn : f.targets()) {
            now.targets.push_back(drawn.bounds);
        }
        return now;
    };
    vorn::FrameDamage damage;
    vorn::Bounds<vorn::ScaledPixels> const everything{{}, {vorn::ScaledPixels(800), vorn::ScaledPixels(600)}};
    auto record = [&] {
        return f.cx.update_window(f.handle,
                                  [&](vorn::Window& window, vorn::App&) { return damage.record(window.rendered_scene(), everything); });
    };
    float last_x = 0;
    for (int i = 0; i < 20; ++i) {
        int const renders = f.renders;
        f.tick();
        ASSERT_EQ(f.renders, renders) << "frame " << i << " draws the layer alone";
        (void)record();
        Shown const layered = shown();
        ASSERT_TRUE(layered.hitbox && layered.node) << "frame " << i;
        ASSERT_EQ(layered.targets.size(), 1u) << "frame " << i;
        EXPECT_EQ(*layered.hitbox, layered.targets[0]) << "frame " << i;
        EXPECT_GT(layered.hitbox->origin.x.value, last_x) << "the pointer flies with the figure, frame " << i;
        last_x = layered.hitbox->origin.x.value;

        // The same instant drawn whole.
        f.draw();
        EXPECT_EQ(record(), std::nullopt) << "frame " << i;
        EXPECT_EQ(shown(), layered) << "frame " << i;
    }
}

TEST(Presence, ReducedMotionAndAFigureFromAnotherWindowShowAtOnce)
{
    Figure reduced(1.0f, true);
    reduced.draw();
    ASSERT_EQ(reduced.sprites().size(), 1u);
    EXPECT_EQ(reduced.sprites()[0].bounds.size.width.value, resting_width);
    EXPECT_FALSE(reduced.wants_frame());

    Figure arrived;
    *arrived.arrived = true;
    arrived.draw();
    ASSERT_EQ(arrived.sprites().size(), 1u) << "no smoke";
    EXPECT_EQ(arrived.sprites()[0].bounds.size.width.value, resting_width);
    EXPECT_FALSE(*arrived.arrived) << "the flag is read once";
}

TEST(Presence, AGrabEndsThePopAndHidingAndShowingPopsAgainAtOnce)
{
    Figure f;
    f.draw();
    f.later(milliseconds(2000));
    f.draw();
    f.later(milliseconds(200));
    f.draw();
    ASSERT_EQ(f.sprites().size(), 2u);
    f.held = true;
    f.draw();
    ASSERT_EQ(f.sprites().size(), 1u);
    EXPECT_EQ(f.sprites()[0].bounds.size.width.value, resting_width);
    EXPECT_EQ(*f.resting, std::nullopt) << "a held figure publishes no resting point";

    f.held = false;
    f.visible = false;
    f.draw();
    EXPECT_TRUE(f.sprites().empty());
    f.visible = true;
    f.draw();
    EXPECT_EQ(f.sprites().size(), 1u) << "popping again without the wait: the smoke first";
    f.later(milliseconds(200));
    f.draw();
    EXPECT_EQ(f.sprites().size(), 2u);
}

TEST(Presence, TheSpotIsKeptInsideTheWindow)
{
    struct Case {
        float x, y;
        float want_x, want_y;
    };
    for (Case c : {Case{5000, -40, 768, 8}, Case{-3, 900, 8, 568}, Case{400, 300, 400, 300}}) {
        Figure f;
        *f.arrived = true;
        f.aim.spot = {px(c.x), px(c.y)};
        f.draw();
        EXPECT_EQ(*f.resting, (vorn::Point<vorn::Pixels>{px(c.want_x), px(c.want_y)})) << c.x << ", " << c.y;
    }
}

// Steps of the movement at 60 frames a second, run in the view's rendering.
struct Steps : Figure {
    Step step;
    std::vector<Moved> seen;

    Steps()
    {
        step.visible = true;
        step.light = true;
        step.arrived_moved = true;
        step.spot = {px(100), px(100)};
        step.scale_factor = 1;
        step.device_width = 800;
        step.device_height = 600;
        probe = [this](vorn::Window& window, vorn::App& app) {
            step.now = step.tick = app.background_executor().now();
            window.element_id_stack.push("vael-presence");
            vorn::GlobalElementId const id =
                vorn::GlobalElementId::with_hash(window.element_id_stack.ids(), window.element_id_stack.top_hash());
            seen.push_back(Presence::moved(id, step, window, app));
            window.element_id_stack.pop();
        };
        draw();
    }
    Moved const& last() const { return seen.back(); }
};

// The view reads the targets the window drew before it. A target that changes while only the
// layer draws (here: one that shows up without the view) asks for a drawing of the view, which
// reads them again; the pointer's own target, flying with the figure, asks for none.
TEST(Presence, ATargetChangedWhileTheLayerDrawsAloneDrawsTheViewAgain)
{
    Figure f;
    *f.arrived = true;
    f.look = ::presence::rig::Look::Breathing;
    f.draw();
    f.frames(90);
    int const renders = f.renders;
    f.tick();
    f.tick();
    ASSERT_EQ(f.renders, renders);

    f.cx.update_window(f.handle, [](vorn::Window& window, vorn::App& app) {
        app.default_global<ui::vael_target::VaelTargets>().record(
            window, {std::nullopt, std::nullopt, "vael.dock", {{px(0), px(500)}, {px(300), px(40)}}, std::nullopt, false});
    });
    f.tick();
    f.tick();
    EXPECT_GT(f.renders, renders) << "the view draws to read the new target";
}

TEST(Presence, TheSpringAimApproachesAJumpWithoutOvershoot)
{
    Steps s;
    s.step.spring = true;
    s.step.spot = {px(200), px(100)};
    double within = -1;
    double settled = -1;
    for (int frame = 1; frame <= 60; ++frame) {
        s.frames(1);
        float const x = s.last().anchor.x.value;
        EXPECT_LE(x, 200.0f) << "no overshoot at frame " << frame;
        if (within < 0 && std::abs(200 - x) <= 0.5f) {
            within = frame / 60.0;
        }
        if (settled < 0 && !s.last().moving) {
            settled = frame / 60.0;
        }
    }
    EXPECT_NEAR(within, 0.48, 0.03);
    EXPECT_NEAR(settled, 0.65, 0.05);
}

TEST(Presence, WithoutTheSpringASpotMustShiftThreePixelsToSendTheRigAgain)
{
    Steps s;
    s.frames(30);
    ASSERT_FALSE(s.last().moving);
    s.step.spot = {px(102), px(100)};
    s.frames(1);
    EXPECT_FALSE(s.last().moving);
    EXPECT_EQ(s.last().anchor.x.value, 100.0f);
    s.step.spot = {px(103), px(100)};
    s.frames(1);
    EXPECT_TRUE(s.last().moving) << "flying to it";
    s.frames(60);
    EXPECT_FALSE(s.last().moving);
    EXPECT_EQ(s.last().anchor.x.value, 103.0f);
}

TEST(Presence, TheTargetIsReachedAndTheCaptionShownFromTheFrameTheFlightLands)
{
    Figure f;
    *f.arrived = true;
    f.caption = vorn::Size<vorn::Pixels>{px(120), px(40)};
    f.draw();
    vorn::Bounds<vorn::Pixels> const target{{px(560), px(380)}, {px(80), px(20)}};
    f.aim = {target, {px(600), px(400)}, false};
    auto caption_shown = [&] {
        for (vorn::Quad const& quad : f.quads()) {
            if (quad.bounds.size.width.value == 120) {
                return true;
            }
        }
        return false;
    };
    int frame = 0;
    bool landed = false;
    while (frame < 120 && !landed) {
        f.frames(1);
        ++frame;
        landed = f.aimed->has_value();
        if (!landed) {
            EXPECT_FALSE(caption_shown()) << "frame " << frame;
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_EQ(**f.aimed, target);
    EXPECT_TRUE(caption_shown());
    EXPECT_GT(frame, 10) << "a flight of 380 px takes a while";
    EXPECT_TRUE(f.wants_frame()) << "the figure still settles past its destination and back";
    EXPECT_EQ(*f.resting, (vorn::Point<vorn::Pixels>{px(600), px(400)}));
}

TEST(Presence, TheCaptionFadesInOverAHundredAndTwentyMilliseconds)
{
    Figure f;
    *f.arrived = true;
    f.draw();
    f.caption = vorn::Size<vorn::Pixels>{px(120), px(40)};
    auto alpha = [&]() -> float {
        for (vorn::Quad const& quad : f.quads()) {
            if (quad.bounds.size.width.value == 120) {
                return quad.background.solid.a;
            }
        }
        return 0;
    };
    f.draw();
    EXPECT_LT(alpha(), 0.05f);
    f.later(milliseconds(60));
    f.draw();
    EXPECT_GT(alpha(), 0.5f);
    EXPECT_LT(alpha(), 0.95f);
    f.later(milliseconds(60));
    f.draw();
    EXPECT_EQ(alpha(), 1.0f);
    f.later(milliseconds(500));
    f.draw();
    EXPECT_EQ(alpha(), 1.0f) << "one that stays keeps full opacity";

    f.caption.reset();
    f.draw();
    f.caption = vorn::Size<vorn::Pixels>{px(120), px(40)};
    f.draw();
    EXPECT_LT(alpha(), 0.05f) << "hidden for a frame, it fades in again";
}

TEST(Presence, TheCaptionTakesTheCheapestCornerBesideTheFigure)
{
    vorn::Size<vorn::Pixels> const viewport{px(800), px(600)};
    vorn::Size<vorn::Pixels> const size{px(200), px(60)};
    auto box = [](float x, float y, float w, float h) { return vorn::Bounds<vorn::Pixels>{{px(x), px(y)}, {px(w), px(h)}}; };
    struct Case {
        char const* name;
        float ax, ay;
        vorn::Bounds<vorn::Pixels> subject;
        std::optional<vorn::Bounds<vorn::Pixels>> dock;
        float x, y;
        std::optional<float> right_edge = std::nullopt;
    };
    Case const cases[] = {
        // Room below right: there, clear of the figure's own box.
        {"below right", 300, 200, box(295, 189, 29, 36), std::nullopt, 332, 210},
        // Against the right edge the caption turns to the left.
        {"below left", 760, 200, box(755, 189, 29, 36), std::nullopt, 544, 210},
        // At the bottom it goes above, clear of the figure.
        {"above right", 300, 580, box(295, 569, 29, 36), std::nullopt, 316, 501},
        // A small target is kept clear: the caption goes below it.
        {"below a small target", 300, 200, box(280, 190, 160, 60), std::nullopt, 316, 258},
        // A large target offers only the near places.
        {"a large target", 300, 200, box(0, 0, 800, 400), std::nullopt, 316, 210},
        // The dock costs its shared area.
        {"off the dock", 300, 200, box(295, 189, 29, 36), box(300, 200, 300, 100), 84, 210},
        // With a side panel beside the page from x = 400, the caption that went below right over
        // the panel's text turns to the left, over the page.
        {"clear of the side panel", 300, 200, box(295, 189, 29, 36), std::nullopt, 84, 210, 400.0f},
        // Right at the page's edge it still goes left, below the figure.
        {"the figure at the page's edge", 390, 300, box(385, 289, 29, 36), std::nullopt, 174, 310, 400.0f},
        // An edge beyond the window changes nothing.
        {"an edge past the window", 300, 200, box(295, 189, 29, 36), std::nullopt, 332, 210, 2000.0f},
    };
    for (Case const& c : cases) {
        vorn::Point<vorn::Pixels> const at =
            caption_position({px(c.ax), px(c.ay)}, size, c.subject, viewport, CaptionClear{c.dock, c.right_edge});
        EXPECT_EQ(at, (vorn::Point<vorn::Pixels>{px(c.x), px(c.y)})) << c.name;
    }
}

TEST(Presence, ReplacedImagesLeaveTheAtlasOfEveryWindow)
{
    Figure f;
    *f.arrived = true;
    f.draw();
    std::size_t const tiles = f.tiles();
    EXPECT_EQ(tiles, 1u);
    f.look = ::presence::rig::Look::Thinking;
    f.frames(20);
    EXPECT_EQ(f.tiles(), tiles) << "each new picture replaced the last";

    // An image another window drew leaves that window's atlas too.
    auto other = std::make_shared<vorn::TestPlatformWindow>();
    vorn::AnyWindowHandle const second = f.cx.update([&](vorn::App& app) { return vorn::add_test_window(app, other); });
    std::vector<vorn::ImageFrame> frames;
    frames.push_back({4, 4, std::vector<std::uint8_t>(64, 255)});
    auto const image = std::make_shared<vorn::RenderImage const>(std::move(frames));
    struct Shows {
        std::shared_ptr<vorn::RenderImage const> image;
        vorn::AnyElement render(vorn::Window&, vorn::Context<Shows>&)
        {
            return vorn::into_any_element(vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                                                       [image = image](vorn::Bounds<vorn::Pixels>, int, vorn::Window& window, vorn::App&) {
                                                           (void)window.paint_image({{}, {px(4), px(4)}}, {{}, {px(4), px(4)}}, {},
                                                                                    image, 0, false);
                                                       }).size_full());
        }
    };
    auto shows = f.cx.new_entity<Shows>([&](vorn::Context<Shows>&) { return Shows{image}; });
    f.cx.update_window(second, [&](vorn::Window& window, vorn::App& app) {
        window.set_root(vorn::AnyView(shows));
        window.draw_and_present(app);
    });
    std::size_t const drawn = static_cast<vorn::Atlas&>(other->sprite_atlas()).tile_count();
    EXPECT_EQ(drawn, 1u);
    f.cx.update_window(f.handle, [&](vorn::Window& window, vorn::App& app) { forget_image(image, window, app); });
    EXPECT_EQ(static_cast<vorn::Atlas&>(other->sprite_atlas()).tile_count(), 0u);
    other.reset();
}

TEST(Presence, ABufferShortOfItsBoxIsLoggedAndNotShown)
{
    std::string_view const complaint = "Vael's pixels didn't fill the box they were drawn for";
    EXPECT_EQ(as_image(::presence::Pixels(63), {0, 0, 4, 4}, "workspace::vael::presence::kept", complaint), nullptr);
    EXPECT_EQ(test_log::lines_holding({complaint}).size(), 1u);
    auto const image = as_image(::presence::Pixels(64, 7), {3, 3, 4, 4}, "workspace::vael::presence::kept", complaint);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(0).width.value, 4);
    EXPECT_EQ(image->as_bytes(0)[5], 7);
}

}  // namespace
}  // namespace workspace::vael::presence
