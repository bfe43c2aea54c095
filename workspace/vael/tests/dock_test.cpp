// The companion's dock: where it stands beside the page, the launcher's and the field's widths,
// where a carried figure goes and whether its put-down holds, the caption's activity lines and
// the copied answer; then the dock in a workspace window against the stand-in: the field, a
// message answered in the caption, and Escape; the answer row's buttons as the frame names them;
// a demonstration's card named for assistive technology; and the companion's press, which waits
// for the figure to reach the control and hovers it without clicking.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ui/popup_opening.h"
#include "ui/vael_target.h"
#include "workspace/side_panel/resize.h"
#include "workspace/vael/tests/dock_fixture.h"
#include "companion/host/refused.h"
#include "companion/figure/carry.h"
#include "companion/dock/caption.h"
#include "companion/dock/placement.h"
#include "companion/vael.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::dock_tests {

using fixture::VaelDockTest;

using namespace std::chrono_literals;
using navigation::Place;
using vorn::px;

// Beside a page the dock stands 1 rem + 4 px off the panel: 420 + 16 + 4 = 440, and 210 + 20 = 230
// when half open. The caption's edge is the window's width less the panel and the same 4 px: 1000
// - 420 - 4 = 576.
TEST(DockPlacement, StandsLeftOfThePanelBesideThePageAndHigherOnTheCanvas)
{
    struct Case {
        char const* what;
        float width;
        dock::Beside beside;
        float right;
        // The edge the caption keeps left of, so that it leaves the panel's text to be read.
        std::optional<float> caption_edge;
    };
    // A 1000 px window's panel is 0.45 × 1000 = 450 held to 420; its widest, 677 held to 618,
    // does not limit it.
    float const panel = side_panel::resize::bounds(1000.0f, 16.0f, false).natural;
    ASSERT_EQ(panel, 420.0f);
    // The first flag is set for the page rows and clear for the library, where the panel's 420 is
    // ignored and 1 rem remains. The second flag, for minimal mode, drops the 4 px gap.
    Case const cases[] = {
        {"a page with the panel open", 1000, {true, false, panel}, 440, 576},
        {"a page with the panel half open", 1000, {true, false, panel / 2}, 230, 786},
        {"a page without a panel", 1000, {true, false, 0}, 20, std::nullopt},
        {"minimal mode over a writing view", 1000, {true, true, 0}, 16, std::nullopt},
        {"the library", 1000, {false, false, panel}, 16, std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(dock::right_offset(16.0f, c.beside), c.right) << c.what;
        EXPECT_EQ(dock::page_right_edge(c.width, c.beside), c.caption_edge) << c.what;
    }
    EXPECT_EQ(dock::bottom_offset(16.0f, true), 72.0f) << "4.5 rem above the canvas's bottom";
    EXPECT_EQ(dock::bottom_offset(16.0f, false), 16.0f);
}

// Closed, the dock is 4 rem + 3 px wide: 67 at a 16 px rem and 83 at 20. The open width does not
// scale. Between the two it is linear: 67 + (256 - 67) / 2 = 161.5.
TEST(DockPlacement, TheLauncherFollowsTheRemAndTheOpenFieldIs256)
{
    EXPECT_EQ(dock::width(16.0f, 0.0f), 67.0f);
    EXPECT_EQ(dock::width(16.0f, 1.0f), 256.0f);
    EXPECT_EQ(dock::width(20.0f, 0.0f), 83.0f);
    EXPECT_EQ(dock::width(20.0f, 1.0f), 256.0f);
    EXPECT_EQ(dock::width(16.0f, 0.5f), 161.5f);
}

TEST(Carry, APutDownHoldsForItsVisitUntilTheFigureRestsAwayFromItAndItsHome)
{
    using P = vorn::Point<vorn::Pixels>;
    // The put-down point and the home lie far apart, so every row is near at most one of them.
    carry::PutDown const down{"turn: run-1 @ ", P{px(100), px(100)}, P{px(400), px(300)}};
    struct Case {
        char const* what;
        std::string visit;
        std::optional<P> resting;
        bool holds;
    };
    // The limit is strict: 23 px still holds and 24 px does not. A different visit ends the hold
    // even at the very point, and a figure that has not rested anywhere cannot end it.
    Case const cases[] = {
        {"at the put-down point", "turn: run-1 @ ", P{px(100), px(100)}, true},
        {"23 px from it", "turn: run-1 @ ", P{px(123), px(100)}, true},
        {"24 px from it but back home", "turn: run-1 @ ", P{px(400), px(300)}, true},
        {"24 px from both", "turn: run-1 @ ", P{px(124), px(100)}, false},
        {"nowhere rested yet", "turn: run-1 @ ", std::nullopt, true},
        {"another visit", "turn: run-2 @ ", P{px(100), px(100)}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(carry::holds(down, c.visit, c.resting), c.holds) << c.what;
    }
    carry::PutDown const homeless{"recap @ ", P{px(100), px(100)}, std::nullopt};
    EXPECT_TRUE(carry::holds(homeless, "recap @ ", P{px(700), px(500)})) << "without a home it holds at any distance";
}

// The result is the pointer plus the grab offset, held within limits: 300 - 3 = 297 and 200 + 4 =
// 204. In an 800 × 600 window x runs from 5 to 776 and y from 11 to 575, because the box reaches
// further right and down from the carried point than left and up.
TEST(Carry, TheCarriedFigureKeepsItsWholeBoxInsideTheWindow)
{
    using P = vorn::Point<vorn::Pixels>;
    vorn::Size<vorn::Pixels> const window{px(800), px(600)};
    P const grab{px(-3), px(4)};
    EXPECT_EQ(carry::carried_to(P{px(300), px(200)}, grab, window), (P{px(297), px(204)}));
    EXPECT_EQ(carry::carried_to(P{px(-50), px(-50)}, grab, window), (P{px(5), px(11)}));
    // The limits on the far side are the window less 24 and 25 px. For the 20 px window below they
    // would be -4 and -5, under the lower limits, so the lower limits have to win.
    EXPECT_EQ(carry::carried_to(P{px(900), px(900)}, grab, window), (P{px(776), px(575)}));
    // A window smaller than the figure keeps it at the top left.
    EXPECT_EQ(carry::carried_to(P{px(900), px(900)}, grab, vorn::Size<vorn::Pixels>{px(20), px(20)}), (P{px(5), px(11)}));
}

// While the phase is idle the activity chooses the line, and its detail is worked in when there is
// one. Editing and after_action have lines of their own; editing keeps its line even with a web
// search still noted.
TEST(Caption, TheActivityLineSaysWhatTheCompanionIsAt)
{
    using Kind = api::vael::run::ActivityKind;
    struct Case {
        turn::Phase phase;
        std::optional<turn::Activity> activity;
        std::string line;
    };
    Case const cases[] = {
        {turn::Phase::idle, std::nullopt, "Thinking"},
        {turn::Phase::idle, turn::Activity{"Weighing the ending", Kind::reasoning}, "Weighing the ending"},
        {turn::Phase::idle, turn::Activity{"", Kind::reasoning}, "Thinking"},
        {turn::Phase::idle, turn::Activity{"", Kind::reading_page}, "Reading your page"},
        {turn::Phase::idle, turn::Activity{"lighthouse", Kind::searching_project}, "Looking through your project for \u201clighthouse\u201d"},
        {turn::Phase::idle, turn::Activity{"", Kind::searching_project}, "Looking through your project"},
        {turn::Phase::idle, turn::Activity{"", Kind::reading_settings}, "Checking your settings"},
        {turn::Phase::idle, turn::Activity{"tide tables", Kind::searching_web}, "Searching the web for \u201ctide tables\u201d"},
        {turn::Phase::idle, turn::Activity{"", Kind::searching_web}, "Searching the web"},
        {turn::Phase::idle, turn::Activity{"a harbour guide", Kind::reading_web}, "Reading a harbour guide"},
        {turn::Phase::idle, turn::Activity{"", Kind::reading_web}, "Reading a source"},
        {turn::Phase::editing, turn::Activity{"tide tables", Kind::searching_web}, "Saving your page"},
        {turn::Phase::after_action, std::nullopt, "Almost there"},
    };
    for (auto const& c : cases) {
        // A fresh turn for each row keeps the phase and activity of the row before out of the
        // line.
        turn::Turn t("run-1", api::vael::SubmissionMode::act);
        t.phase = c.phase;
        t.activity = c.activity;
        EXPECT_EQ(dock::activity_line(t), c.line);
    }
}

TEST(Caption, ACopiedAnswerLosesEveryBoldMark)
{
    EXPECT_EQ(dock::without_bold("This page has **15 words**."), "This page has 15 words.");
    // Pairs of asterisks go from left to right. Three leave one on each side of the a, the lone
    // asterisk stays, and four are two pairs and vanish.
    EXPECT_EQ(dock::without_bold("***a*** * b ****"), "*a* * b ");
    EXPECT_EQ(dock::without_bold("plain"), "plain");
}

// Follows one message through the dock: launcher, open field, answer in the caption with its
// follow-up field, and the two meanings of Escape.
TEST_F(VaelDockTest, TheDockOpensIntoTheFieldAndAnAnsweredMessageGoesWithEscape)
{
    open_on_page();
    auto dock = targets("vael.dock");
    ASSERT_EQ(dock.size(), 1u);
    // No panel beside the page: 1 rem and the 4 px gap from the right edge, 1 rem from the bottom.
    EXPECT_EQ(dock[0].origin.x.value + dock[0].size.width.value, 800.0f - 20.0f);
    EXPECT_EQ(dock[0].origin.y.value + dock[0].size.height.value, 600.0f - 16.0f);
    EXPECT_EQ(dock[0].size.width.value, 67.0f) << "the launcher at a 16 px rem";
    EXPECT_EQ(targets("vael.write").size(), 1u);
    EXPECT_EQ(targets("vael.message").size(), 0u);

    with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { v.open_field(window, c); });
    frame();
    // The field widens over time, so the full 256 px can be measured only once the clock has moved
    // and a frame has been drawn.
    cx->advance_clock(300ms);
    frame();
    frame();
    ASSERT_EQ(targets("vael.message").size(), 1u);
    EXPECT_EQ(targets("vael.dock")[0].size.width.value, 256.0f) << "the open field";

    type("how many words?");
    with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { v.send(window, c); });
    ASSERT_TRUE(run_until([&] {
        // The turn does not exist until the message is under way, so its presence is tested before
        // it is asked whether it ends.
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).turn && VaelTestView::of(v).turn->ends(); });
    }));
    frame();
    cx->advance_clock(300ms);
    frame();
    frame();
    EXPECT_TRUE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).follow_up_open; }));
    EXPECT_EQ(targets("vael.dock").size(), 0u) << "the follow-up field under the caption replaces the dock";
    EXPECT_EQ(targets("vael.caption").size(), 1u);

    auto const dismissed = [&] {
        // Dismissing records the turn's id and leaves the turn in place, which is why the id can
        // still be read after Escape.
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).dismissed_turn == VaelTestView::of(v).turn->id; });
    };
    // Escape in the page puts away only what reading along shows; the answer stays.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { window.input()->focus(w.focus_handle(), c); });
    frame();
    key("escape");
    EXPECT_FALSE(dismissed());
    EXPECT_EQ(targets("vael.caption").size(), 1u);

    // In the follow-up field it dismisses the answer; the empty field stays for the next message.
    with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { window.input()->focus(VaelTestView::of(v).message_field.read(c).focus_handle, c); });
    frame();
    key("escape");
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return v.shows(); }), Shown::Nothing);
}

