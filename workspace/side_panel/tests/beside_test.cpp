// The panel beside the page in a window of the test platform, on the fake clock: the width bounds
// of each band, the chosen width after the window changes, dragging the chat's edge with real
// pointer input, the keys of the focused edge, and the motion of showing, hiding and switching.

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "ui/init.h"
#include "vorn/a11y/a11y_tree.h"
#include "ui/tests/kit_fixture.h"
#include "workspace/side_panel/beside.h"

namespace workspace::side_panel {
namespace {

using beside::Beside;
using beside::ShownPanel;
using resize::Bounds;
using ui::testing::milliseconds;
using vorn::px;

// Checks the pure width calculation on both sides of the band limits. The rem is fixed at 16, so
// an open sidebar takes 288 px.
TEST(SidePanelWidth, BoundsOfEachBand)
{
    struct Case {
        float width;
        bool sidebar;
        Bounds expected;
    };
    // Some rows traced: 1280 with the sidebar leaves 1280 - 288 - 3 - 450 = 539, while 1279 falls
    // in the next band, whose smaller reserve leaves 588. At 1024 just 333 is left, so widest
    // rises to the natural 409.6. At 600 the share of 270 is raised to the floor of 320, and the
    // 277 left over is raised to match.
    Case const cases[] = {
        {1440, true, {504, 618}},
        {1100, true, {440, 440}},
        {1100, false, {440, 618}},
        {1280, true, {480, 539}},
        {1279, true, {480, 588}},
        {1024, true, {409.6f, 409.6f}},
        {1023, false, {420, 618}},
        {800, false, {360, 477}},
        {600, false, {320, 320}},
        {1920, true, {580, 618}},
        {1921, true, {618, 618}},
        {1921, false, {618, 618}},
        {2000, true, {618, 618}},
    };
    for (auto const& c : cases) {
        Bounds const got = resize::bounds(c.width, 16.0f, c.sidebar);
        EXPECT_FLOAT_EQ(got.natural, c.expected.natural) << c.width << (c.sidebar ? " with" : " without") << " the sidebar";
        EXPECT_FLOAT_EQ(got.widest, c.expected.widest) << c.width << (c.sidebar ? " with" : " without") << " the sidebar";
        // std::clamp in effective depends on this order of the bounds.
        EXPECT_LE(got.natural, got.widest);
    }
}

// Separates what the writer chose from what is drawn: effective clamps on reading and leaves
// chosen untouched.
TEST(SidePanelWidth, TheChosenWidthIsKeptButDrawnWithinTheBounds)
{
    vorn::TestAppContext cx;
    // SideWidth needs a focus handle to be built, so an app context supplies one; no window is
    // involved.
    resize::SideWidth width{cx.update([](vorn::App& app) { return app.focus_handle(); })};
    Bounds const wide = resize::bounds(1440, 16, true);
    Bounds const narrow = resize::bounds(1100, 16, true);
    EXPECT_FLOAT_EQ(width.effective(wide), 504) << "unset: the natural width";
    width.chosen = 600;
    EXPECT_FLOAT_EQ(width.effective(wide), 600);
    EXPECT_FLOAT_EQ(width.effective(narrow), 440) << "beyond the widest after the window shrank";
    EXPECT_EQ(width.chosen, 600.0f) << "the choice itself stays until the next resize";
    width.chosen = 100;
    EXPECT_FLOAT_EQ(width.effective(wide), 504) << "never narrower than natural";
}

// A page filling the window beside the `Beside`, the chat being a plain view.
struct Plain {
    vorn::AnyElement render(vorn::Window&, vorn::Context<Plain>&) { return vorn::into_any_element(vorn::div().size_full()); }
};

// Hosts a real Beside in a test window, in a row after a stretching page. The root's builder is
// handed to the base class before the Beside exists, so it reads the entity through a shared slot
// that the constructor body fills later.
struct BesideFixture : ui::testing::KitFixture {
    std::shared_ptr<std::optional<vorn::Entity<Beside>>> slot;
    vorn::Entity<Beside> beside;
    vorn::Entity<Plain> chat;
    vorn::Entity<Plain> outline;

