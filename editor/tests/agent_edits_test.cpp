// The companion's edits of passages and their undo.

#include <gtest/gtest.h>

#include "editor/agent/change.h"
#include "editor/agent/passages.h"
#include "editor/tests/agent_outcome.h"
#include "editor/tests/editing_fixture.h"

namespace {

using editor::Editor;
using editor::agent::AgentError;
using editor::agent::passages::OccurrenceChoice;
using editor::notation::print;
using editor::testing::EditingFixture;
using editor::testing::error;
using editor::testing::outcome;
using Kind = AgentError::Kind;
using Ctx = vorn::Context<Editor>;
using document::Position;

// What matters is the part of the passage that differs, not the whole. From "a quick fox" to "a
// slow fox" only "quick" changes, all of it italic, so "slow" becomes italic; "the slow dog"
// differs on both sides of the formatting's edge and is refused, as there is no single formatting
// to give it.
TEST(ReplacePassages, KeepsTheFormattingThePassageCarries)
{
    struct Case {
        char const* page;
        char const* passage;
        char const* replacement;
        std::string expected;
    };
    // Text added at the end goes on in the formatting before it, while text added in front of a
    // passage with mixed formatting is refused. A passage that runs over two paragraphs is not
    // found, and one that occurs twice is ambiguous when a unique occurrence is asked for.
    std::vector<Case> const cases{
        {"<p><b>old words</b> stay</p>", "old words", "new text", "<p><b>new text</b> stay</p>"},
        {"<p>a <i>quick</i> fox</p>", "a quick fox", "a quick dog", "<p>a <i>quick</i> dog</p>"},
        {"<p>a <i>quick</i> fox</p>", "a quick fox", "a slow fox", "<p>a <i>slow</i> fox</p>"},
        {"<p>a <i>quick</i> fox</p>", "a quick fox", "the slow dog", error(Kind::MixedFormatting)},
        {"<p>a <i>quick</i> fox</p>", "a quick fox", "so a quick fox", error(Kind::MixedFormatting)},
        {"<p>a <i>quick</i> fox</p>", "a quick fox", "a quick fox ran", "<p>a <i>quick</i> fox ran</p>"},
        // Line feeds stay characters of the text: turning them into breaks is rewriting's work.
        {"<p>one two</p>", "two", "two\nthree", "<p>one two\nthree</p>"},
        {"<p>first</p><p>second</p>", "first\n\nsecond", "x", error(Kind::NotFound)},
        {"<p>cat cat</p>", "cat", "dog", error(Kind::Ambiguous)},
    };
    for (Case const& c : cases) {
        EditingFixture f(c.page);
        auto const result = f.update([&](Editor& e, Ctx& cx) {
            return e.replace_passages("k", c.passage, c.replacement, false, OccurrenceChoice::unique(), cx);
        });
        EXPECT_EQ(outcome(f, result), c.expected) << c.page << " / " << c.replacement;
        // A refusal has to leave no trace: the page prints as it was built, and nothing is queued
        // that a later undo could take for a change.
        if (!result) {
            EXPECT_EQ(print(f.read().document()), print(editor::notation::doc(c.page))) << "changed on a refusal";
            EXPECT_TRUE(f.read().agent_changes().empty());
        }
    }
}

TEST(ReplacePassages, AllIsOneUndoStepAndAllOrNothing)
{
    EditingFixture f("<p>cat|</p><p>a cat</p><p>cat!</p>");
    // Counted before the edit, so the check is on the one entry added and not on what the fixture
    // may have recorded.
    std::size_t const entries = f.read().history().undo().size();
    auto const replaced =
        f.update([](Editor& e, Ctx& cx) { return e.replace_passages("k", "cat", "dog", false, OccurrenceChoice::all(), cx); });
    ASSERT_TRUE(replaced);
    // The result is the number of passages replaced, across all three paragraphs.
    EXPECT_EQ(*replaced, 3u);
    EXPECT_EQ(print(f.read().document()), "<p>dog</p><p>a dog</p><p>dog!</p>");
    EXPECT_EQ(f.read().history().undo().size(), entries + 1);
    // This is the ordinary undo, without a key, and one call brings all three passages back.
    EXPECT_TRUE(f.update([](Editor& e, Ctx& cx) { return e.undo_latest(cx); }));
    EXPECT_EQ(print(f.read().document()), "<p>cat</p><p>a cat</p><p>cat!</p>");

    // The second of three carries two formattings: none of them is replaced.
    EditingFixture mixed("<p>cat|</p><p><b>c</b>at</p><p>cat</p>");
    auto const refused = mixed.update(
        [](Editor& e, Ctx& cx) { return e.replace_passages("k", "cat", "dog", false, OccurrenceChoice::all(), cx); });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::MixedFormatting);
    // The first "cat" could have been replaced by itself, yet it is unchanged too: one unfit
    // occurrence refuses the whole edit.
    EXPECT_EQ(print(mixed.read().document()), "<p>cat</p><p><b>c</b>at</p><p>cat</p>");
}