TEST_F(VaelDockTest, APutDownFigureGoesHomeAfterFifteenSecondsOfIdleLooks)
{
    open_on_page();
    auto const pointer = targets("vael.pointer");
    ASSERT_EQ(pointer.size(), 1u);
    // The grip is well inside the figure's target, so the press lands on the figure.
    vorn::Point<vorn::Pixels> const grip{pointer[0].origin.x + px(18), pointer[0].origin.y + px(22)};
    // A press without a move picks the figure up and puts it down where it was.
    platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), grip, {}, 1, false});
    cx->run_until_parked();
    // The press alone starts the carry, before the pointer has moved.
    EXPECT_TRUE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).carrying.has_value(); }));
    frame();
    platform->simulate_input(vorn::MouseMoveEvent{{grip.x - px(200), grip.y - px(100)}, vorn::MouseButton::left(), {}});
    cx->run_until_parked();
    frame();
    platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), {grip.x - px(200), grip.y - px(100)}, {}, 1});
    cx->run_until_parked();
    frame();
    auto const put_down = [&] {
        // Gives a copy of the put-down, empty once the figure has gone home.
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).carry.put_down; });
    };
    ASSERT_TRUE(put_down());
    // The kept point lies 9 px right and 15 px down from the target's corner. The move of -200 and
    // -100 is added to it, and where inside the figure the grip was makes no difference.
    EXPECT_EQ(put_down()->at, (vorn::Point<vorn::Pixels>{pointer[0].origin.x + px(9 - 200), pointer[0].origin.y + px(15 - 100)}));
    EXPECT_TRUE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).carry.rest_timer.has_value(); }))
        << "an idle figure starts its wait";
    // The checks after 14 s and after one second more put the end of the wait between the two.
    cx->advance_clock(14s);
    frame();
    EXPECT_TRUE(put_down()) << "it stays put for 15 s";
    cx->advance_clock(1s);
    frame();
    EXPECT_FALSE(put_down()) << "then it goes home";
}