    // Counts key presses that reach the row, which shows whether the edge stopped them.
    std::shared_ptr<int> keys_heard;

    // The shared pointers come in as default arguments so that the builder given to the base and
    // the members initialized after it refer to the same objects.
    explicit BesideFixture(std::shared_ptr<std::optional<vorn::Entity<Beside>>> s = std::make_shared<std::optional<vorn::Entity<Beside>>>(),
                           std::shared_ptr<int> heard = std::make_shared<int>(0))
        : KitFixture([s, heard](vorn::Window&, vorn::App&) {
              // The page's own key handler: what the edge leaves alone reaches it.
              vorn::Div row = ui::testing::page()
                                  .flex()
                                  .flex_row()
                                  .on_key_down([heard](vorn::KeyDownEvent const&, vorn::Window&, vorn::App&) { ++*heard; })
                                  .child(vorn::div().flex_1().h_full());
              // The slot may still be empty when the row is built, and then just the page is
              // drawn.
              if (*s) {
                  row = std::move(row).child(vorn::AnyView(**s));
              }
              return vorn::into_any_element(std::move(row));
          }),
          slot(s),
          beside(cx.new_entity<Beside>([](vorn::Context<Beside>& c) { return Beside(c.focus_handle()); })),
          chat(cx.new_entity<Plain>([](vorn::Context<Plain>&) { return Plain{}; })),
          outline(cx.new_entity<Plain>([](vorn::Context<Plain>&) { return Plain{}; })),
          keys_heard(std::move(heard))
    {
        cx.update([](vorn::App& app) { ui::init(app); });
        // Accessibility is switched on because splitter() reads the edge from the window's
        // accessibility tree.
        platform->simulate_a11y_activation();
        *slot = beside;
        // Tests start at 1440, where the natural width is 504 and the widest 618 with the sidebar
        // open.
        resize_window(1440);
    }
    // The builder shares the slot and is held by the base, which is destroyed after the members.
    // Emptying the slot here keeps it from holding the Beside through that teardown.
    ~BesideFixture() { slot->reset(); }

    void resize_window(float width)
    {
        platform->simulate_resize({px(width), px(900)}, 1.0f);
        draw();
    }
    template <typename F>
    void update(F&& f)
    {
        cx.update_entity(beside, [&](Beside& b, vorn::Context<Beside>& c) { f(b, c); });
    }
    void show_chat() { update([&](Beside& b, vorn::Context<Beside>& c) { b.show(ShownPanel{vorn::AnyView(chat), true}, c); }); }
    void show_outline() { update([&](Beside& b, vorn::Context<Beside>& c) { b.show(ShownPanel{vorn::AnyView(outline), false}, c); }); }
    void hide() { update([](Beside& b, vorn::Context<Beside>& c) { b.show(std::nullopt, c); }); }
    // Returns a reference to the live entity, so a value to be compared across a later update has
    // to be copied first.
    Beside const& state() { return cx.update([&](vorn::App& app) -> Beside const& { return app.read_entity(beside); }); }
    // The edge's node in the window's accessibility tree, as assistive technology reads it.
    std::optional<vorn::A11yNode> splitter()
    {
        return platform->a11y_node_with_role(vorn::A11yRole::Slider);
    }
    vorn::CursorStyle cursor_at(vorn::Point<vorn::Pixels> at)
    {
        // The pointer is moved there first, and a platform with no style set reads as the plain
        // arrow.
        move_to(at);
        return platform->cursor_style.value_or(vorn::CursorStyle::Arrow);
    }
    // Calculates the width from the window and the Beside's state, leaving out the motion's
    // progress. It equals the drawn width only when the panel is at rest.
    float effective()
    {
        float const width = with_window([](vorn::Window& window, vorn::App&) { return window.viewport_size().width.value; });
        Beside const& b = state();
        return b.width.effective(resize::bounds(width, 16.0f, b.sidebar_open));
    }
    // A frame after the motion has ended.
    void settle()
    {
        // 200 ms outlasts both the entry of 120 ms and the leave of 80 ms. Running until parked
        // then lets a due leave task clear its view before the last draw.
        next_frame(milliseconds(200));
        cx.run_until_parked();
        draw();
    }
    // A point on the border between page and panel, at x 936 for a 1440 window and a 504 panel. It
    // holds for a settled panel, since effective() ignores the motion.
    vorn::Point<vorn::Pixels> edge()
    {
        float const width = with_window([](vorn::Window& window, vorn::App&) { return window.viewport_size().width.value; });
        return {px(width - effective()), px(300)};
    }
    void focus_edge()
    {
        // The handle is copied out before the window is entered; the draw afterwards gives a frame
        // in which the edge has focus.
        vorn::FocusHandle const handle = state().width.edge_focus;
        with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(handle, app); });
        draw();
    }
};