TEST(UndoAgentChange, RestoresThePageUntilTheWriterChangesIt)
{
    EditingFixture f("<p>one two|</p><hr><p>three</p>");
    // Each edit gets its own key, the name by which it is undone later.
    auto replace = [&](char const* key, char const* passage, char const* replacement) {
        return f.update([&](Editor& e, Ctx& cx) {
            return e.replace_passages(key, passage, replacement, false, OccurrenceChoice::unique(), cx);
        });
    };
    ASSERT_TRUE(replace("first", "two", "2"));
    ASSERT_TRUE(replace("second", "three", "3"));
    EXPECT_EQ(print(f.read().document()), "<p>one 2</p><hr><p>3</p>");

    auto undo = [&](char const* key) { return f.update([&](Editor& e, Ctx& cx) { return e.undo_agent_change(key, cx); }); };
    // Only the newest change may be undone, by its own key.
    EXPECT_EQ(undo("first").error().kind, Kind::PageChanged);
    ASSERT_TRUE(undo("second"));
    EXPECT_EQ(print(f.read().document()), "<p>one 2</p><hr><p>three</p>");
    // With "second" undone, "first" is the newest change again, and the page is as that change
    // left it. Asking for it once more is refused with the same kind as an undo out of order.
    ASSERT_TRUE(undo("first"));
    EXPECT_EQ(print(f.read().document()), "<p>one two</p><hr><p>three</p>");
    EXPECT_EQ(undo("first").error().kind, Kind::PageChanged);
    // The selection is on a caret place after each undo.
    Position const head = f.read().selection().head;
    // A caret place is its own nearest text position, so equality shows that the head is not on
    // the rule or between blocks.
    EXPECT_TRUE(f.read().blocks().nearest_text_position(head) == head);

    ASSERT_TRUE(replace("third", "one", "1"));
    f.update([](Editor& e, Ctx& cx) { e.place_caret(2, cx); });
    // Typing alters the page after the change, so taking the change back could overwrite the
    // writer's own text; the undo is refused instead.
    f.type("x");
    EXPECT_EQ(undo("third").error().kind, Kind::PageChanged);
    // Only "third" is left to count, since the two earlier changes went with their undos.
    EXPECT_EQ(f.read().agent_changes().size(), 1u) << "a refused undo keeps the change queued";
}

TEST(UndoAgentChange, KeepsTwentyChangesAndDropsTheOldest)
{
    EditingFixture f("<p>a|</p>");
    // The page holds one letter that flips between "a" and "b", so each round finds exactly one
    // occurrence and really changes the page. The keys run from 0 to 20, one more than the queue
    // holds.
    for (int i = 0; i < 21; ++i) {
        bool const even = i % 2 == 0;
        ASSERT_TRUE(f.update([&](Editor& e, Ctx& cx) {
            return e.replace_passages(std::to_string(i), even ? "a" : "b", even ? "b" : "a", false,
                                      OccurrenceChoice::unique(), cx);
        }));
    }
    auto const& queue = f.read().agent_changes();
    ASSERT_EQ(queue.size(), 20u);
    // The front is the oldest entry: key "0" was dropped when the twenty-first change came in.
    EXPECT_EQ(queue.front().key, "1");
    EXPECT_EQ(queue.back().key, "20");
}

