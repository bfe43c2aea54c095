// What a receipt of the companion's action makes the workspace read again.

#include <functional>

#include <gtest/gtest.h>

#include "companion/turn/refresh.h"

namespace workspace::vael::refresh {
namespace {

namespace run = api::vael::run;

// The fill function runs last, after the outcome and stage are in place, so a case can override
// anything set here. The defaults, succeeded and saved, describe a change that went through; the
// failure cases pass their own pair, since a failed outcome can still leave a change standing.
run::Receipt receipt(std::function<void(run::ActionResult&)> fill, run::Outcome outcome = run::Outcome::succeeded,
                     run::Stage stage = run::Stage::saved)
{
    // The result starts from one that reports nothing, so what tells two cases apart is the fields
    // their fill sets, together with the outcome and stage.
    run::Receipt made{api::vael::ActionId{"a"}, outcome, run::ActionResult::nothing("Done.")};
    made.result.stage = stage;
    fill(made.result);
    return made;
}

// Each row gives plan() a receipt, whether the change was made on the service's side, and what is
// on screen, and compares the plan as a value. An empty {} therefore expects a default Plan, and a
// flag set without need fails the row just as a missing one does.
TEST(RefreshTest, WhatEachReceiptReadsAgain)
{
    // The positions are the project whose canvas is open, the project whose outline is open, the
    // open page, and whether a live session holds that page.
    Shown const on_page{std::nullopt, std::nullopt, "p1", false};
    Shown const on_canvas{"pr", std::nullopt, std::nullopt, false};
    // This one has both an outline and page p1 open, so a receipt naming scenes and p1 together
    // shows that the scenes win.
    Shown const on_outline{std::nullopt, "pr", "p1", false};
    struct Case {
        char const* name;
        run::Receipt receipt;
        bool service_side;
        Shown shown;
        Plan plan;
    };
    // Several rows differ from a neighbour in one input. Revision 3 on a failed receipt gives an
    // empty plan at stage none and read_settings at stage applied; page p1 reloads when changed on
    // the service's side and not when the client changed it.
    Case const cases[] = {
        {"a memory refreshes nothing",
         receipt([](auto& r) { r.memory_id = "m"; r.preference_revision = 3; r.page_id = "p1"; }), true, on_page, {}},
        {"a failure that changed nothing refreshes nothing",
         receipt([](auto& r) { r.preference_revision = 3; }, run::Outcome::failed, run::Stage::none), false, on_page, {}},
        {"a failure whose change stands refreshes",
         receipt([](auto& r) { r.preference_revision = 3; }, run::Outcome::failed, run::Stage::applied), false, on_page,
         {.read_settings = true}},
        {"settings and profile",
         receipt([](auto& r) { r.preference_revision = 3; r.profile_field = "name"; }), false, on_page,
         {.read_settings = true, .reload_profile = true}},
        {"a service-side page change reloads the open page",
         receipt([](auto& r) { r.page_id = "p1"; }), true, on_page, {.reload_page = true}},
        {"the client's own page change does not",
         receipt([](auto& r) { r.page_id = "p1"; }), false, on_page, {}},
        {"another page than the open one does not",
         receipt([](auto& r) { r.page_id = "p2"; }), true, on_page, {}},
        {"a live page held by its session does not",
         receipt([](auto& r) { r.page_id = "p1"; }), true, Shown{std::nullopt, std::nullopt, "p1", true}, {}},
        {"scenes read the open outline's scenes, never the page",
         receipt([](auto& r) { r.project_id = "pr"; r.scene_ids = {"s"}; r.page_id = "p1"; }), true, on_outline,
         {.read_scenes = true}},
        {"a renamed project reloads the projects only",
         receipt([](auto& r) { r.project_id = "pr"; r.renamed = run::Renamed::project; r.page_id = "p1"; }), true,
         on_page, {.library = Library::projects}},
        {"a renamed page reloads the pages",
         receipt([](auto& r) { r.renamed = run::Renamed::page; }), false, on_page, {.library = Library::pages}},
        {"made cards on their canvas are handed over and the cards reloaded",
         receipt([](auto& r) { r.project_id = "pr"; r.card_ids = {"c1", "c2"}; }), false, on_canvas,
         {.made_cards = MadeCards{"pr", {"c1", "c2"}}, .hand_over_cards = true, .refresh_cards = true}},
        {"made cards elsewhere are kept for later",
         receipt([](auto& r) { r.project_id = "pr"; r.card_ids = {"c1"}; }), false, on_page,
         {.made_cards = MadeCards{"pr", {"c1"}}}},
        {"a link reloads the canvas's cards only",
         receipt([](auto& r) { r.project_id = "pr"; r.relation_id = "l"; }), false, on_canvas, {.refresh_cards = true}},
        {"a project change outdates its contents with the library step",
         receipt([](auto& r) { r.project_id = "pr"; }), false, on_page, {.outdate_contents = "pr"}},
        {"an import's pages reach the library the same way",
         receipt([](auto& r) {
             // The import ids add nothing to the expected plan: the project id alone leads to
             // outdate_contents "pr", as in the row for a plain project change.
             r.project_id = "pr";
             r.import_ids = {"import-1", "import-2"};
         }),
         false, on_page, {.outdate_contents = "pr"}},
        {"the project's voice changes no contents",
         receipt([](auto& r) { r.project_id = "pr"; r.project_voice_revision = 2; }), false, on_page, {}},
    };
    for (auto const& c : cases) {
        // The row's name is printed on a mismatch, and the loop goes on to the remaining rows.
        EXPECT_EQ(plan(c.receipt, c.service_side, c.shown), c.plan) << c.name;
    }
}

}  // namespace
}  // namespace workspace::vael::refresh
