// The workspace makes its companion only where the deployment offers it.

#include <gtest/gtest.h>

#include "workspace/tests/workspace_fixture.h"
#include "workspace/vael/globals.h"
#include "companion/vael.h"
#include "companion/tests/vael_view.h"

namespace workspace {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class VaelWorkspaceTest : public testing::WorkspaceTest {};

TEST_F(VaelWorkspaceTest, TheCompanionComesWithTheDeployment)
{
    // Opened before the ShowVael global is set, so there must be no companion.
    open();
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.vael(); }));
    workspace.reset();

    // Set before the second open(), because the workspace opened above got no companion without
    // it.
    cx->update([](vorn::App& app) { app.set_global(vael::ShowVael{}); });
    open();
    auto const made = read([](Workspace const& w, vorn::App&) { return w.vael(); });
    // Stops the test here if there is none, as the next line dereferences the result.
    ASSERT_TRUE(made);
    EXPECT_EQ(cx->read_entity(*made, [](vael::Vael const& v, vorn::App&) { return v.shows(); }), vael::Shown::Nothing);
}

TEST_F(VaelWorkspaceTest, ReceiptsReadAgainWhatTheActionChanged)
{
    cx->update([](vorn::App& app) { app.set_global(vael::ShowVael{}); });
    open();
    // Lets the requests that opening causes go out first; otherwise they could land after the
    // counts below and pass for a refresh.
    cx->run_until_parked();
    run_for(std::chrono::milliseconds(100));
    auto const companion = *read([](Workspace const& w, vorn::App&) { return w.vael(); });
    auto const count = [&](std::string_view path) { return service->requests_to("GET", path).size(); };
    auto const projects = count("/api/v1/projects");
    auto const preferences = count("/api/v1/me/preferences");

    namespace run = api::vael::run;
    // Starts from an applied result that names no change; `fill` then sets just the fields a case
    // is about.
    auto receipt = [](std::function<void(run::ActionResult&)> fill) {
        run::Receipt made{api::vael::ActionId{"a"}, run::Outcome::succeeded, run::ActionResult::nothing("Done.")};
        made.result.stage = run::Stage::applied;
        fill(made.result);
        return made;
    };
    // Sets or clears the turn on each call, so no call depends on the one before. The turn lists
    // no actions, and the receipts still cause reads. The wait afterwards gives the requests time
    // to reach the service.
    auto refresh = [&](std::vector<run::Receipt> receipts, bool with_turn) {
        cx->update_entity(companion, [&](vael::Vael& v, vorn::Context<vael::Vael>& c) {
            if (with_turn) {
                vael::VaelTestView::of(v).turn.emplace("t1", api::vael::SubmissionMode::act);
            } else {
                vael::VaelTestView::of(v).turn.reset();
            }
            v.refresh_for(std::move(receipts), c);
        });
        run_for(std::chrono::milliseconds(150));
    };
    // Without a followed turn the receipts are dropped.
    refresh({receipt([](auto& r) { r.renamed = run::Renamed::project; })}, false);
    EXPECT_EQ(count("/api/v1/projects"), projects);

    // Two receipts in one call: the renamed project reads the projects once more, and the
    // preference revision reads the preferences once more.
    refresh({receipt([](auto& r) { r.renamed = run::Renamed::project; }),
             receipt([](auto& r) { r.preference_revision = 4; })},
            true);
    EXPECT_EQ(count("/api/v1/projects"), projects + 1);
    EXPECT_EQ(count("/api/v1/me/preferences"), preferences + 1);

    // A remembered fact refreshes nothing.
    refresh({receipt([](auto& r) { r.memory_id = "m1"; r.renamed = run::Renamed::project; })}, true);
    // The receipt also names a renamed project, but its memory id takes precedence, so the count
    // stays at the one read from before.
    EXPECT_EQ(count("/api/v1/projects"), projects + 1);
}

}  // namespace
}  // namespace workspace