// Covers the defaults of a new Beside, then what the settled chat's edge tells the pointer and
// assistive technology.
TEST(SidePanelBeside, ANewBesideShowsNothingAndThenTheChatAtTheNaturalWidth)
{
    BesideFixture f;
    EXPECT_FALSE(f.state().shown);
    EXPECT_FALSE(f.state().width.chosen);
    EXPECT_TRUE(f.state().sidebar_open);
    f.show_chat();
    f.settle();
    EXPECT_FLOAT_EQ(f.effective(), 504);
    EXPECT_EQ(f.cursor_at(f.edge()), vorn::CursorStyle::ResizeLeftRight);
    auto const node = f.splitter();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->label, "Resize chat panel");
    // The spoken value is rounded to whole pixels, while the numeric values checked below are
    // passed on unrounded.
    EXPECT_EQ(node->value, "504 pixels wide");
    EXPECT_EQ(node->numeric_value, 504.0);
    EXPECT_EQ(node->min_numeric_value, 504.0);
    EXPECT_EQ(node->max_numeric_value, 618.0);
    EXPECT_DOUBLE_EQ(node->bounds.x1 - node->bounds.x0, 8.0) << "half a rem wide";
    EXPECT_DOUBLE_EQ(node->bounds.x0, 1440.0 - 504.0 - 4.0) << "a quarter rem left of the panel";
}

// Every width follows from the start of the drag at 504, not from the move before, so overshooting
// a limit adds no offset to later moves.
TEST(SidePanelBeside, DraggingTheEdgeWidensUpToTheWidestAndAnyButtonEndsIt)
{
    BesideFixture f;
    f.show_chat();
    f.settle();
    auto const start = f.edge();
    f.press(start);
    ASSERT_TRUE(f.state().width.drag);
    f.platform->simulate_input(vorn::MouseMoveEvent{{start.x - px(100), start.y}, vorn::MouseButton::left(), {}});
    f.draw();
    EXPECT_FLOAT_EQ(f.effective(), 604) << "100 px left widens by 100";
    f.platform->simulate_input(vorn::MouseMoveEvent{{start.x - px(400), start.y}, vorn::MouseButton::left(), {}});
    f.draw();
    EXPECT_FLOAT_EQ(f.effective(), 618) << "no wider than the widest";
    // 300 px to the right asks for 204, which is raised to the natural 504.
    f.platform->simulate_input(vorn::MouseMoveEvent{{start.x + px(300), start.y}, vorn::MouseButton::left(), {}});
    f.draw();
    EXPECT_FLOAT_EQ(f.effective(), 504) << "no narrower than natural";
    // If this move counted, the width would become 554.
    f.platform->simulate_input(vorn::MouseMoveEvent{{start.x - px(50), start.y}, std::nullopt, {}});
    f.draw();
    EXPECT_FLOAT_EQ(f.effective(), 504) << "a move with no button held changes nothing";
    // A release of another button, far from the edge, ends the drag.
    f.release({px(10), px(10)}, vorn::MouseButton::right());
    EXPECT_FALSE(f.state().width.drag);
    // With the left button reported as held, just the ended drag keeps the width from becoming
    // 584.
    f.platform->simulate_input(vorn::MouseMoveEvent{{start.x - px(80), start.y}, vorn::MouseButton::left(), {}});
    f.draw();
    EXPECT_FLOAT_EQ(f.effective(), 504) << "after the drag, moves change nothing";
}

