// The companion afloat: when it floats (and when it declines), its floating window and form, the
// menu there, and how it comes back into the main window.

#include <memory>

#include <gtest/gtest.h>

#include "vorn/application/test_platform.h"
#include "vorn/platform/window_options.h"
#include "workspace/local/local_store.h"
#include "companion/afloat/afloat.h"
#include "companion/figure/menu.h"
#include "workspace/vael/tests/dock_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael {
namespace {

using namespace std::chrono_literals;
using vorn::px;
using Point = vorn::Point<vorn::Pixels>;

// An empty root view. The last test puts it in the main window once the fixture has let go of its
// companion and workspace.
struct Blank {
    vorn::AnyElement render(vorn::Window&, vorn::Context<Blank>&) { return vorn::into_any_element(vorn::div()); }
};

// The main window sits at (200, 100) on a 1600 by 1000 display whose top 30 px a panel takes.
class AfloatTest : public fixture::VaelDockTest {
protected:
    // The base setup runs first because the lines after it already use `platform`. A test that
    // needs another display area or window position changes it after this and before the step that
    // reads it.
    void SetUp() override
    {
        VaelDockTest::SetUp();
        display = std::make_shared<vorn::TestDisplay>(vorn::DisplayId(1), vorn::Bounds<vorn::Pixels>{{}, {px(1600), px(1000)}},
                                                      std::nullopt);
        platform->set_display(display);
        // The size stays as the fixture made it and just the origin is set. A point in the main
        // window becomes a screen point by adding (200, 100), the sum the tests below rely on.
        platform->frame = vorn::Bounds<vorn::Pixels>{{px(200), px(100)}, platform->size};
    }

    // On the page, with Orlith the active application and its window in front.
    void writing()
    {
        // The page is opened first, then the application and its window are made active. The
        // closing frame draws the figure, which gives it the hit area that `figure_anchor` reads.
        open_on_page();
        app_active(true);
        platform->simulate_active_status_change(true);
        cx->run_until_parked();
        frame();
    }

    // Runs the pending work before returning, so a caller sees the state after the companion has
    // reacted to the change.
    void app_active(bool active)
    {
        cx->platform().simulate_active_change(active);
        cx->run_until_parked();
    }

    // The writer turns to another application.
    void leave()
    {
        // The window loses its active status before the application does; `come_back` goes the
        // other way round, application first. The frame at the end redraws the main window in its
        // new state.
        platform->simulate_active_status_change(false);
        app_active(false);
        frame();
    }

    void come_back()
    {
        app_active(true);
        platform->simulate_active_status_change(true);
        cx->run_until_parked();
        frame();
    }

    // Returns a copy, empty while the figure is docked. A test that holds on to it keeps the
    // values from that moment, so it calls again to learn whether the figure is still afloat.
    std::optional<afloat::Afloat> afloat()
    {
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).afloat; });
    }

    // The overlay windows opened so far that are still open.
    std::vector<std::shared_ptr<vorn::TestPlatformWindow>> floating_windows()
    {
        std::vector<std::shared_ptr<vorn::TestPlatformWindow>> open;
        for (auto const& opened : cx->platform().opened_windows()) {
            if (opened.options->kind != vorn::WindowKind::Overlay) {
                continue;
            }
            // The record of opened windows also keeps the closed ones. Its weak handle no longer
            // locks once a window is gone, and that is how closed windows drop out here.
            if (auto window = opened.window.lock()) {
                open.push_back(std::move(window));
            }
        }
        return open;
    }

    void floating_frame()
    {
        // A frame of the main window does not draw the floating one, so tests call this before
        // they look at its input region or press in it.
        for (auto const& window : floating_windows()) {
            window->simulate_request_frame();
        }
        cx->run_until_parked();
    }

    // Counts overlay windows ever opened, closed ones included. Compared with
    // `floating_windows().size()`, it tells a window that never opened from one that opened and
    // was closed again.
    std::size_t openings()
    {
        std::size_t count = 0;
        for (auto const& opened : cx->platform().opened_windows()) {
            count += opened.options->kind == vorn::WindowKind::Overlay;
        }
        return count;
    }

    // The anchor lies 9 px right of and 15 px below the top left corner of the figure's hit area:
    // a hit area at (100, 200) gives (109, 215). The figure must be drawn in the main window
    // exactly once. The check does not end the function, so an empty list returns (0, 0) and is
    // not indexed.
    Point figure_anchor()
    {
        auto const hit = targets("vael.pointer");
        EXPECT_EQ(hit.size(), 1u);
        return hit.empty() ? Point{} : Point{hit[0].origin.x + px(9), hit[0].origin.y + px(15)};
    }

    // Shared with the platform, so a test can change the visible bounds after the display has been
    // handed over.
    std::shared_ptr<vorn::TestDisplay> display;
};

