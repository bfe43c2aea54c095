// Keeping, confirming and discarding drafts.

#include <gtest/gtest.h>

#include "storage/store.h"
#include "storage/tests/store_fixture.h"

namespace storage {
namespace {

using drafts::Draft;
using drafts::DraftWrite;
using std::chrono::seconds;

// drafts::Time can hold fractions of a second; this gives an instant on a whole second, and
// TimesKeepWholeSeconds adds the fraction itself.
drafts::Time at(std::int64_t unix_seconds) { return drafts::Time(seconds(unix_seconds)); }

// The defaults let a test name only the values it is about. The parameters are in a different
// order from the members of Draft: content comes second here but fourth there, and the project
// comes last.
Draft draft(std::string page, std::string content, std::uint64_t revision = 1, std::int64_t time = 1'700'000'000,
            std::string project = "project-a")
{
    return Draft{std::move(page), std::move(project), revision, std::move(content), at(time)};
}

class Drafts : public testing::StoreTest {};

TEST_F(Drafts, KeepCountsWritesAndTheLatestKeepWins)
{
    // The returned number counts the keeps of this row and has nothing to do with the revision:
    // revisions 3 and 4 give writes 1 and 2.
    EXPECT_EQ(store().keep_draft("user", draft("page", "one", 3, 100)), DraftWrite{1});
    // A draft is found by user and page. The project is just one of its values, so this keep moves
    // the draft to "project-b" instead of adding a second one.
    EXPECT_EQ(store().keep_draft("user", draft("page", "two", 4, 200, "project-b")), DraftWrite{2});
    auto kept = store().draft("user", "page");
    // There are two layers to check: the read succeeded, and it found a draft.
    ASSERT_TRUE(kept && *kept);
    EXPECT_EQ(**kept, draft("page", "two", 4, 200, "project-b"));
    // The same page of another account is a different draft.
    EXPECT_EQ(store().keep_draft("other", draft("page", "theirs")), DraftWrite{1});
}

TEST_F(Drafts, ConfirmRemovesOnlyTheWriteItNames)
{
    ASSERT_EQ(store().keep_draft("user", draft("page", "one")), DraftWrite{1});
    ASSERT_EQ(store().keep_draft("user", draft("page", "two")), DraftWrite{2});

    // Write 1 has been overwritten by write 2, so confirming it succeeds but removes nothing. This
    // covers a save that finishes after the writer has typed on: if the number were ignored, "two"
    // would be lost without ever having been saved.
    ASSERT_TRUE(store().confirm_draft("user", "page", DraftWrite{1}));
    auto kept = store().draft("user", "page");
    ASSERT_TRUE(kept && *kept);
    EXPECT_EQ((*kept)->content, "two");

    ASSERT_TRUE(store().confirm_draft("user", "page", DraftWrite{2}));
    EXPECT_EQ(store().draft("user", "page"), std::nullopt);
    // A fresh row counts from 1 again.
    EXPECT_EQ(store().keep_draft("user", draft("page", "three")), DraftWrite{1});
}

TEST_F(Drafts, ConfirmAndDiscardOfAPageWithoutADraftSucceed)
{
    // A missing row counts as success, so a caller need not check first whether a draft exists.
    EXPECT_TRUE(store().confirm_draft("user", "none", DraftWrite{1}));
    EXPECT_TRUE(store().discard_draft("user", "none"));
    ASSERT_TRUE(store().keep_draft("user", draft("page", "one")));
    ASSERT_TRUE(store().keep_draft("user", draft("page", "two")));
    // Unlike a confirm, a discard names no write, so it removes the draft whichever keep came
    // last.
    EXPECT_TRUE(store().discard_draft("user", "page"));
    EXPECT_EQ(store().draft("user", "page"), std::nullopt);
}

TEST_F(Drafts, RevisionsBeyondTheSignedRangeAreRefusedBeforeTheFileIsTouched)
{
    // The revision is 2^63, one more than the largest integer an SQLite column can hold. Stored
    // without a check it would wrap to a negative number.
    auto refused = store().keep_draft("user", draft("page", "x", 9'223'372'036'854'775'808u));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), StorageError::Kind::RevisionTooLarge);
    EXPECT_EQ(refused.error().message(), "revision 9223372036854775808 is too large for the local store");
    EXPECT_EQ(testing::query_text(file(), "SELECT count(*) FROM drafts"), "0");

    // 2^63 - 1 is the largest value that fits, and it must come back exactly.
    ASSERT_TRUE(store().keep_draft("user", draft("page", "x", 9'223'372'036'854'775'807u)));
    EXPECT_EQ(store().draft("user", "page").value()->base_revision, 9'223'372'036'854'775'807u);
}

