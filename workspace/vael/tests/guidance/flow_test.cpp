// The demonstration engine in a workspace window over a loaded page, on the fake clock: looks and
// their fence, waits, captions, presses of the page's own controls, selections and requests.

#include <memory>

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "companion/guidance/demonstration/fence.h"
#include "companion/guidance/demonstration/flow.h"
#include "companion/guidance/demonstration/recipes/recipes.h"
#include "companion/guidance/demonstration/step.h"
#include "workspace/vael/tests/dock_fixture.h"
#include "workspace/workspace.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::guidance::demonstration {
namespace {

using namespace std::chrono_literals;
using api::vael::context::Capability;
using api::vael::context::Guidance;

// Runs single acts and whole recipes of the demonstration engine against a real page. A test gives
// the companion a walkthrough with demonstrate(), makes a Flow over it and hands the act to
// start() or finish(), which move the fake clock until it settles. A refusal comes back as a
// sentence, which refusal() turns into text for comparing. flow() builds a new value at every
// call, so what must last from one act to the next, such as the finished steps or a request
// already made, has to sit in the companion's walkthrough. The first two tests check plain
// functions and need no window.
TEST(ReadingTimeTest, ACaptionIsGivenTwoHundredMillisecondsAWordWithinItsBounds)
{
    auto words = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            // Words after the first are preceded by two spaces, so a count of single spaces would
            // come out too high: a run of blanks has to count as one gap.
            text += i == 0 ? "word" : "  word";
        }
        return text;
    };
    struct Case {
        std::string caption;
        vorn::Duration wait;
    };
    // At 200 ms a word, 12 words give 2400 ms, the lower bound, and 25 give 5000. 31 words would
    // give 6200 and are held to 6000. Blank and empty captions have no words and are raised to
    // 2400.
    Case const cases[] = {
        {words(12), 2400ms}, {words(13), 2600ms}, {words(25), 5000ms}, {words(31), 6000ms}, {"   \t \n ", 2400ms}, {"", 2400ms},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(reading_time(c.caption), c.wait) << '"' << c.caption << '"';
    }
}

TEST(NamesTest, OnlyTheListedControlsOptionsAndSuggestionsArePressed)
{
    EXPECT_TRUE(allowed("editor.minimal.exit"));
    EXPECT_TRUE(allowed("editor.outline.continue"));
    // One letter short of a listed name: the match is on the whole name, not on a beginning.
    EXPECT_FALSE(allowed("editor.minimal.exi"));
    EXPECT_FALSE(allowed("confirmation.accept"));
    EXPECT_EQ(rewrite_option_target("show_dont_tell"), "editor.rewrite.option.show_dont_tell");
    EXPECT_EQ(rewrite_option_target("Flow"), std::nullopt);
    // An empty option gives nothing, rather than the bare prefix "editor.rewrite.option." as a
    // target.
    EXPECT_EQ(rewrite_option_target(""), std::nullopt);
    EXPECT_TRUE(is_caret_suggestion("editor.caret.option.complete_sentence"));
    EXPECT_FALSE(is_caret_suggestion("editor.caret.option")) << "19 bytes, no final point";
    EXPECT_EQ(target(Named::CriticalMistakes), "editor.checks.run.critical_mistakes");
    EXPECT_EQ(target(RewriteMenu::Enhance), "editor.rewrite.enhance");
}

// A recipe step that notes its number and the step the flow says is under way.
Acted noting(Flow flow, std::shared_ptr<std::vector<std::pair<int, std::uint64_t>>> played, int number)
{
    // The step's own number is noted beside its place in the recipe, so a test can tell which step
    // ran from where it ran. Flow and list are taken by value because a coroutine's parameters
    // must last across its suspensions.
    played->emplace_back(number, flow.step);
    co_return Outcome<>{};
}

// Ends at once with the given sentence, standing for a step that can't be carried out.
Acted refusing(Flow, util::SharedString sentence) { co_return std::unexpected(sentence); }

class FlowTest : public fixture::VaelDockTest {
protected:
    void SetUp() override
    {
        VaelDockTest::SetUp();
        open_on_page();
        // The frame puts the page's controls on screen, so that targets such as editor.options can
        // be found from the start of a test.
        frame();
    }

