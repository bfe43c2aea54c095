// Drafts of pages the project no longer lists.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "storage/tests/store_fixture.h"
#include "vorn/application/test_app_context.h"
#include "workspace/writing_view/unlisted_drafts.h"

namespace workspace::writing_view::unlisted_drafts {
namespace {

// Covers the model that finds drafts kept in a local store for pages outside a project's current
// list. Tests write drafts with keep, then build the model with make over the same store file, so
// both must use the same user and project. Actions go through update, which also runs queued work
// to its end, and read or pages then look at the settled result.
class Unlisted : public storage::testing::StoreTest {
protected:
    void SetUp() override { folder = file().parent_path(); }

    void keep(std::string page, std::string content) const
    {
        local::PageBackup const backup(local::LocalStore::open(store()), "user", std::move(page), "project");
        // A failed assertion here leaves only this helper: the test is marked failed but its body
        // goes on.
        ASSERT_TRUE(backup.keep(std::move(content), 1));
    }

    vorn::Entity<UnlistedDrafts> make(std::vector<std::string> listed)
    {
        auto entity = cx.new_entity<UnlistedDrafts>([&](vorn::Context<UnlistedDrafts>& c) {
            return UnlistedDrafts::create(local::ProjectDrafts{local::LocalStore::open(store()), "project", "user"},
                                          std::move(listed), c);
        });
        // Lets the work queued at creation finish, so callers see the result of the first reading.
        cx.run_until_parked();
        return entity;
    }

    template <typename F>
    void update(vorn::Entity<UnlistedDrafts> const& drafts, F f)
    {
        cx.update_entity(drafts, [&](UnlistedDrafts& d, vorn::Context<UnlistedDrafts>& c) { f(d, c); });
        cx.run_until_parked();
    }

    UnlistedDrafts const& read(vorn::Entity<UnlistedDrafts> const& drafts)
    {
        // The explicit return type keeps this a reference into the entity instead of a copy.
        return cx.read_entity(drafts, [](UnlistedDrafts const& d, vorn::App&) -> UnlistedDrafts const& { return d; });
    }

    std::vector<std::string> pages(vorn::Entity<UnlistedDrafts> const& drafts)
    {
        std::vector<std::string> ids;
        // std::get throws if the store was unreadable, so such a failure can't pass for an empty
        // list.
        for (auto const& draft : std::get<Read>(read(drafts).drafts()).drafts) {
            ids.push_back(draft.page_id);
        }
        return ids;
    }

    vorn::TestAppContext cx;
    std::filesystem::path folder;
};

TEST_F(Unlisted, ListsOnlyDraftsOfPagesTheProjectNoLongerLists)
{
    keep("page-1", "{\"content\":1}");
    keep("page-2", "{\"content\":2}");
    // This id begins with the listed "page-2", so matching by prefix would wrongly drop it.
    keep("page-22", "{\"content\":22}");
    auto const drafts = make({"page-2"});
    EXPECT_EQ(pages(drafts), (std::vector<std::string>{"page-1", "page-22"}));

    // Drafts are toggled by position: 1 is "page-22".
    update(drafts, [](UnlistedDrafts& d, auto& c) { d.toggle(1, c); });
    update(drafts, [](UnlistedDrafts& d, auto& c) { d.list({"page-2"}, c); });
    EXPECT_EQ(read(drafts).expanded(), std::vector<std::size_t>{1}) << "the same list reads nothing again";

    // "page-9" has no draft, so the list differs while the drafts found stay the same two.
    update(drafts, [](UnlistedDrafts& d, auto& c) { d.list({"page-2", "page-9"}, c); });
    EXPECT_EQ(read(drafts).expanded(), std::vector<std::size_t>{1}) << "the same drafts keep their disclosures";

    // Listing "page-1" leaves one draft at position 0, where the old expanded position 1 would
    // point past the end.
    update(drafts, [](UnlistedDrafts& d, auto& c) { d.list({"page-1", "page-2"}, c); });
    EXPECT_EQ(pages(drafts), std::vector<std::string>{"page-22"});
    EXPECT_TRUE(read(drafts).expanded().empty()) << "another set of drafts closes them all";
}

TEST_F(Unlisted, AnUnreadableStoreIsShownAndRetried)
{
    keep("page-1", "{\"content\":1}");
    // Renaming the table makes reading fail but keeps its row, so renaming it back lets the retry
    // find "page-1".
    sql("ALTER TABLE drafts RENAME TO kept");
    auto const drafts = make({});
    EXPECT_TRUE(std::holds_alternative<Unreadable>(read(drafts).drafts()));
    sql("ALTER TABLE kept RENAME TO drafts");
    update(drafts, [](UnlistedDrafts& d, auto& c) { d.read(c); });
    EXPECT_EQ(pages(drafts), std::vector<std::string>{"page-1"});
}

TEST_F(Unlisted, ADraftDownloadsAsARecoveryFileNamedByItsPlace)
{
    keep("page-1", "{\"content\":1}");
    keep("page-2", "{\"content\":2}");
    auto const drafts = make({});
    auto const chosen = folder / "second.json";
    // The answer to the save dialog has to be set before the download asks for it.
    cx.platform().script_new_path_answer(chosen);
    update(drafts, [](UnlistedDrafts& d, auto& c) { d.download(1, c); });
    std::stringstream written;
    written << std::ifstream(chosen).rdbuf();
    // The file names the draft by position plus one, so position 1 gives "retained-draft-2" and
    // not "page-2". The content is a JSON string, hence the escaped quotes.
    EXPECT_EQ(written.str(), "{\n  \"pageId\": \"retained-draft-2\",\n  \"originalBrowserDraft\": \"{\\\"content\\\":2}\"\n}");

    // The parent folder doesn't exist, so the write fails.
    cx.platform().script_new_path_answer(folder / "no-folder" / "file.json");
    update(drafts, [](UnlistedDrafts& d, auto& c) { d.download(0, c); });
    EXPECT_EQ(read(drafts).problem(), util::SharedString("The recovery file could not be saved. Retry the download."));

    // No path means a cancelled dialog. The problem left by the failed save is still set here,
    // which is what lets the check show it cleared.
    cx.platform().script_new_path_answer(std::nullopt);
    update(drafts, [](UnlistedDrafts& d, auto& c) { d.download(0, c); });
    EXPECT_FALSE(read(drafts).problem().has_value()) << "a cancelled save shows nothing, and a new download clears the problem";
}

}  // namespace
}  // namespace workspace::writing_view::unlisted_drafts