TEST_F(AfloatTest, LeavingOrlithFloatsTheFigureOverTheWorkAreaAtTheSameScreenPlace)
{
    // Set before the figure leaves, since the floating window takes its bounds from this area.
    display->set_visible_bounds({{px(0), px(30)}, {px(1600), px(970)}});
    writing();
    // Read while docked: once the figure floats, the main window has no hit area left to measure.
    Point const anchor = figure_anchor();
    leave();

    auto const windows = floating_windows();
    ASSERT_EQ(windows.size(), 1u);
    auto const& options = *cx->platform().opened_windows().back().options;
    EXPECT_EQ(options.window_bounds, vorn::WindowBounds::windowed({{px(0), px(30)}, {px(1600), px(970)}}));
    EXPECT_EQ(options.display_id, vorn::DisplayId(1));
    EXPECT_FALSE(options.focus) << "floating does not bring Orlith back";
    EXPECT_FALSE(options.titlebar);
    EXPECT_EQ(options.window_background, vorn::WindowBackgroundAppearance::Transparent);
    EXPECT_FALSE(options.is_movable || options.is_resizable || options.is_minimizable);

    auto const floating = afloat();
    ASSERT_TRUE(floating);
    EXPECT_EQ(floating->origin, (Point{px(0), px(30)}));
    // The perch is relative to the floating window, whose origin is (0, 30). An anchor at (100,
    // 200) is at (300, 300) on the screen and so at (300, 270) in the floating window.
    EXPECT_EQ(floating->perch, (Point{anchor.x + px(200), anchor.y + px(100 - 30)})) << "the same place on the screen";

    // The figure now lives in the floating window only, where it takes the pointer with its
    // caption and nowhere else.
    frame();
    EXPECT_TRUE(targets("vael.pointer").empty());
    floating_frame();
    floating_frame();
    ASSERT_TRUE(windows[0]->input_region);
    // This undoes the offset of `figure_anchor`: a perch at (300, 270) gives a box from (291, 255)
    // to (328, 299). The region may hold other rectangles too, such as the caption's, so the check
    // looks for this one among them.
    vorn::Bounds<vorn::Pixels> const hit{{floating->perch.x - px(9), floating->perch.y - px(15)}, {px(37), px(44)}};
    EXPECT_NE(std::find(windows[0]->input_region->begin(), windows[0]->input_region->end(), hit), windows[0]->input_region->end());
}

TEST_F(AfloatTest, TheCompanionStaysInTheWindowWhenItMayNotFloat)
{
    // `before` applies the one condition that should keep the figure docked; `name` tells which
    // case failed.
    struct Case {
        char const* name;
        std::function<void(Vael&, vorn::Window&, vorn::Context<Vael>&)> before;
    };
    Case const cases[] = {
        {"with Stay on top off", [](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).stays_on_top = false; }},
        {"hidden", [](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.hide(c); }},
    };
    writing();
    for (auto const& c : cases) {
        with_vael([&](Vael& v, vorn::Window& w, vorn::Context<Vael>& cx) {
            // Both conditions are put back to the state that allows floating, so the second case
            // is not held back by what the first one switched off.
            VaelTestView::of(v).stays_on_top = true;
            VaelTestView::of(v).hidden = false;
            c.before(v, w, cx);
        });
        frame();
        leave();
        // The count covers the whole test, so zero in the second round also says that nothing
        // opened late from the first.
        EXPECT_EQ(openings(), 0u) << c.name;
        EXPECT_FALSE(afloat()) << c.name;
        // Puts the writer back in front, so that the next round has a real leaving to react to.
        come_back();
    }
}