    // A demonstration under way on the page as it is now.
    void demonstrate()
    {
        with_vael([&](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) {
            // The fence records the place as it is at this moment. Later looks compare against it,
            // so a test that changes the window's root must do so before calling demonstrate().
            auto const fence = Fence::of(workspace->read(c).vael_context(window, c));
            VaelTestView::of(v).walkthrough = begin(Guidance{.capability = Capability::appearance}, true, fence, "project-salt-road");
        });
    }

    Flow flow()
    {
        auto host = cx->read_entity(*companion, [](Vael const& v, vorn::App&) { return v.host(); });
        Flow made(companion->downgrade(), std::move(host), vorn::AsyncWindowContext(cx->to_async(), *window_handle));
        made.title = util::SharedString::from_static("Writing appearance");
        // Set by hand for acts run outside a recipe, and seen again as "1 of 4" in the caption
        // test. Under play() the steps see their own number instead.
        made.step = 1;
        made.steps = 4;
        return made;
    }

    using Result = std::shared_ptr<std::optional<Outcome<>>>;
    // Runs the act as a detached task and returns the slot its outcome will be written to. The
    // slot is shared by the task and the caller, and stays empty while the act is under way.
    [[nodiscard]] Result start(Acted act)
    {
        auto out = std::make_shared<std::optional<Outcome<>>>();
        cx->to_async()
            .foreground_executor()
            .spawn([](Acted act, Result out) -> vorn::Task<void> { *out = co_await std::move(act); }(std::move(act), out))
            .detach();
        // Runs the act as far as it gets without moving the clock, so one that has to wait for
        // time comes back with its slot still empty.
        cx->run_until_parked();
        return out;
    }
    // Frames and the clock go on until the act ends, for at most a minute.
    [[nodiscard]] Outcome<> finish(Acted act)
    {
        auto out = start(std::move(act));
        // 3000 turns of 20 ms make 60 seconds, well past the ten-second deadlines tested here. A
        // frame follows each advance so that the act sees the screen change. An act that ends
        // within start() gets no frame from this loop, which is why tests draw one before reading
        // a control's state.
        for (int step = 0; step < 3000 && !*out; ++step) {
            cx->advance_clock(20ms);
            frame();
        }
        EXPECT_TRUE(*out) << "the act ended";
        // The expectation above doesn't leave the function, so an act that never ended still needs
        // a value here instead of a read of an empty slot.
        return out->value_or(std::unexpected(util::SharedString::from_static("unfinished")));
    }
    std::string refusal(Outcome<> const& outcome) { return outcome ? std::string("success") : outcome.error().str(); }

    std::optional<bool> options_on()
    {
        // Empty when the control isn't on screen. An empty optional equals neither true nor false,
        // so a missing control fails the tests' comparisons too instead of passing for "off".
        return in_window([&](vorn::Window& window, vorn::App& app) -> std::optional<bool> {
            for (auto const& t : ui::vael_target::VaelTargets::on_screen(window, app)) {
                if (t.id == "editor.options") {
                    return t.on;
                }
            }
            return std::nullopt;
        });
    }
    template <typename F>
    void update_editor(F&& f)
    {
        // Needs a page open in the workspace, as SetUp leaves it, because the editor is
        // dereferenced at once.
        auto editor = read([](Workspace const& w, vorn::App& app) { return *w.vael_editor(app); });
        in_window([&](vorn::Window&, vorn::App& app) { editor.update(app, f); });
    }
    editor::Selection selection()
    {
        return read([](Workspace const& w, vorn::App& app) { return w.vael_editor(app)->read(app).selection(); });
    }
};

TEST_F(FlowTest, AGlanceRefusesOnceThePlaceIsNotTheDemonstrations)
{
    demonstrate();
    EXPECT_TRUE(flow().glance());
    // Two layers: the outcome tells whether the look was refused, the value inside it whether the
    // control is there. The star reads the inner one; the check after the move below, without a
    // star, reads the outer.
    EXPECT_TRUE(*flow().has("editor.options"));
    EXPECT_EQ(*flow().label("editor.options"), "Open editor options");
    EXPECT_TRUE(*flow().in_page());
    // Changing the revision alone is enough to make the place a different one.
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).walkthrough->demonstration->fence.revision = "elsewhere"; });
    auto const moved = flow().glance();
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error().view(), sentences::changed);
    EXPECT_FALSE(flow().has("editor.options")) << "queries pass the refusal on";

    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).walkthrough->demonstration.reset(); });
    EXPECT_TRUE(flow().glance()) << "guide mode compares nothing";
}

