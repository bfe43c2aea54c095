// Weighing a kept draft against the saved page.

#include <gtest/gtest.h>

#include "storage/tests/store_fixture.h"
#include "util/log_capture.h"
#include "workspace/writing_view/loading.h"

namespace workspace::writing_view::loading {
namespace {

// Pins down what opening a page does with a draft kept on this computer. Each fixture test keeps a
// draft through PageBackup, hands decide() a saved page or a failed read, then looks at the chosen
// alternative and, in some tests, at whether the draft is still stored. Drafts go through the
// store of the StoreTest fixture, so what one call leaves behind is seen by the next.
std::string page(std::string_view text)
{
    // Doubled braces come out as single ones, and the text goes in unescaped, so a quote or
    // backslash in it would break the JSON.
    return fmt::format(R"({{"content":{{"type":"doc","content":[{{"type":"paragraph","content":[{{"type":"text","text":"{}"}}]}}]}}}})",
                       text);
}

// The same document as page("Saved") written with other spacing, so only a parse shows they agree.
std::string const saved_spaced =
    R"({"content": {"type": "doc", "content": [{"type": "paragraph", "content": [{"type": "text", "text": "Saved"}]}]}})";

std::string_view opening_name(recovery::Opening const& opening)
{
    // Looked up by variant index, so the order here must follow the alternatives of
    // recovery::Opening.
    constexpr std::string_view names[] = {"Plain", "DraftAhead", "Conflict", "DraftUnreadable"};
    return names[opening.index()];
}

class Decide : public storage::testing::StoreTest {
protected:
    local::PageBackup backup() const { return {local::LocalStore::open(store()), "user", "page", "project"}; }
    // A failed ASSERT in this helper ends only the helper; the calling test runs on.
    void keep(std::string content, api::pages::Revision base) const { ASSERT_TRUE(backup().keep(std::move(content), base)); }
    bool draft_kept() const { return backup().draft().value().has_value(); }
};

TEST_F(Decide, WeighsTheKeptDraftAgainstTheSavedPage)
{
    struct Case {
        char const* name;
        std::optional<std::string> kept;
        api::pages::Revision kept_base;
        std::string_view opening;
        // Compared only where the opening is Plain; in the other rows the value is not read.
        bool drop_draft;
        bool still_kept;
    };
    // Agreement is weighed before revisions: equal text or an equal document gives Plain even on
    // base 1. Only a readable draft that differs is judged by its base against the page's 7, so 7
    // gives DraftAhead and 6 gives Conflict.
    Case const cases[] = {
        {"no draft", std::nullopt, 0, "Plain", false, false},
        {"same text", page("Saved"), 3, "Plain", true, false},
        {"same text on an old revision", page("Saved"), 1, "Plain", true, false},
        {"same document, other text", saved_spaced, 1, "Plain", true, false},
        {"unreadable draft", "{\"content\": not json", 7, "DraftUnreadable", false, true},
        {"written on this revision", page("Mine"), 7, "DraftAhead", false, true},
        {"written on another revision", page("Mine"), 6, "Conflict", false, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one page id and the last three leave their draft stored, so each row must
        // start by clearing it. In the first row this also shows that discarding nothing succeeds.
        ASSERT_TRUE(backup().discard());
        if (c.kept) {
            keep(*c.kept, c.kept_base);
        }
        auto const loaded = decide(api::pages::PageContent{page("Saved"), 7, false}, backup());
        auto const* decided = std::get_if<Decided>(&loaded);
        ASSERT_NE(decided, nullptr);
        EXPECT_EQ(decided->revision, 7U);
        EXPECT_EQ(opening_name(decided->opening), c.opening);
        if (auto const* plain = std::get_if<recovery::Plain>(&decided->opening)) {
            EXPECT_EQ(plain->drop_draft, c.drop_draft);
        }
        // Where drop_draft is true the draft is already gone here, so decide() removes it itself
        // and does not leave that to its caller.
        EXPECT_EQ(draft_kept(), c.still_kept);
    }
}

TEST_F(Decide, KeepsEveryVersionOfAConflict)
{
    keep(page("Mine"), 2);
    auto const loaded = decide(api::pages::PageContent{page("Theirs"), 5, false}, backup());
    auto const& conflict = std::get<recovery::Conflict>(std::get<Decided>(loaded).opening);
    // The kept text is compared as stored, and both sides again as parsed documents, so neither
    // version can be lost or swapped.
    EXPECT_EQ(conflict.kept.content, page("Mine"));
    EXPECT_EQ(conflict.kept.base_revision, 2U);
    EXPECT_EQ(conflict.saved, document::Document::from_page_content(page("Theirs")).value());
    EXPECT_EQ(conflict.draft, document::Document::from_page_content(page("Mine")).value());
}

TEST_F(Decide, UnreadableContentAndFailedReadsKeepTheDraft)
{
    keep(page("Mine"), 2);
    auto const unreadable = decide(api::pages::PageContent{"<not a page", 5, false}, backup());
    ASSERT_TRUE(std::holds_alternative<Unreadable>(unreadable));
    EXPECT_EQ(std::get<Unreadable>(unreadable).content, "<not a page");
    EXPECT_EQ(std::get<Unreadable>(unreadable).kept->content, page("Mine"));

    // Uses the draft kept above, so this also fails if the unreadable page had caused it to be
    // discarded.
    auto const failed = decide(std::unexpected(connection::RequestError::stopped()), backup());
    ASSERT_TRUE(std::holds_alternative<Failed>(failed));
    EXPECT_EQ(std::get<Failed>(failed).kept->content, page("Mine"));
    EXPECT_TRUE(draft_kept());
}

TEST(DecideWithoutStore, OpensTheSavedPage)
{
    local::PageBackup const backup(local::LocalStore::closed("no store"), "user", "page", "project");
    auto const read = read_page(api::pages::PageContent{page("Saved"), 9, false}, backup);
    EXPECT_EQ(read.revision, 9U);
    auto const& plain = std::get<recovery::Plain>(std::get<Decided>(read.loaded).opening);
    EXPECT_FALSE(plain.drop_draft);
}

TEST_F(Decide, AnUnreadableStoreCountsAsNoDraftAndIsLogged)
{
    keep(page("Mine"), 2);
    // Dropped after the draft is kept, so a draft was there and it is the lookup that fails.
    sql("DROP TABLE drafts");
    auto const loaded = decide(api::pages::PageContent{page("Saved"), 5, false}, backup());
    EXPECT_FALSE(std::get<recovery::Plain>(std::get<Decided>(loaded).opening).drop_draft);
    bool logged = false;
    for (auto const& record : util::log::capture::records()) {
        // Matches only the start of the message, leaving the error text after the colon free to
        // vary.
        logged |= record.target == target && record.message.starts_with("drafts on this computer could not be checked: ");
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace workspace::writing_view::loading