TEST_F(AfloatTest, OnlyAFigureDrawnOnceInTheLastFrameFloats)
{
    // The window was never drawn with the figure: it has no hit area to float from.
    open_on_page();
    with_vael([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) {
        // Both calls are made in one update, with no drawing of the figure between them.
        ui::vael_target::VaelTargets::next_frame(w, c);
        v.go_afloat(w, c);
    });
    cx->run_until_parked();
    EXPECT_EQ(openings(), 0u);
}

TEST_F(AfloatTest, TheOpeningLooksAgainWhetherTheWriterIsAway)
{
    writing();
    // Decided while the writer was away, opened once they are back: nothing opens.
    with_vael([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.go_afloat(w, c); });
    cx->run_until_parked();
    EXPECT_EQ(openings(), 0u);
}

TEST_F(AfloatTest, OfTwoOpeningsOnlyOneWindowStays)
{
    writing();
    // With this off, `leave` opens nothing, so the two openings counted below both come from the
    // direct calls.
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).stays_on_top = false; });
    leave();
    with_vael([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) {
        VaelTestView::of(v).stays_on_top = true;
        // Both calls fall in the same update, before either window has opened, so the first cannot
        // stop the second from being asked for.
        v.go_afloat(w, c);
        v.go_afloat(w, c);
    });
    cx->run_until_parked();
    EXPECT_EQ(openings(), 2u);
    EXPECT_EQ(floating_windows().size(), 1u) << "the second is landed at once";
    EXPECT_TRUE(afloat());
}

TEST_F(AfloatTest, AFigureInTheCornerPerchesWithItsBoxInsideTheWindow)
{
    // From here an anchor further than 76 px into the main window would lie past x 1576 on the
    // screen.
    platform->frame = vorn::Bounds<vorn::Pixels>{{px(1500), px(950)}, platform->size};
    writing();
    leave();
    auto const floating = afloat();
    ASSERT_TRUE(floating);
    // The perch is held 24 px from the right edge and 25 px from the bottom, at (1576, 975). No
    // visible bounds are set in this test, so the floating window starts at (0, 0) and these are
    // screen coordinates as well.
    EXPECT_EQ(floating->perch, (Point{px(1600 - 24), px(1000 - 25)}));
}

TEST_F(AfloatTest, ComingBackLandsTheFigureWhereItFloatedOrSendsItHome)
{
    writing();
    Point const anchor = figure_anchor();
    // Reads the companion afresh at each call, because the put-down changes between the checks.
    auto const put_down = [&] { return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).carry.put_down; }); };

    leave();
    come_back();
    EXPECT_TRUE(floating_windows().empty());
    EXPECT_FALSE(afloat());
    ASSERT_TRUE(put_down());
    // The main window has not moved, so adding its origin on leaving and taking it off on return
    // cancel out.
    EXPECT_EQ(put_down()->at, anchor) << "at the same place on the screen";
    EXPECT_EQ(targets("vael.pointer").size(), 1u) << "drawn in the main window again";
    // Idle, it rests there 15 s, then goes home.
    cx->advance_clock(15s);
    frame();
    EXPECT_FALSE(put_down());

    // Floated over a part of the screen the window has left meanwhile: no put-down.
    leave();
    // Moved while the figure floats. A figure that left from (500, 400) floats at (700, 500) on
    // the screen, which is now (-200, -100) in the main window and so outside it.
    platform->frame = vorn::Bounds<vorn::Pixels>{{px(900), px(600)}, platform->size};
    come_back();
    EXPECT_FALSE(afloat());
    EXPECT_FALSE(put_down());
}