TEST_F(FlowTest, AControlThatNeverShowsIsRefusedAtItsTenSecondDeadline)
{
    demonstrate();
    auto out = start(flow().ready("editor.never"));
    // 9.9 seconds and then 0.2 more bring the clock to 10.1, so the deadline is caught between the
    // two looks. frame() isn't called, so the refusal can't depend on the test drawing anything.
    cx->advance_clock(9900ms);
    cx->run_until_parked();
    EXPECT_FALSE(*out) << "still looking before the deadline";
    cx->advance_clock(200ms);
    cx->run_until_parked();
    ASSERT_TRUE(*out);
    EXPECT_EQ(refusal(**out), sentences::unavailable);
}

// The workspace under a transfer window that stays open when its close control is pressed: the
// control takes the press, notes when it came and does nothing.
struct HeldTransferWindow {
    vorn::Entity<Workspace> workspace;
    // Shared with the test, which reads the press times after the view has been handed to the app.
    std::shared_ptr<std::vector<vorn::Instant>> presses;

    vorn::AnyElement render(vorn::Window&, vorn::Context<HeldTransferWindow>&)
    {
        // Laid over the workspace and occluding it, so that a press at this spot lands on the
        // close control and not on the page beneath.
        vorn::Div close = vorn::div()
                              .id("held-export-close")
                              .absolute()
                              .top(vorn::px(40))
                              .left(vorn::px(40))
                              .w(vorn::px(24))
                              .h(vorn::px(24))
                              .occlude()
                              .on_click([presses = presses](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
                                  // Taken from the app's own clock, the one the test advances, so
                                  // the press time can be subtracted from the test's later
                                  // reading.
                                  presses->push_back(app.background_executor().now());
                              });
        // The workspace stays in the tree as a child, so the demonstration's page is still the
        // place being shown while this window covers it.
        return vorn::into_any_element(
            vorn::div()
                .relative()
                .size_full()
                .child(vorn::AnyView(workspace))
                .child(ui::vael_target::VaelTarget("export.close", std::move(close)).label(util::SharedString::from_static("Close the export window"))));
    }
};

TEST_F(FlowTest, APreviousWindowThatStaysOpenIsRefusedTenSecondsAfterItsClosePress)
{
    auto presses = std::make_shared<std::vector<vorn::Instant>>();
    auto held = cx->update([&](vorn::App& app) {
        return app.new_entity<HeldTransferWindow>([&](vorn::Context<HeldTransferWindow>&) { return HeldTransferWindow{*workspace, presses}; });
    });
    in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(held)); });
    frame();
    frame();
    demonstrate();
    // Rules out the other refusal: if the place no longer matched, the preparation would stop for
    // that reason and not because of the open window.
    ASSERT_TRUE(flow().glance()) << "the demonstration's place under the held window";

    auto out = start(recipes::prepare(flow(), Capability::import));
    auto const now = [&] { return cx->update([](vorn::App& app) { return app.background_executor().now(); }); };
    // Up to 1500 turns of 20 ms, or 30 seconds, so a refusal that came late would be measured and
    // not cut off.
    for (int step = 0; step < 1500 && !*out; ++step) {
        cx->advance_clock(20ms);
        frame();
    }
    ASSERT_TRUE(*out) << "the preparation ended";
    EXPECT_EQ(refusal(**out), "Close the previous window before starting this walkthrough.");
    ASSERT_EQ(presses->size(), 1u) << "the close control is pressed once";
    // Counted from the press rather than from the start, so time spent before the press doesn't
    // blur the ten seconds.
    auto const waited = now() - presses->front();
    EXPECT_GE(waited, 10s);
    // The 200 ms allow for ten turns of the loop, as the end is noticed between turns.
    EXPECT_LT(waited, 10s + 200ms) << "refused at its deadline, not later";
}

// The workspace under two controls below the fold of the 800 by 600 window: one far down a scrolled
// pane, one laid out past the window's edge in no pane. Each counts its clicks.
struct BelowTheFold {
    vorn::Entity<Workspace> workspace;
    std::shared_ptr<std::pair<int, int>> clicks;

