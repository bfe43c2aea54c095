// The cached project and page lists.

#include <gtest/gtest.h>

#include "storage/store.h"
#include "storage/tests/records.h"
#include "storage/tests/store_fixture.h"

namespace storage {
namespace {

using testing::bare_project;
using testing::DateTime;
using testing::Page;
using testing::Project;
using testing::full_project;
using testing::page;
using testing::utc;

// The tests go through store() for the behaviour they check, and past it with query_text on file()
// or with sql() where they need to see or damage what is stored.
class CachedLists : public testing::StoreTest {};

TEST_F(CachedLists, NothingKeptDiffersFromAnEmptyList)
{
    // value() takes off the outer result, so a failed read can't pass for nullopt. What is left is
    // the inner optional: nullopt means no list was ever kept for this user.
    EXPECT_EQ(store().projects("user").value(), std::nullopt);
    ASSERT_TRUE(store().keep_projects("user", {}));
    // An optional equals a vector only when it holds one, so this fails if keeping an empty list
    // stored nothing. A caller can thus tell "the user has no projects" from "nothing is known
    // yet".
    EXPECT_EQ(store().projects("user").value(), std::vector<Project>{});
    EXPECT_EQ(store().pages("user", "project").value(), std::nullopt);
    ASSERT_TRUE(store().keep_pages("user", "project", {}));
    EXPECT_EQ(store().pages("user", "project").value(), std::vector<Page>{});
}

TEST_F(CachedLists, ProjectsRoundTripInOrderAndAKeepReplacesTheList)
{
    // "b" stands before "a" on purpose: a store that sorted by id would hand the list back in
    // another order and fail the comparison. One record has its optional members filled and the
    // other has them absent, so both forms go through the writer and the reader.
    std::vector<Project> const first{full_project("b"), bare_project("a")};
    ASSERT_TRUE(store().keep_projects("user", first));
    EXPECT_EQ(store().projects("user").value(), first);
    EXPECT_EQ(store().projects("other").value(), std::nullopt);

    std::vector<Project> const second{bare_project("c")};
    ASSERT_TRUE(store().keep_projects("user", second));
    EXPECT_EQ(store().projects("user").value(), second);
    // The reads above would also pass if the old list stayed behind in a second row. The count
    // shows that the second keep replaced the user's row.
    EXPECT_EQ(testing::query_text(file(), "SELECT count(*) FROM cached_projects"), "1");
}

TEST_F(CachedLists, AbsentMembersAreWrittenAsNullInTheServiceOrder)
{
    ASSERT_TRUE(store().keep_projects("user", std::vector{bare_project("p")}));
    // The column is read directly because a round trip would not notice a renamed, reordered or
    // left-out member as long as writer and reader agreed. The time is 1'704'164'645 seconds:
    // 1'704'153'600 is the start of 2 January 2024, and the remaining 11'045 seconds are 3 h 4 min
    // 5 s.
    EXPECT_EQ(testing::query_text(file(), "SELECT projects FROM cached_projects"),
              R"([{"id":"p","title":"Novel","word_count":1200,"is_archived":false,"is_pinned":false,)"
              R"("pinned_at":null,"folder_id":null,"folder_name":null,"updated_at":"2024-01-02T03:04:05Z",)"
              R"("last_opened_page_id":null,"description":null,"genre":null,"cover_url":null,)"
              R"("cover_palette_key":null}])");
    EXPECT_NE(testing::query_text(file(), "SELECT fetched_at FROM cached_projects"), "");
}

TEST_F(CachedLists, PagesAreKeptPerProjectWithNegativeSortOrders)
{
    std::vector<Page> const a{page("1", "a", -5), page("2", "a", 7)};
    std::vector<Page> const b{page("3", "b")};
    ASSERT_TRUE(store().keep_pages("user", "a", a));
    ASSERT_TRUE(store().keep_pages("user", "b", b));
    // Keeping "a" again replaces its two pages with one. The result must hold page "4" alone, with
    // nothing merged from the earlier list, and project "b" must not change.
    ASSERT_TRUE(store().keep_pages("user", "a", std::vector{page("4", "a")}));
    EXPECT_EQ(store().pages("user", "a").value(), std::vector{page("4", "a")});
    EXPECT_EQ(store().pages("user", "b").value(), b);
    ASSERT_TRUE(store().keep_pages("user", "a", a));
    EXPECT_EQ(store().pages("user", "a").value()->at(0).sort_order, -5);
}

TEST_F(CachedLists, AListThatCannotBeWrittenLeavesTheFileUntouched)
{
    ASSERT_TRUE(store().keep_projects("user", std::vector{bare_project("kept")}));
    Project year_10000 = bare_project("late");
    // This is 10000-01-01T00:00:00Z, one second past the last instant whose year fits the four
    // digits of the written form.
    year_10000.updated_at = utc(253'402'300'800);
    Project second_offset = bare_project("odd");
    // The offset is one hour and one second. The written form gives offsets in hours and minutes,
    // so the odd second has no place in it.
    second_offset.pinned_at = DateTime{utc(0).seconds, 0, std::chrono::seconds(3601)};
    // The byte 0xff occurs nowhere in valid UTF-8, so this title cannot become JSON text.
    Project not_utf8 = bare_project("bytes", "\xff");
    for (Project const& bad : {year_10000, second_offset, not_utf8}) {
        SCOPED_TRACE(bad.id);
        // The record that can't be written comes after a good one. If the list were stored piece
        // by piece, "new" would already be in the file when the bad record failed, and the read
        // below would show it.
        auto kept = store().keep_projects("user", std::vector{bare_project("new"), bad});
        ASSERT_FALSE(kept);
        EXPECT_EQ(kept.error().kind(), StorageError::Kind::Unwritable);
        EXPECT_EQ(kept.error().message(), "a list could not be kept in the local store");
        EXPECT_EQ(store().projects("user").value(), std::vector{bare_project("kept")});
    }
}

TEST_F(CachedLists, ForgetProjectRemovesItsPagesAndDraftsTogether)
{
    // The three drafts separate the two parts of the key: `other` belongs to another project of
    // the same user, and `draft` is also kept under another user with the same page and project.
    // Only the row matching both user and project may go.
    drafts::Draft const draft{"page", "a", 1, "text", drafts::Time{}};
    drafts::Draft const other{"page-b", "b", 1, "text", drafts::Time{}};
    ASSERT_TRUE(store().keep_projects("user", std::vector{bare_project("a")}));
    ASSERT_TRUE(store().keep_pages("user", "a", std::vector{page("1", "a")}));
    ASSERT_TRUE(store().keep_pages("user", "b", std::vector{page("2", "b")}));
    ASSERT_TRUE(store().keep_draft("user", draft));
    ASSERT_TRUE(store().keep_draft("user", other));
    ASSERT_TRUE(store().keep_draft("other-user", draft));

    ASSERT_TRUE(store().forget_project("user", "a"));
    EXPECT_EQ(store().pages("user", "a").value(), std::nullopt);
    EXPECT_EQ(store().draft("user", "page").value(), std::nullopt);
    EXPECT_TRUE(store().pages("user", "b").value().has_value());
    EXPECT_TRUE(store().draft("user", "page-b").value().has_value());
    EXPECT_TRUE(store().draft("other-user", "page").value().has_value());
    // The project list is a separate cached value, so forgetting a project leaves its entry there
    // until a new list is kept.
    EXPECT_EQ(store().projects("user").value(), std::vector{bare_project("a")});
}

TEST_F(CachedLists, ForgetPagesLeavesTheDraftsOfATrashedProject)
{
    ASSERT_TRUE(store().keep_pages("user", "a", std::vector{page("1", "a")}));
    // The same project id under a second account shows that the removal is limited by user as well
    // as by project.
    ASSERT_TRUE(store().keep_pages("other-user", "a", std::vector{page("1", "a")}));
    ASSERT_TRUE(store().keep_draft("user", drafts::Draft{"page", "a", 1, "text", drafts::Time{}}));

    ASSERT_TRUE(store().forget_pages("user", "a"));
    EXPECT_EQ(store().pages("user", "a").value(), std::nullopt);
    EXPECT_TRUE(store().pages("other-user", "a").value().has_value());
    EXPECT_TRUE(store().draft("user", "page").value().has_value());
}

TEST_F(CachedLists, ForgetProjectIsAllOrNothing)
{
    ASSERT_TRUE(store().keep_pages("user", "a", std::vector{page("1", "a")}));
    ASSERT_TRUE(store().keep_draft("user", drafts::Draft{"page", "a", 1, "text", drafts::Time{}}));
    // The second delete fails; the first must not take effect.
    sql("CREATE TRIGGER refuse BEFORE DELETE ON cached_pages BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // RAISE(ABORT) undoes just the statement that fired it and leaves the transaction open. The
    // draft deleted a moment earlier comes back only because the store rolls the whole transaction
    // back.
    auto forgotten = store().forget_project("user", "a");
    ASSERT_FALSE(forgotten);
    EXPECT_EQ(forgotten.error().kind(), StorageError::Kind::Sqlite);
    EXPECT_TRUE(store().draft("user", "page").value().has_value());
    EXPECT_TRUE(store().pages("user", "a").value().has_value());
}

TEST_F(CachedLists, KeptTextThatCannotBeReadFailsAsAWhole)
{
    ASSERT_TRUE(store().keep_projects("user", std::vector{bare_project("a")}));
    // This is well-formed JSON with a number where the id must be a string, so it is the list
    // reader that refuses it, and source() carries that reader's own words.
    sql("UPDATE cached_projects SET projects = '[{\"id\":1}]'");
    auto read = store().projects("user");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind(), StorageError::Kind::Unreadable);
    EXPECT_EQ(read.error().message(), "a kept list was written in a shape this version cannot read");
    EXPECT_EQ(read.error().source(), "invalid type: integer `1`, expected a string");

    // The bytes are "[", 0xff and "]". The cast marks them as text without checking them, which
    // puts invalid UTF-8 in the column. The read must then fail with the database kind, not with
    // Unreadable as above.
    sql("UPDATE cached_projects SET projects = CAST(x'5bff5d' AS TEXT)");
    read = store().projects("user");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind(), StorageError::Kind::Sqlite);
}

}  // namespace
}  // namespace storage