// The press that picks the figure up in the test before must pass through to the control here,
// because the figure is pointing at it and covers it.
TEST_F(VaelDockTest, AFigurePointingAtAControlLeavesTheWritersPressToTheControl)
{
    open_on_page();
    api::vael::run::Action action;
    // Carrying out a page deletion brings up the confirmation, and the task stays unfinished until
    // that is answered.
    action.command = api::vael::command::Command::of(api::vael::command::PageDeletion{"project-salt-road", "page-salt-road-3"});
    // Shared with the detached task, which sets it when the deletion has been answered.
    auto ended = std::make_shared<bool>(false);
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        c.spawn([carried = w.carry_out_vael(action, window, c), ended](vorn::WeakEntity<Workspace>, vorn::AsyncApp) mutable -> vorn::Task<void> {
             (void)co_await std::move(carried);
             *ended = true;
         }).detach();
        return 0;
    });
    auto const arrived = [&] {
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).aimed->has_value(); });
    };
    // Small steps with a frame each let the figure fly, for at most 400 × 20 ms = 8 s on the
    // test's clock.
    for (int step = 0; step < 400 && !arrived(); ++step) {
        cx->advance_clock(20ms);
        frame();
    }
    ASSERT_TRUE(arrived()) << "the figure reaches the dialog's Delete";
    auto const accept = targets("confirmation.accept");
    auto const pointer = targets("vael.pointer");
    ASSERT_EQ(accept.size(), 1u);
    ASSERT_EQ(pointer.size(), 1u);
    vorn::Point<vorn::Pixels> const middle{accept[0].origin.x + accept[0].size.width / 2.0f, accept[0].origin.y + accept[0].size.height / 2.0f};
    // Had the figure not covered this point, the press would reach the button anyway and prove
    // nothing about the figure.
    ASSERT_TRUE(pointer[0].contains(middle)) << "the pointing figure sits on the control's middle";
    platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), middle, {}, 1, false});
    platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), middle, {}, 1});
    // The deletion is completed by further work after the click, so the clock and the frames go on
    // until the task reports back.
    for (int step = 0; step < 400 && !*ended; ++step) {
        cx->advance_clock(20ms);
        frame();
    }
    EXPECT_TRUE(*ended) << "the deletion is answered";
    EXPECT_FALSE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).carrying.has_value(); })) << "the figure is not picked up";
    EXPECT_FALSE(service->requests_to("DELETE", "/api/v1/pages/page-salt-road-3").empty()) << "the writer's click deletes the page";
}