    // The click handler keeps a reference to the counter, so the counter must outlive the element.
    // Both counters lie in the shared pair held by the view and the test.
    static vorn::Div control(std::string_view id, int& count)
    {
        return vorn::div().id(vorn::ElementId(util::SharedString(std::string(id)))).w(vorn::px(160)).h(vorn::px(32)).occlude().on_click(
            [&count](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { ++count; });
    }

    vorn::AnyElement render(vorn::Window&, vorn::Context<BelowTheFold>&)
    {
        // The content is 1400 + 32 + 400 = 1832 high in a pane of 600. The last 400 matter:
        // without them the pane could scroll by 832 at most, leaving the control's foot at 600,
        // flush with the window's edge and with no room for a margin.
        auto pane = vorn::div()
                        .id("fold-pane")
                        .absolute()
                        .top(vorn::px(0))
                        .left(vorn::px(560))
                        .w(vorn::px(200))
                        .h(vorn::px(600))
                        .overflow_y_scroll()
                        .occlude()
                        .child(vorn::div().h(vorn::px(1400)))
                        .child(ui::vael_target::VaelTarget("fold.scrolled", control("fold-scrolled", clicks->first))
                                   .label(util::SharedString::from_static("Scrolled")))
                        .child(vorn::div().h(vorn::px(400)));
        // 300 below the window's foot with no scrolling ancestor, so no amount of scrolling brings
        // it in.
        auto beyond = vorn::div().absolute().top(vorn::px(900)).left(vorn::px(560)).child(
            ui::vael_target::VaelTarget("fold.beyond", control("fold-beyond", clicks->second)).label(util::SharedString::from_static("Beyond")));
        return vorn::into_any_element(
            vorn::div().relative().size_full().child(vorn::AnyView(workspace)).child(std::move(pane)).child(std::move(beyond)));
    }
};

TEST_F(FlowTest, AControlBelowTheFoldIsScrolledIntoViewBeforeItsPressAndOneInNoPaneIsOutOfReach)
{
    auto clicks = std::make_shared<std::pair<int, int>>(0, 0);
    auto fold = cx->update([&](vorn::App& app) {
        return app.new_entity<BelowTheFold>([&](vorn::Context<BelowTheFold>&) { return BelowTheFold{*workspace, clicks}; });
    });
    in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(fold)); });
    frame();
    frame();
    demonstrate();
    // The pane begins at the top of the window, so the control starts out exactly one spacer down.
    ASSERT_EQ(targets("fold.scrolled").front().origin.y.value, 1400.0f);

    // Wanted::any presses whatever the control's state, and the empty last argument asks for no
    // selection to be kept.
    EXPECT_EQ(refusal(finish(flow().press("fold.scrolled", Wanted::any, std::nullopt))), "success");
    EXPECT_EQ(clicks->first, 1) << "the click lands on the control scrolled into view";
    auto const shown = targets("fold.scrolled").front();
    // The foot at 576 leaves 24 above the window's 600. With a height of 32 the control's top is
    // then at 544, so the pane has scrolled by 856.
    EXPECT_EQ(shown.origin.y.value + shown.size.height.value, 576.0f) << "whole, a margin above the window's foot";

    EXPECT_EQ(refusal(finish(flow().press("fold.beyond", Wanted::any, std::nullopt))), sentences::unreached);
    EXPECT_EQ(clicks->second, 0) << "nothing is clicked outside the window";
}

TEST_F(FlowTest, APressClicksTheControlOnlyWhenItIsNotInTheWantedStateAlready)
{
    demonstrate();
    ASSERT_EQ(options_on(), false);
    struct Case {
        Wanted wanted;
        bool on_after;
    };
    // The cases build on each other, so their order matters. From off, "on" presses; "on" again
    // finds it on and leaves it; "any" presses regardless and so turns it off; "off" finds it off
    // and leaves it.
    Case const cases[] = {{Wanted::on, true}, {Wanted::on, true}, {Wanted::any, false}, {Wanted::off, false}};
    for (auto const& c : cases) {
        EXPECT_EQ(refusal(finish(flow().act(Act{Act::Press{"editor.options", c.wanted}}))), "success");
        frame();
        EXPECT_EQ(options_on(), c.on_after) << static_cast<int>(c.wanted);
    }
    // The walkthrough marks the time of a press, and the mark must be gone once the act has ended.
    EXPECT_FALSE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough->pressing; }))
        << "the press span closed";
}