TEST_F(Drafts, TimesKeepWholeSeconds)
{
    using std::chrono::milliseconds;
    Draft with_fraction = draft("page", "x");
    with_fraction.written_at = at(1'700'000'000) + milliseconds(750);
    ASSERT_TRUE(store().keep_draft("user", with_fraction));
    // The time kept was 1'700'000'000.75; the fraction is cut off, not rounded up.
    EXPECT_EQ(store().draft("user", "page").value()->written_at, at(1'700'000'000));

    // Before 1970 the fraction is dropped towards the earlier second, as the instant lies in it.
    with_fraction.written_at = at(-10) + milliseconds(250);
    ASSERT_TRUE(store().keep_draft("user", with_fraction));
    // -10 plus a quarter second is -9.75. Rounding down gives -10, while cutting towards zero, as
    // an integer division would, gives -9.
    EXPECT_EQ(store().draft("user", "page").value()->written_at, at(-10));
}

TEST_F(Drafts, ProjectDraftsAreOldestFirstThenByPageAndOnlyThisProjectAndAccount)
{
    // The drafts are kept in the order c, b, a, so neither the order of insertion nor its reverse
    // gives the expected list by time. "page-b" and "page-a" share the time 200 and fall back to
    // page id order; "page-c" at 300 comes last. The rows of the other project and the other
    // account have time 100, so if either leaked in it would stand first.
    ASSERT_TRUE(store().keep_draft("user", draft("page-c", "c", 1, 300)));
    ASSERT_TRUE(store().keep_draft("user", draft("page-b", "b", 1, 200)));
    ASSERT_TRUE(store().keep_draft("user", draft("page-a", "a", 1, 200)));
    ASSERT_TRUE(store().keep_draft("user", draft("page-x", "x", 1, 100, "project-b")));
    ASSERT_TRUE(store().keep_draft("other", draft("page-y", "y", 1, 100)));

    auto drafts = store().project_drafts("user", "project-a");
    ASSERT_TRUE(drafts) << drafts.error().debug();
    std::vector<std::string> pages;
    for (Draft const& d : *drafts) {
        pages.push_back(d.page_id);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"page-a", "page-b", "page-c"}));
    // A project without drafts gives an empty list, not nullopt as the cached lists do: there is
    // no "never kept" state for drafts.
    EXPECT_EQ(store().project_drafts("user", "empty").value(), std::vector<Draft>{});
}

// Rows changed outside the program: each bad value fails the one-page read and the whole project
// read with its error, and nothing is deleted.
TEST_F(Drafts, RowsThatCannotBeReadFailWithoutBeingRemoved)
{
    struct Case {
        char const* change;
        StorageError::Kind kind;
        char const* message;
    };
    // The two times lie one second outside the limits that TheLimitsOfTimeReadBack accepts, one at
    // each end. The last case stores bytes that are not UTF-8, which fails as a database error and
    // not as a corrupt value.
    Case const cases[] = {
        {"UPDATE drafts SET base_revision = -1", StorageError::Kind::Corrupt,
         "the local store holds a value this version cannot read: a negative draft revision"},
        {"UPDATE drafts SET written_at = 253402300800", StorageError::Kind::Corrupt,
         "the local store holds a value this version cannot read: a draft time out of range"},
        {"UPDATE drafts SET written_at = -377705116801", StorageError::Kind::Corrupt,
         "the local store holds a value this version cannot read: a draft time out of range"},
        {"UPDATE drafts SET content = CAST(x'ff00' AS TEXT)", StorageError::Kind::Sqlite,
         "the local store could not be read or written"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(store().keep_draft("user", draft("page", "fine")));
        // With time 1 this draft sorts before the damaged one. The project read therefore meets a
        // good row first and must still fail, instead of returning the part it could read.
        ASSERT_TRUE(store().keep_draft("user", draft("good", "fine", 1, 1)));
        // The added condition limits the damage to one row, so "good" stays readable.
        sql((std::string(c.change) + " WHERE page_id = 'page'").c_str());
        auto one = store().draft("user", "page");
        ASSERT_FALSE(one);
        EXPECT_EQ(one.error().kind(), c.kind);
        EXPECT_EQ(one.error().message(), c.message);
        auto all = store().project_drafts("user", "project-a");
        ASSERT_FALSE(all);
        EXPECT_EQ(all.error().message(), c.message);
        EXPECT_EQ(testing::query_text(file(), "SELECT count(*) FROM drafts"), "2");
        // Discarding works on a row that cannot be read. It also lets the next case start from a
        // fresh draft.
        ASSERT_TRUE(store().discard_draft("user", "page"));
    }
}

TEST_F(Drafts, TheLimitsOfTimeReadBack)
{
    ASSERT_TRUE(store().keep_draft("user", draft("late", "x", 1, 253'402'300'799)));
    ASSERT_TRUE(store().keep_draft("user", draft("early", "x", 1, -377'705'116'800)));
    auto late = store().draft("user", "late");
    ASSERT_TRUE(late && *late) << late.error().debug();
    using namespace std::chrono;
    // The expected instant is built from calendar parts, which checks the number 253'402'300'799
    // independently: it is the last second of the year 9999.
    EXPECT_EQ((*late)->written_at, sys_days(year(9999) / December / 31) + hours(23) + minutes(59) + seconds(59));
    auto early = store().draft("user", "early");
    ASSERT_TRUE(early && *early) << early.error().debug();
    EXPECT_EQ((*early)->written_at, at(-377'705'116'800));
}

}  // namespace
}  // namespace storage