TEST_F(AfloatTest, ADraftMovesIntoTheFollowUpFieldAndAnEmptyFieldCloses)
{
    struct Case {
        char const* draft;
        bool follow_up;
    };
    writing();
    // The second draft has only spaces and a line break, and counts as empty.
    for (auto const& c : {Case{"Where does the salt road end?", true}, Case{"  \n", false}}) {
        with_vael([](Vael& v, vorn::Window& w, vorn::Context<Vael>& cx) { v.open_field(w, cx); });
        type(c.draft);
        frame();
        leave();
        // Read before `come_back`, so the values show what leaving did to the field. The launcher
        // rests in both cases; the follow-up field opens just for the real draft.
        auto const state = with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
            return std::pair(VaelTestView::of(v).follow_up_open, VaelTestView::of(v).launcher);
        });
        EXPECT_EQ(state.first, c.follow_up) << c.draft;
        EXPECT_EQ(state.second, LauncherState::Resting) << c.draft;
        come_back();
        // Clears what the first case opened, otherwise the second would find the follow-up field
        // open already.
        with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).follow_up_open = false; });
    }
}

TEST_F(AfloatTest, StayOnTopSwitchedWhileAfloat)
{
    writing();
    leave();
    ASSERT_TRUE(afloat());
    auto const saying = [&] { return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).saying.has_value(); }); };

    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.stay_on_top(true, c); });
    cx->run_until_parked();
    EXPECT_TRUE(afloat()) << "on changes nothing visible";
    EXPECT_FALSE(saying());

    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.stay_on_top(false, c); });
    cx->run_until_parked();
    EXPECT_FALSE(afloat()) << "off brings it back at once";
    EXPECT_TRUE(floating_windows().empty());
    EXPECT_FALSE(saying()) << "without a said text";
    // The choice is also written to the store, read here through a newly opened `LocalStore` and
    // not from the companion's memory.
    EXPECT_EQ(local::LocalStore::open(*store).setting(keys::stays_on_top).value(), std::optional<std::string>("off"));
}

TEST_F(AfloatTest, TheFloatingMenuAndItsRows)
{
    writing();
    leave();
    auto const floating = afloat();
    ASSERT_TRUE(floating);
    auto overlay_window = floating_windows().at(0);
    floating_frame();
    floating_frame();
    auto const overlay = floating->overlay.upgrade();
    ASSERT_TRUE(overlay);
    auto const menu_open = [&] { return cx->read_entity(*overlay, [](afloat::Overlay const& o, vorn::App&) { return o.menu_is_open(); }); };
    // The perch is already in the floating window's coordinates and lies inside the figure's hit
    // area, so it can be used as the press position unchanged.
    Point const on_figure{floating->perch.x, floating->perch.y};
    // Pending work runs between press and release, so the release meets whatever the press has
    // changed. The frame at the end draws the menu, or its absence, for the next press.
    auto const right_press = [&] {
        overlay_window->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::right(), on_figure, {}, 1, false});
        cx->run_until_parked();
        overlay_window->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::right(), on_figure, {}, 1});
        cx->run_until_parked();
        floating_frame();
    };
    right_press();
    ASSERT_TRUE(menu_open()) << "a secondary press on the figure opens it";
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.menu_owner() != nullptr; })) << "not in the main window";
    auto const place = cx->read_entity(*overlay, [](afloat::Overlay const& o, vorn::App&) {
        // `menu_slot` has no const form, hence the cast; the placement is only read. `open` may be
        // followed because the menu was just asserted to be open.
        return const_cast<afloat::Overlay&>(o).menu_slot().open->placement.point;
    });
    // The menu starts 8 px right of the figure's 37 px wide hit area, level with its top. A perch
    // at (300, 270) puts it at (336, 255).
    EXPECT_EQ(place, (Point{floating->perch.x - px(9) + px(37 + 8), floating->perch.y - px(15)}));

    // The press on the figure that closes it does not open it again at once; a later one does.
    right_press();
    EXPECT_FALSE(menu_open());
    // Without moving the clock, the next press would still count as part of the one that closed
    // the menu.
    cx->advance_clock(401ms);
    right_press();
    EXPECT_TRUE(menu_open());

    // "Open Orlith" activates the application.
    int const activations = cx->platform().activations();
    // The action is sent to the floating window itself, so this checks that it is handled there
    // and not in the main window.
    cx->update_window(vorn::AnyWindowHandle(floating->window), [](vorn::Window& w, vorn::App& app) {
        w.dispatch_action(std::make_unique<afloat::OpenOrlith>(), app);
    });
    cx->run_until_parked();
    EXPECT_EQ(cx->platform().activations(), activations + 1);
}