TEST_F(FlowTest, PressesOutsideTheirListsAreRefusedWithTheirSentences)
{
    demonstrate();
    struct Case {
        Act act;
        std::string_view sentence;
    };
    // Three kinds of press, each with its own check and sentence: a page target that isn't a
    // pressable control, a rewrite option that doesn't exist, and a caret suggestion with the
    // prefix but no option name.
    Case const cases[] = {
        {Act{Act::Press{"editor.document"}}, sentences::not_allowed},
        {Act{Act::RewriteOption{"Flow"}}, sentences::no_option},
        {Act{Act::Suggestion{util::SharedString::from_static("editor.caret.option")}}, sentences::not_suggestion},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(refusal(finish(flow().act(c.act))), c.sentence);
    }
    EXPECT_EQ(options_on(), false) << "nothing was pressed";
}

TEST_F(FlowTest, ARequestIsMadeOnceForTheWholeWalkthrough)
{
    demonstrate();
    // Wanted::any makes a second press visible: it would toggle the options off again. With
    // Wanted::on they would stay on whether or not the request was repeated.
    Act const open{Act::Press{"editor.options", Wanted::any}};
    EXPECT_EQ(refusal(finish(flow().request(open))), "success");
    frame();
    EXPECT_EQ(options_on(), true);
    // Paused and resumed, the walkthrough keeps its flag.
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        v.pause_walkthrough(c);
        // Set back to running by hand, so that the same walkthrough goes on with what it already
        // remembers.
        VaelTestView::of(v).walkthrough->status = Status::running;
    });
    // A request already made counts as success, so a resumed recipe can pass this step and go on.
    EXPECT_EQ(refusal(finish(flow().request(open))), "success");
    frame();
    EXPECT_EQ(options_on(), true) << "the second request did not press again";
}

TEST_F(FlowTest, ASelectionJumpsUnderInstantMotionAndSelectsAtOnceWithoutAnimation)
{
    demonstrate();
    // The start, 20, lies past the end, 10. The range isn't turned round: it collapses to a caret
    // at its start.
    EXPECT_EQ(refusal(finish(flow().act(Act{Act::Select{20, 10, true}}))), "success");
    EXPECT_EQ(selection().anchor, 20u);
    EXPECT_EQ(selection().head, 20u) << "from past to places the caret";

    EXPECT_EQ(refusal(finish(flow().act(Act{Act::Select{14, 30, false}}))), "success");
    // Compared as lowest and highest, since the test doesn't fix which end is the anchor.
    EXPECT_EQ(std::min(selection().anchor, selection().head), 14u);
    EXPECT_EQ(std::max(selection().anchor, selection().head), 30u);
    EXPECT_FALSE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough->drag_point.has_value(); }));

    // An animated selection under reduced motion still goes by way of a drag, as the kept drag
    // point below shows, and still ends at 60.
    cx->update([](vorn::App& app) { app.reduced_motion = true; });
    EXPECT_EQ(refusal(finish(flow().act(Act{Act::Select{14, 60, true}}))), "success");
    EXPECT_EQ(std::max(selection().anchor, selection().head), 60u);
    // Both points are read in one update, so nothing can move between taking the drag's head and
    // the pointer's aim.
    auto const [dragged, aimed] = with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) {
        return std::pair{VaelTestView::of(v).walkthrough->drag_point, v.docked_aim(std::nullopt, std::nullopt, window, c).spot};
    });
    ASSERT_TRUE(dragged) << "the drag's head was kept";
    EXPECT_EQ(aimed, *dragged) << "the pointer follows the drag";
}

