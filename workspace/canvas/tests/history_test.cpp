// The canvas's undo stacks and its selection, apart from the canvas: the 100-entry limit per stack,
// forgetting a step, an Undo held while a deletion is unanswered, and the selection's order.

#include <gtest/gtest.h>

#include "workspace/canvas/history.h"
#include "workspace/canvas/selection.h"

namespace workspace::canvas::tests {

// One card at (0, 0) in the first list and at (x, 0) in the second, the smallest move that can be
// recorded.
history::Moved moved_to(double x) { return {{{"card", 0, 0}}, {{"card", x, 0}}}; }

TEST(CanvasHistoryTest, EachStackKeepsItsLastHundredEntries)
{
    history::History kept;
    // Steps are numbered from 0, so 101 records give 0 to 100. The limit of 100 then pushes out
    // step 0 and leaves 1 at the front.
    for (int i = 0; i < 101; ++i) {
        kept.record(moved_to(i));
    }
    ASSERT_EQ(kept.undo().size(), history::limit);
    EXPECT_EQ(kept.undo().front().step, 1u) << "the first move can no longer be undone";
    EXPECT_EQ(kept.undo().back().step, 100u);

    // False asks for an Undo, true for a Redo. The call hands out the newest entry and marks a
    // step as running; the entry changes stacks only when stepped reports the outcome.
    auto const* undone = kept.step(false);
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->step, 100u);
    EXPECT_TRUE(kept.stepping());
    kept.stepped(100, false, true);
    ASSERT_EQ(kept.redo().size(), 1u) << "a saved Undo moves its entry to redo";
    ASSERT_NE(kept.step(false), nullptr);
    kept.stepped(99, false, true);
    // Redo holds 100 and then 99 at this point, so forgetting 99 leaves 100 as the last entry.
    kept.forget(99);
    ASSERT_EQ(kept.redo().size(), 1u) << "a step forgotten leaves redo too";
    EXPECT_EQ(kept.redo().back().step, 100u);
    // Numbers are not used again: after 100 comes 101, even though 100 was undone and 99
    // forgotten.
    EXPECT_EQ(kept.record(moved_to(2)), 101u);
    EXPECT_TRUE(kept.redo().empty()) << "a new change empties redo";

    // Undo holds 1 to 98 and 101 here, since 99 and 100 went to redo. Without 101 the last entry
    // is 98.
    kept.forget(101);
    EXPECT_EQ(kept.undo().back().step, 98u);
    EXPECT_FALSE(kept.busy());
}

TEST(CanvasHistoryTest, AnUndoPressedWhileADeletionIsUnansweredRunsOnceItIsAndGoesWithAFailedOne)
{
    history::History kept;
    kept.record(moved_to(1));
    // The number returned is what deletion_answered needs later to find this deletion again.
    auto const deleted = kept.record_deletion({});
    EXPECT_TRUE(kept.busy()) << "an archive not yet answered holds the steps back";
    // No entry comes back, but the direction pressed is kept: held gives false, for Undo, until
    // the deletion is answered.
    EXPECT_EQ(kept.step(false), nullptr);
    EXPECT_EQ(kept.held(), std::optional(false));
    EXPECT_EQ(kept.deletion_answered(deleted, true), std::optional(false)) << "the held Undo runs now";
    EXPECT_FALSE(kept.held());

    // A held Redo goes the same way when the deletion fails. The two entries left are the move and
    // the first deletion, which was answered but not yet undone.
    auto const again = kept.record_deletion({});
    EXPECT_EQ(kept.step(true), nullptr);
    EXPECT_EQ(kept.deletion_answered(again, false), std::nullopt) << "the deletion never happened: nothing to undo";
    EXPECT_FALSE(kept.held());
    ASSERT_EQ(kept.undo().size(), 2u) << "the failed deletion is forgotten";
    EXPECT_FALSE(kept.busy());
}

TEST(CanvasSelectionTest, PressesKeepTheOrderCardsWereSelectedIn)
{
    struct Case {
        char const* name;
        std::vector<std::string> before;
        std::string card;
        bool toggle;
        std::vector<std::string> after;
    };
    Case const cases[] = {
        {"a press selects the card alone", {"a", "b"}, "c", false, {"c"}},
        {"a press on a selected card keeps the selection for dragging", {"a", "b"}, "b", false, {"a", "b"}},
        {"shift adds at the end", {"b"}, "a", true, {"b", "a"}},
        {"shift again removes it", {"b", "a"}, "a", true, {"b"}},
    };
    for (auto const& c : cases) {
        selection::Selection s{c.before};
        s.press(c.card, c.toggle);
        EXPECT_EQ(s.ids(), c.after) << c.name;
    }
    selection::Selection s{{"a"}};
    // Only b and c are new, and they go behind a in the order given; a keeps its place.
    s.add({"b", "a", "c"});
    EXPECT_EQ(s.ids(), (std::vector<std::string>{"a", "b", "c"}));
    s.remove({"a", "c"});
    EXPECT_EQ(s.ids(), (std::vector<std::string>{"b"}));

    selection::Selection const given{{"c", "a", "c", "b", "a"}};
    EXPECT_EQ(given.ids(), (std::vector<std::string>{"c", "a", "b"})) << "a selection set whole keeps each card once, first place kept";
    EXPECT_EQ(given.single(), nullptr);
    // The repeated id is dropped before the count, so this is a selection of one card.
    selection::Selection const twice{{"b", "b"}};
    ASSERT_NE(twice.single(), nullptr);
    EXPECT_EQ(*twice.single(), "b");
}

}  // namespace workspace::canvas::tests
