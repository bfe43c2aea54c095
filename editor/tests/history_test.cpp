// The undo history: joining, replay, limits and rebasing.

#include "editor/history.h"

#include <gtest/gtest.h>

#include "editor/commands/text.h"
#include "editor/tests/notation.h"

namespace {

using editor::commands::HistoryKind;
using editor::history::History;
using editor::notation::doc;
using namespace std::chrono_literals;

// Inserts at a bare caret and hands back the transaction; its doc() is the page after the edit,
// which the next edit must be built on if both are to be replayed. Positions count a paragraph's
// opening as one, so in "<p>ab</p>" 1 is before the a and 3 after the b.
document::Transaction typed(document::Document const& d, document::Position at, std::string_view text)
{
    return editor::commands::insert_text(d, at, at, text, {}).value().transaction;
}

TEST(History, JoinsOnlyQuickRunsOfOneKindAtOneSpot)
{
    // The limit is exclusive: 499 ms still joins, 500 ms starts a new entry. Standalone edits stay
    // apart even from their own kind.
    struct Case {
        std::string_view name;
        HistoryKind first;
        HistoryKind second;
        std::chrono::milliseconds pause;
        bool continues;  // the second edit starts where the first left the caret
        std::size_t entries;
    } const cases[] = {
        {"typing quickly", HistoryKind::Typing, HistoryKind::Typing, 100ms, true, 1},
        {"deleting quickly", HistoryKind::Deleting, HistoryKind::Deleting, 499ms, true, 1},
        {"a pause of 500 ms", HistoryKind::Typing, HistoryKind::Typing, 500ms, true, 2},
        {"typing then deleting", HistoryKind::Typing, HistoryKind::Deleting, 10ms, true, 2},
        {"formatting twice", HistoryKind::Standalone, HistoryKind::Standalone, 10ms, true, 2},
        {"the caret moved between", HistoryKind::Typing, HistoryKind::Typing, 10ms, false, 2},
    };
    // Entries are only counted here, not replayed, so both edits can be built on this one page.
    document::Document const page = doc("<p>ab</p>");
    for (auto const& c : cases) {
        History h;
        vorn::Instant const t0{};
        // The four numbers are the selection before the edit and the selection after it: the caret
        // goes from 1 to 2.
        h.record(typed(page, 1, "x"), c.first, 1, 1, 2, 2, t0);
        // The first edit left the caret at 2; starting at 3 breaks the run although kind and pause
        // would allow a join.
        document::Position const at = c.continues ? 2 : 3;
        h.record(typed(page, 1, "y"), c.second, at, at, at + 1, at + 1, t0 + c.pause);
        EXPECT_EQ(h.undo().size(), c.entries) << c.name;
    }
}

TEST(History, AClockThatWentBackCountsAsWithinThePause)
{
    History h;
    document::Document const page = doc("<p>ab</p>");
    // Kind and spot match below, so only the time, -1 s after the first edit, could split the two.
    vorn::Instant const t0 = vorn::Instant{} + 10s;
    h.record(typed(page, 1, "x"), HistoryKind::Typing, 1, 1, 2, 2, t0);
    h.record(typed(page, 1, "y"), HistoryKind::Typing, 2, 2, 3, 3, t0 - 1s);
    EXPECT_EQ(h.undo().size(), 1u);
}

TEST(History, UndoAndRedoReplayAndARedoneEntryIsNeverJoined)
{
    document::Document page = doc("<p>ab</p>");
    History h;
    auto first = typed(page, 3, "c");
    h.record(first, HistoryKind::Typing, 3, 3, 4, 4, {});
    page = first.doc();
    auto second = typed(page, 4, "d");
    // Both records carry the same instant and the caret runs on from 4, so this joins the first
    // entry.
    h.record(second, HistoryKind::Typing, 4, 4, 5, 5, {});
    page = second.doc();

    // One undo takes back both letters and restores the selection from before the first; redo
    // restores the one after the last.
    auto undone = std::get<editor::history::Restored>(h.undo_on(page));
    EXPECT_EQ(editor::notation::print(undone.document), "<p>ab</p>");
    EXPECT_EQ(undone.anchor, 3u);
    auto redone = std::get<editor::history::Restored>(h.redo_on(undone.document));
    EXPECT_EQ(editor::notation::print(redone.document), "<p>abcd</p>");
    EXPECT_EQ(redone.head, 5u);

    // Same kind, same instant and the caret at 5 where redo left it: this would join if the entry
    // had not been redone.
    auto third = typed(redone.document, 5, "e");
    h.record(third, HistoryKind::Typing, 5, 5, 6, 6, {});
    EXPECT_EQ(h.undo().size(), 2u);
    EXPECT_TRUE(std::holds_alternative<editor::history::NothingToDo>(h.redo_on(third.doc())));
}

TEST(History, KeepsAHundredEntriesAndAnEmptyEditKeepsTheRedoStack)
{
    document::Document page = doc("<p></p>");
    History h;
    for (int i = 0; i < 101; ++i) {
        auto t = typed(page, 1, "x");
        // Standalone keeps the 101 insertions from joining into one entry.
        h.record(t, HistoryKind::Standalone, 1, 1, 2, 2, {});
        page = t.doc();
    }
    ASSERT_EQ(h.undo().size(), 100u);
    for (int i = 0; i < 100; ++i) {
        page = std::get<editor::history::Restored>(h.undo_on(page)).document;
    }
    // The oldest step fell off: one x stays.
    EXPECT_EQ(editor::notation::print(page), "<p>x</p>");
    EXPECT_TRUE(std::holds_alternative<editor::history::NothingToDo>(h.undo_on(page)));

    // A transaction without steps changes nothing, so the 100 entries undone above must still be
    // there to redo.
    h.record(document::Transaction(page), HistoryKind::Typing, 1, 1, 1, 1, {});
    EXPECT_EQ(h.redo().size(), 100u);
}

TEST(History, AnEntryThatNoLongerFitsStaysWhereItWas)
{
    document::Document const page = doc("<p>abc</p>");
    History h;
    auto t = typed(page, 4, "d");
    h.record(t, HistoryKind::Typing, 4, 4, 5, 5, {});
    // Undoing means removing 4 to 5, but this page ends at 3. The failed entry stays on the stack.
    auto const outcome = h.undo_on(doc("<p>a</p>"));
    EXPECT_TRUE(std::holds_alternative<document::ReplaceError>(outcome));
    EXPECT_EQ(h.undo().size(), 1u);
}

// A collaborator's change carries the writer's entries along instead of wiping them; only an
// entry the change overlaps goes, with every older one.
TEST(History, RebasingKeepsEntriesTheRemoteChangeLeavesAlone)
{
    // In the second case NEW moves the typed d from 9 to 12, and undo must remove it there. In the
    // third, yz is untouched but its entry goes too, being older than the one overlapped.
    struct Case {
        std::string_view name;
        std::string_view remote;  // the page after the collaborator's change
        std::size_t kept;
        std::string_view after_undo;  // the page after undoing what is kept
    } const cases[] = {
        {"a change in another paragraph", "<p>xyz</p><p>abcd</p><p>new</p>", 2, "<p>x</p><p>abc</p><p>new</p>"},
        {"a change before the typed text", "<p>xyz</p><p>NEWabcd</p>", 2, "<p>x</p><p>NEWabc</p>"},
        {"a change over the newest entry", "<p>xyz</p><p>abX</p>", 0, ""},
        {"a change over the older entry only", "<p>xQ</p><p>abcd</p>", 1, "<p>xQ</p><p>abc</p>"},
    };
    for (auto const& c : cases) {
        document::Document page = doc("<p>x</p><p>abc</p>");
        History h;
        auto first = typed(page, 2, "yz");  // "xyz"
        h.record(first, HistoryKind::Standalone, 2, 2, 4, 4, {});
        page = first.doc();
        // The first paragraph now spans 0 to 5, so the second one's text starts at 6 and abc ends
        // at 9.
        auto second = typed(page, 9, "d");  // "abcd"
        h.record(second, HistoryKind::Standalone, 9, 9, 10, 10, {});
        page = second.doc();

        document::Document const remote = doc(c.remote);
        auto change = page.change_to(remote);
        ASSERT_TRUE(change) << c.name;
        h.rebase(*change);
        ASSERT_EQ(h.undo().size(), c.kept) << c.name;
        // Rebased entries fit the collaborator's page, so undoing starts from it and not from the
        // writer's.
        document::Document now = remote;
        for (std::size_t i = 0; i < c.kept; ++i) {
            auto outcome = h.undo_on(now);
            ASSERT_TRUE(std::holds_alternative<editor::history::Restored>(outcome)) << c.name;
            now = std::get<editor::history::Restored>(outcome).document;
        }
        // With nothing kept no undo has run, and there is no page to compare.
        if (c.kept > 0) {
            EXPECT_EQ(editor::notation::print(now), c.after_undo) << c.name;
        }
    }
}

}  // namespace