TEST_F(VaelDockTest, TheMenuOpensBesideTheFigureAndAPressThatClosedItDoesNotReopenIt)
{
    open_on_page();
    auto const open_menu = [&] {
        with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { v.open_menu(window, c); });
        frame();
    };
    auto const menu = [&] {
        // The slot is shared by menus of several owners, so the owner is checked and not merely
        // that a menu is open.
        return read([](Workspace const& w, vorn::App&) { return w.menu_owner() && w.menu_owner()->is<menus::MenuOwner::Vael>(); });
    };
    open_menu();
    ASSERT_TRUE(menu());
    EXPECT_TRUE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { return v.menu_open(c); }));
    auto const placed = read([](Workspace const& w, vorn::App&) { return w.menu_slot().open->placement.point; });
    auto const figure = targets("vael.pointer")[0];
    // The figure rests 44 px right of the column: a 12 rem menu does not fit on its right.
    float const right = figure.origin.x.value + figure.size.width.value + 8.0f;
    // The menu goes right of the figure if its 192 px and 8 px to the window's edge fit. A figure
    // ending at 592 gives 600 + 192 + 8 = 800, which still fits; one pixel more puts the menu 8 px
    // left of the figure.
    EXPECT_EQ(placed.x.value, right + 192.0f + 8.0f > 800.0f ? figure.origin.x.value - 8.0f - 192.0f : right);
    EXPECT_EQ(placed.y, figure.origin.y);

    // A press outside closes it; the same press reaching the figure within 400 ms leaves it closed.
    platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), {px(300), px(300)}, {}, 1, false});
    cx->run_until_parked();
    frame();
    ASSERT_FALSE(menu());
    // One millisecond inside the 400 ms, so the call must be ignored.
    cx->advance_clock(399ms);
    open_menu();
    EXPECT_FALSE(menu());
    // This stretch is longer than 400 ms by itself, so the menu opens whether or not the ignored
    // call had started the wait again.
    cx->advance_clock(401ms);
    open_menu();
    EXPECT_TRUE(menu()) << "a later press opens it";
}

