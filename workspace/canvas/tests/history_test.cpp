// The canvas's undo stacks and its selection, apart from the canvas: the 100-entry limit per stack,
// forgetting a step, and the selection's order under presses.

#include <gtest/gtest.h>

#include "workspace/canvas/history.h"
#include "workspace/canvas/selection.h"

namespace workspace::canvas::tests {

history::Moved moved_to(double x) { return {{{"card", 0, 0}}, {{"card", x, 0}}}; }

TEST(CanvasHistoryTest, EachStackKeepsItsLastHundredEntries)
{
    history::History kept;
    for (int i = 0; i < 101; ++i) {
        kept.record(moved_to(i));
    }
    ASSERT_EQ(kept.undo.size(), history::limit);
    EXPECT_EQ(kept.undo.front().step, 1u) << "the first move can no longer be undone";
    EXPECT_EQ(kept.undo.back().step, 100u);
    EXPECT_EQ(kept.next_step, 101u);

    kept.redo = {history::Entry{500, moved_to(1)}};
    kept.record(moved_to(2));
    EXPECT_TRUE(kept.redo.empty()) << "a new change empties redo";

    kept.redo = {history::Entry{7, moved_to(1)}};
    kept.forget(7);
    kept.forget(101);
    EXPECT_TRUE(kept.redo.empty());
    EXPECT_EQ(kept.undo.back().step, 100u);

    EXPECT_FALSE(kept.busy());
    kept.deleting = 1;
    EXPECT_TRUE(kept.busy()) << "an archive not yet answered holds the steps back";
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
    s.add({"b", "a", "c"});
    EXPECT_EQ(s.ids(), (std::vector<std::string>{"a", "b", "c"}));
    s.remove({"a", "c"});
    EXPECT_EQ(s.ids(), (std::vector<std::string>{"b"}));

    selection::Selection const given{{"c", "a", "c", "b", "a"}};
    EXPECT_EQ(given.ids(), (std::vector<std::string>{"c", "a", "b"})) << "a selection set whole keeps each card once, first place kept";
    EXPECT_EQ(given.single(), nullptr);
    selection::Selection const twice{{"b", "b"}};
    ASSERT_NE(twice.single(), nullptr);
    EXPECT_EQ(*twice.single(), "b");
}

}  // namespace workspace::canvas::tests
