// The outline panel as it draws through the real text system, icons and renderer, in the light
// and the dark palette, its runs moved on the fake clock: the empty outline of a project with too
// little story, the planning card on its third step, the drafting card with every step done, the
// outcome line of a finished draft, the failure line of a plan, and the generation settings'
// popover with the line of settings that could not be kept.

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/progress_card.h"
#include "workspace/outline/tests/outline_view.h"
#include "workspace/outline/settings_popover.h"
#include "workspace/shell/root.h"
#include "workspace/sidebars/tests/golden_pane.h"

namespace workspace::outline {
namespace {

using namespace std::chrono_literals;
using progress_card::Row;
using progress_card::RunState;

constexpr int width = 440;
constexpr int height = 820;

class OutlineGolden : public testing::GoldenPaneTest {
protected:
    OutlineGolden() : GoldenPaneTest("outline/tests/gl/golden", width, height) {}

    // The outline of `project` beside its page `page`, once its scenes are read.
    void show_outline(std::string const& project, std::string const& page)
    {
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            vorn::Div root = shell::root_element(w.focus_handle(), window, c).bg(theme::ActiveTheme::theme(c).palette().app_background);
            if (auto outline = w.shown_outline()) {
                root = std::move(root).child(vorn::AnyView(*outline));
            }
            return vorn::into_any_element(std::move(root));
        }, true);
        navigate_to_page(project, page);
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.toggle_outline(window, c); });
        outline = read([](Workspace const& w, vorn::App&) { return w.shown_outline(); });
        ASSERT_TRUE(outline);
        ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).loading; }));
        frame();
    }

    Outline const& state() { return cx->read_entity(*outline, [](Outline const& o, vorn::App&) -> Outline const& { return o; }); }

    template <typename F>
    void act(F&& f)
    {
        cx->update_entity(*outline, [&](Outline& o, vorn::Context<Outline>& c) {
            f(o, c);
            c.notify();
        });
        cx->run_until_parked();
    }
    // Moves the fake clock on, so that the cards' ticks come due one after another.
    void wait(runtime::Duration how_long)
    {
        for (auto left = how_long; left > runtime::Duration::zero(); left -= 100ms) {
            cx->advance_clock(100ms);
            cx->run_until_parked();
        }
        frame();
    }
    void expect_both(std::string const& name)
    {
        for (bool dark : {false, true}) {
            set_dark(dark);
            frame();
            expect("outline_" + name, dark);
        }
    }

    std::optional<vorn::Entity<Outline>> outline;
};

TEST_F(OutlineGolden, TheEmptyOutlineOfAProjectWithTooLittleStory)
{
    show_outline("project-untitled", "page-untitled-1");
    ASSERT_TRUE(OutlineTestView::of(state()).scenes.empty());
    expect_both("context_needed");
}

TEST_F(OutlineGolden, ThePlanningCardOnItsThirdStepAndAPlansFailureLine)
{
    show_outline("project-long-winter", "page-long-winter-draft");
    act([](Outline& o, vorn::Context<Outline>& c) {
        OutlineTestView::of(o).planning.run = RunState{.step = "scene_concepts", .running = true};
        OutlineTestView::of(o).planning.message = "Planning scenes: concepts";
        o.follow_planning(c);
    });
    // Step 1 for 700 ms and step 2 for 900 ms, then step 3, where the run is.
    wait(1700ms);
    ASSERT_EQ(OutlineTestView::of(state()).planning.card.current(), 3);
    expect_both("planning_card");

    act([](Outline& o, vorn::Context<Outline>& c) {
        OutlineTestView::of(o).planning.part.fail(std::string(planning::failed_text));
        o.follow_planning(c);
    });
    ASSERT_FALSE(OutlineTestView::of(state()).planning.card.current()) << "a run that stopped short hides its card at once";
    expect_both("planning_failed");
}

TEST_F(OutlineGolden, TheDraftingCardWithEveryStepDoneThenItsOutcomeLine)
{
    show_outline("project-salt-road", "page-salt-road-1");
    act([](Outline& o, vorn::Context<Outline>& c) {
        OutlineTestView::of(o).drafting.run = RunState{.workflow_stage = "load_scenes", .stage_status = "active", .running = true};
        OutlineTestView::of(o).drafting.message = "Starting page generation...";
        o.follow_drafting(c);
        o.drafted(realtime::tessaline::DraftEvent(realtime::tessaline::Progress{
                      .progress = 100.0f, .workflow_stage = std::string("save_page"), .stage_status = std::string("completed")}),
                  c);
    });
    // The steps caught up at their minimums (5 s, 5 s, 10 s, then none): the saved page is the
    // last step, done while the run still streams.
    wait(20100ms);
    ASSERT_EQ(OutlineTestView::of(state()).drafting.card.current(), 5);
    ASSERT_EQ(OutlineTestView::of(state()).drafting.card.rows(), (std::array<Row, 5>{Row::Done, Row::Done, Row::Done, Row::Done, Row::Done}));
    ASSERT_FALSE(OutlineTestView::of(state()).drafting.card.finishing());
    expect_both("drafting_done");

    act([](Outline& o, vorn::Context<Outline>& c) {
        o.drafted(realtime::tessaline::DraftEvent(realtime::tessaline::DraftFinished{
                      .succeeded = true, .summary = realtime::tessaline::DraftSummary{3, 3600}}),
                  c);
    });
    ASSERT_TRUE(OutlineTestView::of(state()).drafting.card.finishing()) << "the finished card is drawn transparent for its hold";
    wait(1000ms);
    ASSERT_FALSE(OutlineTestView::of(state()).drafting.card.current()) << "and then goes";
    ASSERT_EQ(OutlineTestView::of(state()).drafting.message, "Complete! Generated 3 pages (3600 words)");
    expect_both("drafted");
}

TEST_F(OutlineGolden, ThePopoverSayingItsSettingsCouldNotBeKept)
{
    show_outline("project-salt-road", "page-salt-road-1");
    in_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(*outline, [&](Outline& o, vorn::Context<Outline>& c) { o.open_settings(window, c); });
    });
    cx->run_until_parked();
    auto const popover = cx->read_entity(*outline, [](Outline const& o, vorn::App&) { return OutlineTestView::of(o).menu.open->view; });
    cx->update_entity(vorn::Entity<settings_popover::SettingsPopover>(popover.entity()),
                      [](settings_popover::SettingsPopover& p, vorn::Context<settings_popover::SettingsPopover>& c) {
                          p.set_auto_words(false, c);
                          p.saved(std::unexpected(std::string(settings::keep_failed)), c);
                      });
    wait(500ms);
    expect_both("popover_error");
}

}  // namespace
}  // namespace workspace::outline