TEST_F(VaelDockTest, QuickStayOnTopChangesAreKeptInTheOrderMade)
{
    open_on_page();
    // Each change speaks; without waiting, the writes overtake nothing.
    for (bool on : {false, true, false, true, false}) {
        // The app is not run between the changes, so all five are made before any wait for their
        // writes. The last is false, so "off" must be what is stored.
        with_vael([on](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.stay_on_top(on, c); });
    }
    cx->run_until_parked();
    // A store opened anew reads what was written down, not what the companion holds in memory.
    EXPECT_EQ(local::LocalStore::open(*store).setting(keys::stays_on_top).value(), std::optional<std::string>("off"));
    // Later sentences replace earlier ones, so the one left belongs to the last change.
    EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return std::string(VaelTestView::of(v).saying->text.view()); }),
              "Okay, I'll stay in Orlith's window.");
    cx->advance_clock(4s);
    cx->run_until_parked();
    EXPECT_FALSE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).saying.has_value(); })) << "said for 4 s";
}

// The answer row's buttons as assistive technology reads them from the frame, for turns that
// ended in the ways that change the row.
TEST_F(VaelDockTest, TheAnswerRowOffersWhatTheTurnAllows)
{
    open_on_page();
    platform->simulate_a11y_activation();
    // A second lets the figure and its caption finish coming in.
    auto const labels = [&] {
        frame();
        cx->advance_clock(1s);
        frame();
        frame();
        std::set<std::string> found;
        // The latest update holds the frame just drawn. A set is enough because the rows ask
        // whether a label is there, not where or how often.
        for (auto const& [id, node] : platform->a11y_updates.back().nodes) {
            found.insert(std::string(node.label.view()));
        }
        return found;
    };
    struct Case {
        char const* name;
        std::function<void(Vael&)> ends;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    std::string const failed_chat = "Couldn\u2019t open the chat. Try again";
    // Undo needs an edit and a run that succeeded. A failed hand-over or a copy counts only for
    // the turn whose id it carries, so "run-earlier" leaves the row of "run-1" alone.
    std::vector<Case> const cases = {
        {"an answer that changed nothing",
         [](Vael& v) { VaelTestView::of(v).turn->answer = "This page has **64** words."; },
         {"Continue in chat", "Copy answer"}, {"Undo", "Copied"}},
        {"an edit that succeeded, its hand-over failed, copied",
         [](Vael& v) {
             VaelTestView::of(v).turn->answer = "I tightened it.";
             VaelTestView::of(v).turn->edited = true;
             VaelTestView::of(v).continuing = Continuing{Continuing::State::Failed, VaelTestView::of(v).turn->id};
             VaelTestView::of(v).copied = VaelTestView::of(v).turn->id;
         },
         {"Undo", failed_chat, "Copied"}, {"Continue in chat", "Copy answer"}},
        {"an edit in a run that then failed",
         [](Vael& v) {
             VaelTestView::of(v).turn->answer = "I tightened it.";
             VaelTestView::of(v).turn->edited = true;
             VaelTestView::of(v).turn->state = api::vael::run::RunState::failed;
         },
         {"Continue in chat", "Copy answer"}, {"Undo"}},
        {"a hand-over failed for an earlier turn",
         [](Vael& v) {
             VaelTestView::of(v).turn->answer = "Done.";
             VaelTestView::of(v).continuing = Continuing{Continuing::State::Failed, "run-earlier"};
         },
         {"Continue in chat"}, {failed_chat}},
        {"a run still going with nothing to say yet",
         [](Vael& v) { VaelTestView::of(v).turn->state = api::vael::run::RunState::running; },
         {}, {"Continue in chat", "Copy answer", "Undo"}},
    };
    for (auto const& c : cases) {
        with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>& vc) {
            VaelTestView::of(v).turn.emplace("run-1", api::vael::SubmissionMode::act);
            // Each row starts from a succeeded turn with no hand-over and nothing copied, or marks
            // from an earlier row would carry over, as the turns share one id.
            VaelTestView::of(v).turn->state = api::vael::run::RunState::succeeded;
            VaelTestView::of(v).continuing = {};
            VaelTestView::of(v).copied.reset();
            c.ends(v);
            vc.notify();
        });
        auto const found = labels();
        for (auto const& label : c.shown) {
            EXPECT_TRUE(found.contains(label)) << c.name << ": " << label;
        }
        for (auto const& label : c.absent) {
            EXPECT_FALSE(found.contains(label)) << c.name << ": " << label;
        }
        // The caption is there in every row, so a missing label means a missing button and not a
        // missing caption.
        EXPECT_EQ(targets("vael.caption").size(), 1u) << c.name;
    }
}

