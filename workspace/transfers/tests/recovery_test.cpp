#include <gtest/gtest.h>

#include "workspace/commands/tests/commands_fixture.h"
#include "workspace/transfers/recovery/banner.h"
#include "workspace/transfers/recovery/recovery.h"

// The transfers under way: which one the banner shows and how it says it, and the listing that
// follows the writer's place.
namespace workspace::transfers::recovery {
namespace {

using namespace std::chrono_literals;
using api::document_transfers::operations::TransferKind;
using api::document_transfers::operations::TransferStatus;

// Fills only the fields that choosing and wording look at. `updated` is in seconds after a fixed
// moment, so just the differences between records matter: 9 is later than 3, and two 4s are a tie.
TransferOperation record(std::string id, TransferKind kind, TransferStatus status, int updated, std::string stage = "")
{
    TransferOperation operation;
    operation.id = std::move(id);
    operation.kind = kind;
    operation.status = status;
    operation.stage = std::move(stage);
    operation.updated_at.seconds = std::chrono::sys_seconds(std::chrono::seconds(1'700'000'000 + updated));
    return operation;
}

TEST(TransferBanner, TheLatestOperationUnderWayAndItsSentence)
{
    constexpr auto Import = TransferKind::Import;
    constexpr auto Export = TransferKind::Export;
    struct Case {
        std::string name;
        std::vector<TransferOperation> imports;
        std::vector<TransferOperation> exports;
        std::optional<std::string> dismissed;
        std::optional<std::string> shown_id;
        std::string_view sentence;
    };
    // An empty `shown_id` means no banner, and the row's sentence is then not compared. In the
    // last two rows the dismissal is tested against the winner alone: with `i1` at 2 and `e1` at
    // 4, `e1` wins, is dismissed, and `i1` does not step in. With `i1` at 8 it wins itself, so the
    // dismissed `e1` no longer matters.
    Case const cases[] = {
        {"only finished ones", {record("i1", Import, TransferStatus::Succeeded, 5)}, {record("e1", Export, TransferStatus::Cancelled, 6)},
         std::nullopt, std::nullopt, ""},
        {"a ready export", {}, {record("e1", Export, TransferStatus::Ready, 1)}, std::nullopt, "e1", "Export ready to download"},
        {"a rendering export", {}, {record("e1", Export, TransferStatus::Rendering, 1)}, std::nullopt, "e1", "Export processing"},
        {"converting exports are not under way", {}, {record("e1", Export, TransferStatus::Converting, 1)}, std::nullopt, std::nullopt, ""},
        {"an upload that waits", {record("i1", Import, TransferStatus::Ready, 1, "uploaded")}, {}, std::nullopt, "i1", "Upload ready to import"},
        {"a ready import of another stage", {record("i1", Import, TransferStatus::Ready, 1, "converted")}, {}, std::nullopt, "i1", "Import processing"},
        {"an import being added", {record("i1", Import, TransferStatus::Committing, 1)}, {}, std::nullopt, "i1",
         "Import is being added to your project"},
        {"the later wins", {record("i1", Import, TransferStatus::Queued, 9)}, {record("e1", Export, TransferStatus::Queued, 3)},
         std::nullopt, "i1", "Import processing"},
        {"an export wins a tie", {record("i1", Import, TransferStatus::Queued, 4)}, {record("e1", Export, TransferStatus::Queued, 4)},
         std::nullopt, "e1", "Export processing"},
        {"the dismissed one hides the older too",
         {record("i1", Import, TransferStatus::Queued, 2)}, {record("e1", Export, TransferStatus::Queued, 4)}, "e1", std::nullopt, ""},
        {"an older one updated later shows again",
         {record("i1", Import, TransferStatus::Queued, 8)}, {record("e1", Export, TransferStatus::Queued, 4)}, "e1", "i1", "Import processing"},
    };
    for (auto const& c : cases) {
        Recovery recovery;
        recovery.imports = c.imports;
        recovery.exports = c.exports;
        recovery.dismissed = c.dismissed;
        // Points into the vectors of `recovery`, so it is good only while that local lives and its
        // lists are left alone.
        TransferOperation const* chosen = shown(recovery);
        ASSERT_EQ(chosen ? std::optional(chosen->id) : std::nullopt, c.shown_id) << c.name;
        if (chosen) {
            EXPECT_EQ(sentence(*chosen), c.sentence) << c.name;
        }
    }
    // The narrow width loses 32 (300 to 268). The wide one would come to 768 that way, but the
    // banner stops at 360.
    EXPECT_EQ(banner::TransferBanner::floating_width(300), 268);
    EXPECT_EQ(banner::TransferBanner::floating_width(800), 360);
}

TEST(SavedExports, ASavedExportIsDoneAndTheKeptOnesComeBeforeThoseSavedSince)
{
    auto const ready = [](std::string id) { return record(std::move(id), TransferKind::Export, TransferStatus::Ready, 1); };
    // The state at a start, before the store has answered. Hiding ready exports until then keeps
    // one already saved from flashing up in the banner.
    SavedExports saved = SavedExports::unread();
    EXPECT_TRUE(saved.done(ready("e1"))) << "no ready export shows before the kept ones are read";
    // Being unread covers ready exports only; one still rendering is shown all the same.
    EXPECT_FALSE(saved.done(record("e1", TransferKind::Export, TransferStatus::Rendering, 1)));
    // Saved before the kept ones are read, so the two lists have to be merged.
    saved.add("e2");
    // The 7 is no string and is skipped. `e2` is in both lists and keeps its place among those
    // saved since, so the kept part gives `e1`, `e0` and then comes `e2`.
    saved.take_kept(R"(["e1","e2",7,"e0"])");
    EXPECT_EQ(saved.ids(), (std::vector<std::string>{"e1", "e0", "e2"}));
    EXPECT_TRUE(saved.done(ready("e0")));
    // Any ready export was done while unread; this one no longer is, so `take_kept` has ended that
    // state.
    EXPECT_FALSE(saved.done(ready("e3")));
    // The id matches a saved one, but an import is never done in this sense.
    EXPECT_FALSE(saved.done(record("e0", TransferKind::Import, TransferStatus::Ready, 1)));
    // Written in the order of age, so that after the next reading the oldest are still the first
    // to give way.
    EXPECT_EQ(saved.kept(), R"(["e1","e0","e2"])");

    SavedExports unreadable = SavedExports::unread();
    // A value that cannot be parsed counts as an empty list and still ends the unread state.
    // Otherwise one bad setting would hide ready exports for good.
    unreadable.take_kept("not json");
    EXPECT_TRUE(unreadable.ids().empty());
    EXPECT_FALSE(unreadable.done(ready("e1")));
    // The `<=` adds one more than fits: with a capacity of 50 that is `x0` to `x50`, 51 ids, and
    // `x0` falls out.
    for (std::size_t i = 0; i <= SavedExports::capacity; ++i) {
        unreadable.add("x" + std::to_string(i));
    }
    EXPECT_EQ(unreadable.ids().size(), SavedExports::capacity);
    EXPECT_EQ(unreadable.ids().front(), "x1") << "the oldest gives way";

    // A saved export leaves the banner to what else is under way.
    Recovery recovery;
    recovery.imports = {record("i1", TransferKind::Import, TransferStatus::Queued, 1)};
    recovery.exports = {ready("e0")};
    // Both were updated at 1, so the export wins the tie. The default `SavedExports` is empty but
    // not unread, so it hides nothing.
    EXPECT_EQ(shown(recovery)->id, "e0");
    EXPECT_EQ(shown(recovery, saved)->id, "i1");
}

class TransfersListingTest : public workspace::testing::CommandsTest {
protected:
    // Counts by path alone. The library's list and a project's list of imports share this path and
    // differ only in the query.
    std::size_t import_lists() const { return service->requests_to("GET", "/api/v1/document-imports").size(); }
    std::size_t export_lists(std::string_view project) const
    {
        return service->requests_to("GET", fmt::format("/api/v1/projects/{}/document-exports", project)).size();
    }
    Recovery const& recovery()
    {
        auto transfers = read([](Workspace const& w, vorn::App&) { return w.transfers(); });
        // The written return type keeps this a reference to the live state, where a plain lambda
        // would return a copy.
        return cx->update([&](vorn::App& app) -> Recovery const& { return app.read_entity(transfers).recovery(); });
    }
    void go(navigation::Place place)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(place, window, c); });
    }
};

TEST_F(TransfersListingTest, ThePlaceDecidesWhatIsListedAndAnEqualPlaceChangesNothing)
{
    open_read();
    ASSERT_TRUE(run_until([&] { return import_lists() >= 1; })) << "the library home lists every import at once";
    // No destination or project in the query: the library asks for the imports of every project.
    EXPECT_EQ(service->requests_to("GET", "/api/v1/document-imports").front().query, "limit=50");
    auto const first = import_lists();
    go(navigation::Place::Library{});
    run_for(20ms);
    EXPECT_EQ(import_lists(), first) << "the same place starts nothing new";

    go(navigation::Place::Page{"project-letters", "page-letters-january"});
    // The project's imports and its exports are asked for together, and either can reach the
    // service first.
    auto const lists_the_project = [&] {
        auto const lists = service->requests_to("GET", "/api/v1/document-imports");
        // The size is tested first, so `back()` is a request made after the move to the page and
        // not the library's last one.
        return lists.size() > first && lists.back().query == "limit=50&destination=existing_project&project_id=project-letters";
    };
    ASSERT_TRUE(run_until([&] { return export_lists("project-letters") >= 1 && lists_the_project(); }))
        << "the project's page lists the project's imports: "
        << service->requests_to("GET", "/api/v1/document-imports").back().query.value_or("");
    EXPECT_TRUE(std::holds_alternative<Watched::Project>(recovery().watched.value));

    go(navigation::Place::Settings{});
    // Read with nothing run since `go`, so the navigation itself changes what is watched and drops
    // the listing task.
    EXPECT_TRUE(std::holds_alternative<Watched::Nothing>(recovery().watched.value));
    EXPECT_FALSE(recovery().listing) << "listing stops";
}

TEST_F(TransfersListingTest, AnExportWhoseFileWasSavedStaysDoneAfterARestart)
{
    open_read();
    auto transfers = read([](Workspace const& w, vorn::App&) { return w.transfers(); });
    TransferOperation const ready = record("export-1", api::document_transfers::operations::TransferKind::Export,
                                           api::document_transfers::operations::TransferStatus::Ready, 1);
    auto done = [&](vorn::Entity<Transfers> const& of) {
        return cx->update([&](vorn::App& app) { return app.read_entity(of).saved_exports().done(ready); });
    };
    // Every ready export is done while unread, so the first "not done" shows that the store has
    // been read.
    ASSERT_TRUE(run_until([&] { return !done(transfers); })) << "the kept exports are read at the start";
    cx->update([&](vorn::App& app) {
        transfers.update(app, [&](Transfers& t, vorn::Context<Transfers>& c) {
            (void)t.take_list(Listed::Exports, std::vector{ready}, c);
            // Compares addresses: `shown` returns the element held in the list, not a copy.
            EXPECT_EQ(shown(t.recovery(), t.saved_exports()), &t.recovery().exports.front());
            t.saved(ready.id, c);
            // Still inside the same update, so the banner gives way at once and does not wait for
            // the store to be written.
            EXPECT_EQ(shown(t.recovery(), t.saved_exports()), nullptr);
        });
    });
    // The write ends later than `saved` returns. Without this wait the second `Transfers` could
    // read the store before the id is in it.
    ASSERT_TRUE(run_until([&] {
        auto const settings = store->settings();
        return settings && settings->contains(std::string(SavedExports::setting));
    }));

    // The next start reads it back from the store.
    auto restarted = cx->update([&](vorn::App& app) {
        // A second `Transfers` over the same store plays the restarted application: it shares
        // nothing with the first but what was written there.
        auto again = app.new_entity<Transfers>(
            [&](vorn::Context<Transfers>& c) { return Transfers(connect(), local::LocalStore::open(*store), c.focus_handle()); });
        again.update(app, [](Transfers& t, vorn::Context<Transfers>& c) { t.read_saved(c); });
        return again;
    });
    // True only because the new one is still unread, so this says nothing yet about the stored id.
    EXPECT_TRUE(done(restarted));
    // An id in the list can only have come from the store, and it means the unread state is over.
    // After this wait, "done" rests on the kept export itself.
    ASSERT_TRUE(run_until([&] {
        return cx->update([&](vorn::App& app) { return !app.read_entity(restarted).saved_exports().ids().empty(); });
    }));
    EXPECT_TRUE(done(restarted));
}

}  // namespace
}  // namespace workspace::transfers::recovery