TEST_F(AfloatTest, APressAwayFromTheOpenFloatingMenuKeepsTheAnswerAndTheNextPutsItAway)
{
    writing();
    // The answer is in place before the figure leaves, so the floating window has something to put
    // away. `notify` makes the view draw it.
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        turn::Turn answered("turn-afloat", api::vael::SubmissionMode::act);
        answered.answer = "This page has **15** words.";
        answered.state = api::vael::run::RunState::succeeded;
        VaelTestView::of(v).turn = std::move(answered);
        c.notify();
    });
    leave();
    auto const floating = afloat();
    ASSERT_TRUE(floating);
    auto overlay_window = floating_windows().at(0);
    floating_frame();
    floating_frame();
    auto const overlay = floating->overlay.upgrade();
    ASSERT_TRUE(overlay);
    auto const press = [&](vorn::MouseButton button, Point at) {
        overlay_window->simulate_input(vorn::MouseDownEvent{button, at, {}, 1, false});
        cx->run_until_parked();
        overlay_window->simulate_input(vorn::MouseUpEvent{button, at, {}, 1});
        cx->run_until_parked();
        floating_frame();
    };
    auto const dismissed = [&] {
        // An empty `dismissed_turn` compares unequal to the id, so this is false until this very
        // turn is put away.
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).dismissed_turn == std::optional<std::string>("turn-afloat"); });
    };
    Point const away{px(40), px(60)};
    press(vorn::MouseButton::right(), Point{floating->perch.x, floating->perch.y});
    ASSERT_TRUE(cx->read_entity(*overlay, [](afloat::Overlay const& o, vorn::App&) { return o.menu_is_open(); }));
    // Both left presses land on the same point. What differs is the open menu, which takes the
    // first press for itself.
    press(vorn::MouseButton::left(), away);
    EXPECT_FALSE(dismissed()) << "the press that closes the floating menu is the menu's";
    EXPECT_FALSE(cx->read_entity(*overlay, [](afloat::Overlay const& o, vorn::App&) { return o.menu_is_open(); }));
    press(vorn::MouseButton::left(), away);
    EXPECT_TRUE(dismissed()) << "with the menu closed, a press away puts the answer away";
}

TEST_F(AfloatTest, ContinuingInChatFromTheFloatingCompanionBringsOrlithForward)
{
    writing();
    // Sets a new finished turn at each call, so the second run does not depend on what the first
    // left behind. It returns how many activations the call added, not the running total.
    auto const continue_in_chat = [&] {
        int const before = cx->platform().activations();
        with_vael([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) {
            turn::Turn answered("turn-afloat", api::vael::SubmissionMode::act);
            answered.answer = "This page has **15** words.";
            answered.state = api::vael::run::RunState::succeeded;
            VaelTestView::of(v).turn = std::move(answered);
            v.continue_in_chat(w, c);
        });
        cx->run_until_parked();
        return cx->platform().activations() - before;
    };
    EXPECT_EQ(continue_in_chat(), 0) << "docked, Orlith is in front already";
    leave();
    ASSERT_TRUE(afloat());
    EXPECT_EQ(continue_in_chat(), 1) << "the chat opens beside the page in front of the other application";
}

TEST_F(AfloatTest, TheFloatingWindowGoesWithTheCompanion)
{
    writing();
    leave();
    ASSERT_EQ(floating_windows().size(), 1u);
    // Both handles are dropped and the window's root is replaced, so that the old view no longer
    // keeps them alive. The floating window is expected to close without any call to land it.
    companion.reset();
    workspace.reset();
    in_window([](vorn::Window& w, vorn::App& app) {
        w.set_root(vorn::AnyView(app.new_entity<Blank>([](vorn::Context<Blank>&) { return Blank{}; })));
    });
    cx->run_until_parked();
    EXPECT_TRUE(floating_windows().empty());
}

}  // namespace
}  // namespace workspace::vael