// What the caption says is a live status with its whole text, which a screen reader speaks as it
// shows: an answer once it has arrived, without its Markdown, and a turn's failure line.
TEST_F(VaelDockTest, TheCaptionIsHeardWholeOnceItsAnswerHasArrived)
{
    open_on_page();
    platform->simulate_a11y_activation();
    auto const heard = [&] {
        frame();
        cx->advance_clock(1s);
        frame();
        frame();
        std::vector<std::string> found;
        for (auto const& [id, node] : platform->a11y_updates.back().nodes) {
            // What a reader would speak: a live status with a text (the page's save status has none here).
            if (node.role == vorn::A11yRole::Status && node.live && !node.label.empty()) {
                found.emplace_back(node.label.view());
            }
        }
        return found;
    };
    struct Case {
        char const* name;
        std::function<void(turn::Turn&)> turn;
        std::vector<std::string> heard;
    };
    // Text still streaming gives no live label, so a reader does not hear it in pieces. The
    // finished answer loses its bold marks, its list dashes and the blank line, and its items stay
    // on lines of their own.
    std::vector<Case> const cases = {
        {"an answer still arriving",
         [](turn::Turn& t) {
             t.streamed = "This page has **64**";
             t.state = api::vael::run::RunState::running;
         },
         {}},
        {"the answer arrived",
         [](turn::Turn& t) {
             t.answer = "This page has **64** words:\n\n- one\n- two";
             t.state = api::vael::run::RunState::succeeded;
         },
         {"This page has 64 words:\none\ntwo"}},
        {"a failure line",
         [](turn::Turn& t) {
             t.failure = util::SharedString::from_static("The writing could not be generated.");
             t.state = api::vael::run::RunState::failed;
         },
         {"The writing could not be generated."}},
    };
    for (auto const& c : cases) {
        with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>& vc) {
            // A new turn replaces the last row's, so neither its answer nor its failure can be
            // heard again.
            VaelTestView::of(v).turn.emplace("run-1", api::vael::SubmissionMode::act);
            c.turn(*VaelTestView::of(v).turn);
            vc.notify();
        });
        // The whole list is compared, so a text spoken twice would fail as well as one that is
        // missing.
        EXPECT_EQ(heard(), c.heard) << c.name;
    }
}

