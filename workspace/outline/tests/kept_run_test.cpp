// The planning run kept on this computer, with the outline of The Long Winter beside its page and
// no realtime channel: writes and removals of the record reach the store in the order asked, and
// a kept run that cannot be followed again retries on the fake clock every two seconds until it
// is past its age limit, then fails and removes its record.

#include <gtest/gtest.h>

#include "workspace/outline/outline.h"
#include "workspace/outline/progress_card.h"
#include "workspace/outline/tests/outline_view.h"
#include "workspace/outline/planning/recovery.h"
#include "workspace/tests/workspace_fixture.h"

namespace workspace::outline::tests {
namespace {

using namespace std::chrono_literals;
using navigation::Place;

constexpr std::string_view project = "project-long-winter";
std::string const run_id = "intelligent_scenes_0b7f4b9e-8a53-4f5e-9d7c-1f0c6b8d2a11";

class OutlineKeptRunTest : public testing::WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        open();
        key = planning::recovery::key(connect().signed_in().user_id(), project);
    }
    void TearDown() override
    {
        outline.reset();
        WorkspaceTest::TearDown();
    }

    // The outline beside the project's first page, built now (reading any kept run).
    void show_outline()
    {
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.navigate(Place::Page{std::string(project), "page-long-winter-draft"}, window, c);
        });
        ASSERT_TRUE(run_until([&] {
            return read([](Workspace const& w, vorn::App& app) {
                auto view = w.open_view();
                return view && app.read_entity(*view).draft() != nullptr;
            });
        }));
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.toggle_outline(window, c); });
        outline = read([](Workspace const& w, vorn::App&) { return w.shown_outline(); });
        ASSERT_TRUE(outline);
        ASSERT_TRUE(run_until([&] { return !OutlineTestView::of(state()).loading; }));
    }

    Outline const& state() { return cx->read_entity(*outline, [](Outline const& o, vorn::App&) -> Outline const& { return o; }); }

    std::optional<std::string> kept()
    {
        cx->run_until_parked();
        return local::LocalStore::open(*store).setting(key).value();
    }

    std::uint64_t wall_ms()
    {
        return cx->update([](vorn::App& app) { return planning::recovery::now_ms(app.background_executor().scheduler()->clock()->utc_now()); });
    }

    std::string key;
    std::optional<vorn::Entity<Outline>> outline;
};

TEST_F(OutlineKeptRunTest, WritesAndRemovalsReachTheStoreInTheOrderAsked)
{
    show_outline();
    struct Case {
        char const* what;
        std::vector<std::optional<std::string>> asked;
        bool kept;
    };
    std::vector<Case> const cases{
        {"written then removed", {run_id, std::nullopt}, false},
        {"removed then written", {std::nullopt, run_id}, true},
        {"written, removed, written", {run_id, std::nullopt, run_id}, true},
    };
    for (auto const& c : cases) {
        // All asked within one update, before any of them ran.
        cx->update_entity(*outline, [&](Outline& o, vorn::Context<Outline>& cx) {
            for (auto const& id : c.asked) {
                o.keep_planning_run(id, cx);
            }
        });
        auto const record = kept();
        EXPECT_EQ(record.has_value(), c.kept) << c.what;
        if (record) {
            EXPECT_EQ(planning::recovery::KeptRun::read(*record).value().session_id, run_id) << c.what;
        }
    }
}

TEST_F(OutlineKeptRunTest, AKeptRunThatCannotBeReachedRetriesEveryTwoSecondsWhileYoungEnough)
{
    ASSERT_TRUE(local::LocalStore::open(*store).keep_setting(key, planning::recovery::KeptRun{run_id, wall_ms() - 60'000}.json()));
    show_outline();
    ASSERT_TRUE(run_until([&] { return OutlineTestView::of(state()).planning.run.running; }));
    EXPECT_EQ(OutlineTestView::of(state()).planning.message, "Reconnecting to scene generation...");
    for (int attempt = 0; attempt < 5; ++attempt) {
        cx->advance_clock(2s);
        cx->run_until_parked();
        EXPECT_TRUE(OutlineTestView::of(state()).planning.run.running) << "attempt " << attempt;
        EXPECT_TRUE(OutlineTestView::of(state()).planning.task.has_value()) << "attempt " << attempt;
        EXPECT_FALSE(OutlineTestView::of(state()).planning.failed) << "attempt " << attempt;
    }
    EXPECT_TRUE(kept().has_value()) << "the run is kept while it is followed";
}

TEST_F(OutlineKeptRunTest, AKeptRunPastItsAgeLimitWhileRetryingFailsAndIsRemoved)
{
    // Young enough to be followed again when read, old enough to pass its limit within seconds.
    ASSERT_TRUE(local::LocalStore::open(*store).keep_setting(
        key, planning::recovery::KeptRun{run_id, wall_ms() - planning::recovery::age_limit_ms + 2'000}.json()));
    show_outline();
    // The age is the wall clock's: the retries go on, each two seconds later on the fake clock,
    // until that much real time has passed.
    for (int turn = 0; turn < 300 && !OutlineTestView::of(state()).planning.failed; ++turn) {
        cx->advance_clock(2s);
        cx->run_until_parked();
        run_for(50ms);
    }
    ASSERT_TRUE(OutlineTestView::of(state()).planning.failed) << "past its limit the retries end";
    EXPECT_FALSE(OutlineTestView::of(state()).planning.run.running);
    EXPECT_FALSE(OutlineTestView::of(state()).planning.task.has_value());
    EXPECT_EQ(OutlineTestView::of(state()).planning.message, planning::failed_text) << "the last error, unreachable, says the plan failed";
    EXPECT_FALSE(kept().has_value()) << "the record is removed";
}

}  // namespace
}  // namespace workspace::outline::tests
