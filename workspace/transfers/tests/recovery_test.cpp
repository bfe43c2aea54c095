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
        TransferOperation const* chosen = shown(recovery);
        ASSERT_EQ(chosen ? std::optional(chosen->id) : std::nullopt, c.shown_id) << c.name;
        if (chosen) {
            EXPECT_EQ(sentence(*chosen), c.sentence) << c.name;
        }
    }
    EXPECT_EQ(banner::TransferBanner::floating_width(300), 268);
    EXPECT_EQ(banner::TransferBanner::floating_width(800), 360);
}

class TransfersListingTest : public workspace::testing::CommandsTest {
protected:
    std::size_t import_lists() const { return service->requests_to("GET", "/api/v1/document-imports").size(); }
    std::size_t export_lists(std::string_view project) const
    {
        return service->requests_to("GET", fmt::format("/api/v1/projects/{}/document-exports", project)).size();
    }
    Recovery const& recovery()
    {
        auto transfers = read([](Workspace const& w, vorn::App&) { return w.transfers(); });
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
        return lists.size() > first && lists.back().query == "limit=50&destination=existing_project&project_id=project-letters";
    };
    ASSERT_TRUE(run_until([&] { return export_lists("project-letters") >= 1 && lists_the_project(); }))
        << "the project's page lists the project's imports: "
        << service->requests_to("GET", "/api/v1/document-imports").back().query.value_or("");
    EXPECT_TRUE(std::holds_alternative<Watched::Project>(recovery().watched.value));

    go(navigation::Place::Settings{});
    EXPECT_TRUE(std::holds_alternative<Watched::Nothing>(recovery().watched.value));
    EXPECT_FALSE(recovery().listing) << "listing stops";
}

}  // namespace
}  // namespace workspace::transfers::recovery