TEST_F(VaelDockTest, ADemonstrationsCardIsAGroupNamedWithItsStepAndTitle)
{
    open_on_page();
    platform->simulate_a11y_activation();
    auto const groups = [&] {
        frame();
        cx->advance_clock(1s);
        frame();
        frame();
        std::vector<std::string> found;
        for (auto const& [id, node] : platform->a11y_updates.back().nodes) {
            // The prefix leaves out other groups on the page, so an empty list means that there is
            // no card.
            if (node.role == vorn::A11yRole::Group && node.label.view().starts_with("Vael \u00b7")) {
                found.emplace_back(node.label.view());
            }
        }
        return found;
    };
    struct Case {
        char const* what;
        bool demonstrates;
        std::optional<guidance::Presented> presented;
        std::vector<std::string> groups;
    };
    // A card needs both a demonstration and something presented. Step 2 of 5 reads "2 of 5"
    // followed by the title, while the same step without a demonstration gives no group.
    Case const cases[] = {
        {"a demonstration at its second step of five", true, guidance::Presented{util::SharedString::from_static("Minimal Mode"), 2, 5},
         {"Vael \u00b7 2 of 5 \u00b7 Minimal Mode"}},
        {"a demonstration that presented nothing yet", true, std::nullopt, {}},
        {"guide mode", false, guidance::Presented{util::SharedString::from_static("Minimal Mode"), 2, 5}, {}},
    };
    for (auto const& c : cases) {
        with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>& vc) {
            VaelTestView::of(v).turn.emplace("run-1", api::vael::SubmissionMode::act);
            VaelTestView::of(v).turn->answer = "This is Minimal Mode.";
            VaelTestView::of(v).turn->state = api::vael::run::RunState::succeeded;
            guidance::Walkthrough walkthrough;
            walkthrough.status = guidance::Status::paused;
            // The two parts are set independently, which makes it possible to have a presented
            // step with no demonstration.
            if (c.demonstrates) {
                walkthrough.demonstration = guidance::demonstration::Demonstration{};
            }
            walkthrough.presented = c.presented;
            VaelTestView::of(v).walkthrough = std::move(walkthrough);
            vc.notify();
        });
        EXPECT_EQ(groups(), c.groups) << c.what;
    }
}