// The writer's own move wins: a selection changed under a drag stops it, and a press that keeps a
// selection refuses once it is not the one it was given, pressing nothing.
TEST_F(FlowTest, TheWritersOwnSelectionStopsADragAndAPressThatKeepsOne)
{
    demonstrate();
    // Turned off explicitly, because the drag has to spread over several frames for the writer to
    // interrupt it.
    cx->update([](vorn::App& app) { app.reduced_motion = false; });
    auto dragging = start(flow().act(Act{Act::Select{14, 60, true}}));
    // Ten frames of 16 ms are 160 ms: enough to get the drag going, while the assert below makes
    // sure it hasn't ended.
    for (int i = 0; i < 10 && !*dragging; ++i) {
        cx->advance_clock(16ms);
        frame();
    }
    ASSERT_FALSE(*dragging) << "the drag is still under way";
    // Position 3 lies outside the dragged range of 14 to 60, so the caret's place later tells the
    // writer's move from the drag's.
    update_editor([](editor::Editor& e, vorn::Context<editor::Editor>& c) { e.place_caret(3, c); });
    for (int i = 0; i < 10 && !*dragging; ++i) {
        cx->advance_clock(16ms);
        frame();
    }
    ASSERT_TRUE(*dragging);
    EXPECT_EQ(refusal(**dragging), sentences::drag_lost);
    EXPECT_EQ(selection().head, 3u) << "the writer's caret stays where the writer put it";

    // The press is told to keep 14 to 60 while the caret stands at 3, so it has to refuse before
    // touching the control.
    EXPECT_EQ(refusal(finish(flow().press("editor.options", Wanted::on, Selection{14, 60}))), sentences::selection_changed);
    frame();
    EXPECT_EQ(options_on(), false) << "nothing was pressed";
    // The same press with the selection that is really there goes through, which shows that the
    // selection alone caused the refusal.
    EXPECT_EQ(refusal(finish(flow().press("editor.options", Wanted::on, Selection{3, 3}))), "success");
}

TEST_F(FlowTest, AResumedDemonstrationPlaysOnlyTheStepsItHadNotFinished)
{
    demonstrate();
    auto played = std::make_shared<std::vector<std::pair<int, std::uint64_t>>>();
    Recipe recipe;
    for (int number = 1; number <= 6; ++number) {
        recipe.push_back(step(noting, played, number));
    }
    // The 3 is the number of steps already finished: steps 1 to 3 are passed over and the fourth
    // runs first.
    EXPECT_EQ(refusal(finish(play(flow(), recipe, 3))), "success");
    // The place in the recipe keeps counting from the whole, so step 4 sees 4 and not 1.
    EXPECT_EQ(*played, (std::vector<std::pair<int, std::uint64_t>>{{4, 4}, {5, 5}, {6, 6}}));
    // Six, not three: the count covers the steps finished earlier as well as those played now.
    EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough->demonstration->steps_completed; }), 6u);

    // One step shared by two places of a recipe starts afresh each time; a refusal stops the rest.
    played->clear();
    // A step makes a new act each time it is played. A coroutine runs through once, so a shared
    // running act could not serve two places.
    auto const shared = step(noting, played, 7);
    Recipe again{shared, step(refusing, util::SharedString::from_static("Stopped here.")), shared};
    // Put back by hand, as the play before left the count at six.
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).walkthrough->demonstration->steps_completed = 0; });
    EXPECT_EQ(refusal(finish(play(flow(), {shared, shared}, 0))), "success");
    // The same step number twice, with the places 1 and 2 beside it.
    EXPECT_EQ(*played, (std::vector<std::pair<int, std::uint64_t>>{{7, 1}, {7, 2}}));
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).walkthrough->demonstration->steps_completed = 0; });
    EXPECT_EQ(refusal(finish(play(flow(), again, 0))), "Stopped here.");
    // Had the third step still run after the refusal, the count would have gone past one.
    EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough->demonstration->steps_completed; }), 1u)
        << "only the finished step counts";
    EXPECT_EQ(refusal(finish(play(flow(), {}, 0))), "success") << "an empty recipe";
}

TEST_F(FlowTest, ACaptionIsPresentedWithTheDemonstrationsTitleOrItsOwn)
{
    demonstrate();
    // Gives "none" when no caption is up, so a missing one fails with readable text.
    auto presented = [&] {
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
            return VaelTestView::of(v).walkthrough->presented ? VaelTestView::of(v).walkthrough->presented->label() : std::string("none");
        });
    };
    EXPECT_EQ(refusal(finish(flow().show(util::SharedString::from_static("editor.options"),
                                         util::SharedString::from_static("Options holds the page's look.")))),
              "success");
    EXPECT_EQ(presented(), "Vael · 1 of 4 · Writing appearance");
    EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).spotlight->target; }), "editor.options");
    EXPECT_EQ(refusal(finish(flow().show_as(Shown::titled(util::SharedString::from_static("Options")),
                                            util::SharedString::from_static("editor.options"),
                                            util::SharedString::from_static("Here.")))),
              "success");
    // The title given with the caption replaces the flow's own, while the "1 of 4" still comes
    // from the flow.
    EXPECT_EQ(presented(), "Vael · 1 of 4 · Options");
}

}  // namespace
}  // namespace workspace::vael::guidance::demonstration