TEST(SidePanelBeside, TheFocusedEdgesKeys)
{
    BesideFixture f;
    f.show_chat();
    f.settle();
    f.focus_edge();
    struct Case {
        char const* key;
        float width;
    };
    // The cases run in turn on one fixture, each starting from the width before it: 504 + 16 =
    // 520, + 48 with shift = 568, - 16 = 552. After end, left asks for 634 and stays at 618; after
    // home, right asks for 488 and stays at 504.
    Case const cases[] = {
        {"left", 520}, {"shift-left", 568}, {"right", 552}, {"end", 618}, {"left", 618}, {"home", 504}, {"right", 504},
    };
    for (auto const& c : cases) {
        f.key(c.key);
        EXPECT_FLOAT_EQ(f.effective(), c.width) << c.key;
    }
    EXPECT_EQ(*f.keys_heard, 0) << "the four keys stop at the edge";
    // A key the edge does not handle goes on to its parents, and changes nothing.
    f.key("up");
    EXPECT_EQ(*f.keys_heard, 1);
    EXPECT_FLOAT_EQ(f.effective(), 504);
}

TEST(SidePanelBeside, WindowWidthsAndTheSidebar)
{
    struct Case {
        float window;
        bool sidebar;
        float natural_drawn;
        float after_drag;
    };
    // The drag asks for 100 px more than natural. With the sidebar at 1100 and at 1921 both bounds
    // are equal and nothing moves; at 1280 the wanted 580 is cut to 539, and at 1920 the wanted
    // 680 to 618.
    Case const cases[] = {
        {1100, true, 440, 440}, {1100, false, 440, 540}, {1280, true, 480, 539},
        {1920, true, 580, 618}, {1921, true, 618, 618},
    };
    for (auto const& c : cases) {
        // A new fixture for each case, so no chosen width carries over from the one before.
        BesideFixture f;
        f.update([&](Beside& b, vorn::Context<Beside>& cx) { b.set_sidebar_open(c.sidebar, cx); });
        f.resize_window(c.window);
        f.show_chat();
        f.settle();
        EXPECT_FLOAT_EQ(f.effective(), c.natural_drawn) << c.window;
        auto const start = f.edge();
        f.press(start);
        f.platform->simulate_input(vorn::MouseMoveEvent{{start.x - px(100), start.y}, vorn::MouseButton::left(), {}});
        f.release({start.x - px(100), start.y});
        EXPECT_FLOAT_EQ(f.effective(), c.after_drag) << c.window;
        f.focus_edge();
        // Home undoes the drag, bringing the drawn width back to natural.
        f.key("home");
        EXPECT_FLOAT_EQ(f.effective(), c.natural_drawn) << c.window;
    }
}

TEST(SidePanelBeside, AnUnchangedSidebarFlagNotifiesNothing)
{
    BesideFixture f;
    int notified = 0;
    // The subscription is held in a variable so that it lasts through both updates.
    auto observer = f.cx.update([&](vorn::App& app) {
        return app.observe(f.beside, [&](vorn::Entity<Beside> const&, vorn::App&) { ++notified; });
    });
    // The flag starts out true, so this call changes nothing and must not notify; the one with
    // false below must, exactly once.
    f.update([](Beside& b, vorn::Context<Beside>& cx) { b.set_sidebar_open(true, cx); });
    f.cx.run_until_parked();
    EXPECT_EQ(notified, 0);
    f.update([](Beside& b, vorn::Context<Beside>& cx) { b.set_sidebar_open(false, cx); });
    f.cx.run_until_parked();
    EXPECT_EQ(notified, 1);
}