TEST_F(VaelDockTest, APressWaitsForTheFigureThenHoversTheControlAndPutsThePointerBack)
{
    namespace command = api::vael::command;
    using P = vorn::Point<vorn::Pixels>;
    struct Case {
        char const* what;
        // Frames drawn while the press waits: without them the figure never reaches the row.
        bool drawn;
        char const* page;
        std::chrono::milliseconds earliest;
        std::chrono::milliseconds latest;
    };
    // The rows open different pages, so the place reached by the first cannot satisfy the second.
    // The lower bound of 1500 ms shows that the press really waited, and the upper one that it
    // gave up soon after.
    Case const cases[] = {
        {"a figure that flies to the row", true, "page-salt-road-2", 0ms, 1400ms},
        {"a figure that never arrives waits out 1.5 s", false, "page-salt-road-1", 1500ms, 1520ms},
    };
    open_on_page();
    for (auto const& c : cases) {
        frame();
        auto const row = in_window([&](vorn::Window& window, vorn::App& app) -> std::optional<vorn::Bounds<vorn::Pixels>> {
            // Rows share one id, so the page a target stands for tells them apart.
            for (auto const& t : ui::vael_target::VaelTargets::on_screen(window, app)) {
                if (t.id == "project.page" && t.of && t.of->view() == c.page) {
                    return t.bounds;
                }
            }
            return std::nullopt;
        });
        ASSERT_TRUE(row) << c.what;
        // The resting place is taken before the press so that the return can be checked against
        // it.
        P const rest = in_window([](vorn::Window& window, vorn::App&) { return window.mouse_position(); });
        // The outer optional fills when the opening ends, and its content says whether it
        // succeeded.
        auto done = std::make_shared<std::optional<actions::Carried>>();
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& wc) {
            auto going = w.vael_open(command::Navigation{command::Destination::project, std::string("project-salt-road"),
                                                         std::string(c.page), {}, {}},
                                     window, wc);
            wc.spawn([going = std::move(going), done](vorn::WeakEntity<Workspace>, vorn::AsyncApp) mutable -> vorn::Task<void> {
                  *done = co_await std::move(going);
              }).detach();
        });
        // Where the window's input last saw the pointer: the press moves it there without the platform.
        auto const pointer = [&] {
            return in_window([](vorn::Window& window, vorn::App&) { return window.input() ? window.input()->mouse_position() : P{}; });
        };
        auto const arrived = [&] {
            return with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& vc) { return v.has_arrived(window, vc); });
        };
        std::chrono::milliseconds waited{0};
        bool arrived_then = false;
        // The clock moves 4 ms a round, and `waited` grows only when it does. The 3 s limit ends
        // the loop if the pointer never gets to the row.
        while (pointer() != row->center() && waited < 3s) {
            if (c.drawn) {
                frame();
            }
            cx->run_until_parked();
            // Tested again before the arrival is noted, so `arrived_then` keeps the value from the
            // round before the pointer moved.
            if (pointer() == row->center()) {
                break;
            }
            arrived_then = arrived();
            cx->advance_clock(4ms);
            waited += 4ms;
        }
        EXPECT_EQ(pointer(), row->center()) << c.what << ": the pointer hovers the row";
        EXPECT_GE(waited, c.earliest) << c.what;
        EXPECT_LE(waited, c.latest) << c.what;
        // In the drawn row the figure had arrived first. In the other it never does, and the time
        // limit alone released the press.
        EXPECT_EQ(arrived_then, c.drawn) << c.what << ": the figure stood at the row before the pointer moved";
        EXPECT_FALSE(done->has_value()) << c.what << ": nothing is opened while the row is hovered";

        // 170 ms and then 20 ms more bracket the 180 ms for which the control is hovered.
        cx->advance_clock(170ms);
        cx->run_until_parked();
        EXPECT_EQ(pointer(), row->center()) << c.what << ": still hovered after 170 ms";
        cx->advance_clock(20ms);
        cx->run_until_parked();
        EXPECT_EQ(pointer(), rest) << c.what << ": the pointer is back where the writer left it after 180 ms";
        ASSERT_TRUE(run_until([&] {
            // The rest of the opening also waits on the clock, so every poll moves it on.
            cx->advance_clock(20ms);
            return done->has_value();
        })) << c.what;
        EXPECT_TRUE(done->value().has_value()) << c.what;
        EXPECT_EQ(current(), (Place::Page{"project-salt-road", c.page})) << c.what;
    }
}

}  // namespace workspace::vael::dock_tests