TEST(CompanionEdits, ClearPutAndSelect)
{
    EditingFixture empty("<p>|</p>");
    // Clearing an empty page succeeds rather than being refused.
    ASSERT_TRUE(empty.update([](Editor& e, Ctx& cx) { return e.clear_page("k", cx); }));
    EXPECT_EQ(empty.page(), "<p>|</p>");
    EXPECT_TRUE(empty.read().agent_changes().empty()) << "an unchanged page queues nothing";

    EditingFixture f("<h1>Title</h1><ul><li><p>item|</p></li></ul>");
    ASSERT_TRUE(f.update([](Editor& e, Ctx& cx) { return e.clear_page("clear", cx); }));
    // Clearing takes the blocks as well as the text: the heading and the list give way to one
    // plain empty paragraph with the caret in it.
    EXPECT_EQ(f.page(), "<p>|</p>");
    ASSERT_TRUE(f.update([](Editor& e, Ctx& cx) { return e.undo_agent_change("clear", cx); }));
    EXPECT_EQ(print(f.read().document()), "<h1>Title</h1><ul><li><p>item</p></li></ul>");

    EditingFixture put("<p>hello world|</p>");
    // Positions 7 to 12 hold "world". The outer result tells whether the edit was allowed, the
    // inner one whether the page changed, so putting the same text gives a success that holds
    // false.
    auto const same = put.update([](Editor& e, Ctx& cx) { return e.put_text(7, 12, "world", cx); });
    ASSERT_TRUE(same);
    EXPECT_FALSE(*same);
    auto const changed = put.update([](Editor& e, Ctx& cx) { return e.put_text(7, 12, "there", cx); });
    ASSERT_TRUE(changed);
    EXPECT_TRUE(*changed);
    EXPECT_EQ(print(put.read().document()), "<p>hello there</p>");
    EXPECT_TRUE(put.read().agent_changes().empty()) << "putting text is not the companion's to undo";

    // Positions off the text land on the nearest text; the stored marks go.
    EditingFixture sel("<p>ab|</p><hr><p>cd</p>");
    sel.update([](Editor& e, Ctx& cx) {
        e.store_marks(document::MarkSet{}.with(document::Mark::bold()));
        // Position 5 lies between the rule and the second paragraph, outside any text, so that end
        // of the selection moves to 6, before "cd".
        e.select_text(1, 5, cx);
    });
    EXPECT_EQ(sel.page(), "<p>[ab</p><hr><p>]cd</p>");
    EXPECT_FALSE(sel.read().stored_marks());
}

// A showing proposal blocks each kind of edit tried here, and neither the page nor the proposal is
// touched by the refusals.
TEST(CompanionEdits, RefusedWhileAProposalShows)
{
    EditingFixture f("<p>one two|</p>");
    f.update([](Editor& e, Ctx& cx) { e.show_proposal(editor::proposal::Proposal{.text = "x", .from = 8, .to = 8}, cx); });
    EXPECT_EQ(f.update([](Editor& e, Ctx& cx) {
                   return e.replace_passages("k", "two", "2", false, OccurrenceChoice::unique(), cx);
               }).error().kind,
              Kind::PreviewPending);
    EXPECT_EQ(f.update([](Editor& e, Ctx& cx) { return e.put_text(1, 4, "1", cx); }).error().kind, Kind::PreviewPending);
    EXPECT_EQ(f.update([](Editor& e, Ctx& cx) { return e.clear_page("k", cx); }).error().kind, Kind::PreviewPending);
    // No change with this key exists, yet the answer is about the proposal and not PageChanged:
    // the proposal is looked at first.
    EXPECT_EQ(f.update([](Editor& e, Ctx& cx) { return e.undo_agent_change("k", cx); }).error().kind,
              Kind::PreviewPending);
    EXPECT_EQ(f.page(), "<p>one two|</p>");
    EXPECT_TRUE(f.read().proposal());
}

}  // namespace