TEST(SidePanelBeside, ShowingHidingAndSwitching)
{
    BesideFixture f;
    f.show_chat();
    EXPECT_TRUE(f.state().motion.started);
    EXPECT_TRUE(f.state().motion.showing);
    // 60 ms is half of the entry, so the motion is still under way.
    f.next_frame(milliseconds(60));
    EXPECT_TRUE(f.wants_frame()) << "an entering panel asks for frames";
    f.settle();
    EXPECT_FALSE(f.wants_frame()) << "at rest it asks for none";

    // Switching to the outline: no motion, no edge, the same width.
    f.update([](Beside& b, vorn::Context<Beside>&) { b.width.chosen = 560.0f; });
    // Copied by value, to prove below that switching panels leaves the motion's start as it was.
    auto const started = f.state().motion.started;
    f.show_outline();
    f.draw();
    EXPECT_EQ(f.state().motion.started, started);
    EXPECT_FALSE(f.splitter()) << "the outline has no resize edge";
    EXPECT_FLOAT_EQ(f.effective(), 560);

    // Hiding keeps the outline drawn for 80 ms; showing the chat within them drops it, reverses
    // from the progress reached, and no 80 ms task clears the new panel.
    f.hide();
    ASSERT_TRUE(f.state().motion.leaving);
    // Half of the 80 ms leave, so the progress lies strictly between its ends.
    f.next_frame(milliseconds(40));
    // Read from the same fake clock that show() uses. No time passes between the two, so
    // motion.from can be compared with it directly.
    float const reached = f.state().motion.progress(f.cx.update([](vorn::App& app) { return app.background_executor().now(); }));
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 1.0f);
    f.show_chat();
    EXPECT_FALSE(f.state().motion.leaving);
    EXPECT_FLOAT_EQ(f.state().motion.from, reached);
    // Now 140 ms after the hide, well past the point where its 80 ms timer would have fired.
    f.next_frame(milliseconds(100));
    f.cx.run_until_parked();
    EXPECT_TRUE(f.state().shown);

    // A full hide: the leaving panel goes after 80 ms.
    f.settle();
    f.hide();
    // 79 ms and then 2 ms more put the checks just before and just after the 80 ms limit.
    f.next_frame(milliseconds(79));
    f.cx.run_until_parked();
    EXPECT_TRUE(f.state().motion.leaving);
    f.next_frame(milliseconds(2));
    f.cx.run_until_parked();
    EXPECT_FALSE(f.state().motion.leaving);
}

// Under reduced motion no start time is recorded, so progress jumps to its target, no frames are
// requested and a hidden panel's view is dropped at once.
TEST(SidePanelBeside, WithoutMotionChangesTakeEffectAtOnce)
{
    BesideFixture f;
    f.set_reduced_motion(true);
    f.show_chat();
    EXPECT_FALSE(f.state().motion.started);
    f.draw();
    EXPECT_FALSE(f.wants_frame());
    f.hide();
    EXPECT_FALSE(f.state().motion.leaving) << "no leave task";
    EXPECT_FALSE(f.state().motion.started);
}

// Tests the progress calculation alone, with instants passed in by hand and no window or clock.
TEST(SidePanelMotion, Progress)
{
    motion::Motion m;
    vorn::Instant const t0{};
    EXPECT_EQ(m.progress(t0), 0.0f) << "hidden, never moved";
    // With no start time the motion counts as finished, so flipping showing moves progress
    // straight to the other end.
    m.showing = true;
    EXPECT_EQ(m.progress(t0), 1.0f) << "shown without a motion";
    // The entry runs from 10 to 130 ms and covers the 0.75 left above from. At 70 ms, 60 of its
    // 120 ms have passed, hence the easing at 0.5; at 130 ms it is finished, the end being
    // inclusive.
    m.started = t0 + std::chrono::milliseconds(10);
    m.from = 0.25f;
    EXPECT_FLOAT_EQ(m.progress(t0), 0.25f + motion::enter_easing.ease(0.0f) * 0.75f) << "a clock before the start";
    EXPECT_FLOAT_EQ(m.progress(t0 + std::chrono::milliseconds(70)), 0.25f + motion::enter_easing.ease(0.5f) * 0.75f);
    EXPECT_EQ(m.progress(t0 + std::chrono::milliseconds(130)), 1.0f);
    EXPECT_TRUE(m.finished(t0 + std::chrono::milliseconds(130)));
    // The start stays at 10 ms but the leave lasts 80 ms, so 50 ms is its halfway point and 90 ms
    // its end.
    m.showing = false;
    m.from = 1.0f;
    EXPECT_FLOAT_EQ(m.progress(t0 + std::chrono::milliseconds(50)), 1.0f - motion::leave_easing.ease(0.5f));
    EXPECT_EQ(m.progress(t0 + std::chrono::milliseconds(90)), 0.0f);
}

}  // namespace
}  // namespace workspace::side_panel
