// The workspace's local store handles.

#include <gtest/gtest.h>

#include "storage/tests/records.h"
#include "storage/tests/store_fixture.h"
#include "workspace/local/local_store.h"

namespace workspace::local {
namespace {

using storage::drafts::DraftWrite;

// Compared word for word with the formatted error below, so a prefix or suffix added by
// `LocalError` or its formatter would fail the test.
constexpr std::string_view REASON =
    "/data/host/orlith.sqlite could not be opened: the folder for the local store could not be created: "
    "Permission denied";

class OpenLocalStore : public storage::testing::StoreTest {
protected:
    // Builds a new handle on each call. A value kept through one handle and read through the next
    // therefore has to come from the store, not from the handle.
    LocalStore local() const { return LocalStore::open(store()); }
};

TEST(ClosedLocalStore, ReadsFindNothingAndWritesReportTheReason)
{
    LocalStore const closed = LocalStore::closed(util::SharedString(REASON));
    auto expect_closed = [](LocalError const& error) {
        EXPECT_EQ(error.kind(), LocalError::Kind::Closed);
        EXPECT_EQ(fmt::format("{}", error), REASON);
    };
    // A setting read from a closed store is an error, unlike the cached lists and drafts further
    // down, which succeed with nothing in them.
    ASSERT_FALSE(closed.setting("theme"));
    expect_closed(closed.setting("theme").error());
    expect_closed(closed.keep_setting("theme", "dark").error());
    expect_closed(closed.forget_setting("theme").error());

    LibraryCache const cache{closed, "user"};
    // `value()` throws when the result holds an error, so this line asserts both that the read
    // succeeded and that it found nothing.
    EXPECT_EQ(cache.projects().value(), std::nullopt);
    EXPECT_EQ(cache.pages("project").value(), std::nullopt);
    expect_closed(cache.keep_projects({}).error());
    expect_closed(cache.keep_pages("project", {}).error());
    expect_closed(cache.forget_project("project").error());

    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the initialiser would otherwise split the macro's arguments.
    EXPECT_EQ((ProjectDrafts{closed, "project", "user"}.drafts().value()), std::vector<storage::drafts::Draft>{});

    PageBackup const backup(closed, "user", "page", "project");
    expect_closed(backup.keep("{}", 1).error());
    expect_closed(backup.confirm(DraftWrite{1}).error());
    // Discarding succeeds on a closed store, while keeping and confirming report the reason.
    EXPECT_TRUE(backup.discard());
    EXPECT_EQ(backup.draft().value(), std::nullopt);
}

TEST_F(OpenLocalStore, SettingsThroughTheHandle)
{
    EXPECT_EQ(local().setting("theme").value(), std::nullopt);
    ASSERT_TRUE(local().keep_setting("theme", "dark"));
    EXPECT_EQ(local().setting("theme").value(), "dark");
    ASSERT_TRUE(local().forget_setting("theme"));
    EXPECT_EQ(local().setting("theme").value(), std::nullopt);
}

TEST_F(OpenLocalStore, StorageErrorsShowTheStorageMessageWithoutAPrefix)
{
    ASSERT_TRUE(local().keep_setting("theme", "dark"));
    // The byte ff is not valid UTF-8, so the row now holds text that cannot be read as a string.
    // The damaged key is "theme" but the read below asks for "other": one bad row is expected to
    // fail the read of a different key too.
    sql("UPDATE settings SET value = CAST(x'ff' AS TEXT)");
    auto read = local().setting("other");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind(), LocalError::Kind::Storage);
    EXPECT_EQ(fmt::format("{}", read.error()), "the local store could not be read or written");
    EXPECT_EQ(read.error().message(), read.error().storage_error().message());
}

TEST_F(OpenLocalStore, PageBackupCountsConfirmsAndCopiesShareThePage)
{
    PageBackup const backup(local(), "user", "page", "project");
    EXPECT_EQ(backup.keep(R"({"content":{"type":"doc"}})", 4), DraftWrite{1});
    PageBackup const copy = backup;
    EXPECT_EQ(copy.user_id(), "user");
    // Writes are counted for the page and not for the object: the original made write 1, so the
    // copy's keep is write 2.
    EXPECT_EQ(copy.keep(R"({"content":{"type":"doc","n":2}})", 5), DraftWrite{2});

    // Write 1 is out of date once write 2 exists. Confirming it still succeeds but removes
    // nothing, so the draft read next is the second one, with base revision 5.
    ASSERT_TRUE(backup.confirm(DraftWrite{1}));
    auto draft = copy.draft();
    ASSERT_TRUE(draft && *draft);
    EXPECT_EQ((*draft)->content, R"({"content":{"type":"doc","n":2}})");
    EXPECT_EQ((*draft)->base_revision, 5u);
    EXPECT_EQ((*draft)->project_id, "project");
    auto const now = std::chrono::system_clock::now();
    EXPECT_LE((*draft)->written_at, now);
    EXPECT_GT((*draft)->written_at, now - std::chrono::minutes(1));

    // Write 2 is the latest keep, so this confirm does remove the draft, and the original sees it
    // gone.
    ASSERT_TRUE(copy.confirm(DraftWrite{2}));
    EXPECT_EQ(backup.draft().value(), std::nullopt);

    ASSERT_TRUE(backup.keep("again", 6));
    // `discard` takes no write number, so it removes the draft whichever keep came last.
    ASSERT_TRUE(copy.discard());
    EXPECT_EQ(backup.draft().value(), std::nullopt);
}

TEST_F(OpenLocalStore, AccountsNeverMix)
{
    // Both accounts use the same page and project ids, so only the user id can keep the two drafts
    // apart.
    ASSERT_TRUE(PageBackup(local(), "alice", "page", "project").keep("alice's", 1));
    ASSERT_TRUE(PageBackup(local(), "bob", "page", "project").keep("bob's", 1));
    auto alice = ProjectDrafts{local(), "project", "alice"}.drafts();
    ASSERT_TRUE(alice);
    ASSERT_EQ(alice->size(), 1u);
    EXPECT_EQ(alice->front().content, "alice's");

    LibraryCache const cache{local(), "alice"};
    ASSERT_TRUE(cache.keep_projects({storage::testing::bare_project("p")}));
    ASSERT_TRUE(cache.keep_pages("project", {storage::testing::page("page", "project")}));
    EXPECT_EQ(cache.projects().value()->size(), 1u);
    // Bob's list was never kept, which reads as none and not as an empty list.
    EXPECT_EQ((LibraryCache{local(), "bob"}.projects().value()), std::nullopt);

    // Forgetting a project drops its cached pages and also its drafts, but only for the cache's
    // own account: Alice's draft count falls to 0 and Bob's stays at 1.
    ASSERT_TRUE(cache.forget_project("project"));
    EXPECT_EQ(cache.pages("project").value(), std::nullopt);
    EXPECT_EQ((ProjectDrafts{local(), "project", "alice"}.drafts()->size()), 0u);
    EXPECT_EQ((ProjectDrafts{local(), "project", "bob"}.drafts()->size()), 1u);
}

}  // namespace
}  // namespace workspace::local
