// The relation lines of a frame: which relations give lines, their ends in stage pixels while
// cards are dragged, the highlighted lines' labels and the arrowheads.

#include <gtest/gtest.h>

#include "workspace/canvas/relations.h"

namespace workspace::canvas::relations::tests {

using api::canvas::RelationKind;

// Checks the lines that LineEnds::lines() makes from cards, relations, camera, selection and an
// optional drag, and the stroke and arrowhead derived from a line. The two helpers build the
// input; the fixture holds two cards and one relation that the tests change before drawing. Most
// checks go through a new LineEnds, while the last test keeps one across calls to see when its
// found ends are renewed.
api::canvas::Card card(std::string id, double x, double y)
{
    api::canvas::Card made;
    made.id = std::move(id);
    made.position_x = x;
    made.position_y = y;
    // With this size a card's centre lies at its position plus (100, 50), which the expected line
    // ends below build on.
    made.width = 200;
    made.height = 100;
    return made;
}

api::canvas::Relation relation(std::string from, std::string to, RelationKind kind, std::optional<std::string> label = {})
{
    // Braced initialisers run left to right, so the id, such as "r-a-b", is put together before
    // `from` and `to` are moved away.
    return {"r-" + from + "-" + to, std::move(from), std::move(to), kind, std::move(label)};
}

class CanvasRelationsTest : public ::testing::Test {
protected:
    std::vector<Line> drawn(camera::Camera camera = {0, 0, 1}, gesture::Move const* move = nullptr)
    {
        // A new LineEnds for each call has nothing kept, so the fixed revision 0 cannot hide a
        // change made between two calls.
        return LineEnds{}.lines({cards, relations, camera, &selection, move}, 0);
    }

    std::vector<api::canvas::Card> cards{card("a", 0, 0), card("b", 400, 0)};
    std::vector<api::canvas::Relation> relations{relation("a", "b", RelationKind::Follows)};
    selection::Selection selection;
};

TEST_F(CanvasRelationsTest, ALineRunsBetweenTheCardsCentresWithAnArrowheadAtItsTarget)
{
    auto const plain = drawn();
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].from, (StagePoint{100, 50}));
    EXPECT_EQ(plain[0].to, (StagePoint{500, 50}));
    EXPECT_TRUE(plain[0].directed);
    EXPECT_FALSE(plain[0].label) << "no label unless an end is selected";
    EXPECT_EQ(stroke_width(plain[0]), 1.5f);
    auto const head = arrowhead(plain[0], 1);
    // The head grows with the stroke: the tip lies 0.875 stroke widths past the target, 0.875 *
    // 1.5 = 1.3125 here and 0.875 * 2 = 1.75 for the highlighted line. A second argument of 0.5
    // halves that to 0.65625.
    EXPECT_EQ(head.tip, (StagePoint{501.3125f, 50}));
    EXPECT_EQ(head.left, (StagePoint{490.8125f, 44.75f}));
    EXPECT_EQ(head.right, (StagePoint{490.8125f, 55.25f}));
    EXPECT_FLOAT_EQ(arrowhead(plain[0], 0.5f).tip.x, 500.65625f);

    selection.select("b");
    auto const lit = drawn();
    EXPECT_TRUE(lit[0].highlighted);
    EXPECT_EQ(stroke_width(lit[0]), 2.0f);
    EXPECT_EQ(lit[0].label, "Follows");
    // Halfway between 100 and 500, and 6 pixels above the line at y 50.
    EXPECT_EQ(lit[0].label_at, (StagePoint{300, 44}));
    EXPECT_FLOAT_EQ(arrowhead(lit[0], 1).tip.x, 501.75f);
}

TEST_F(CanvasRelationsTest, KindsLabelsAndMissingEndsDecideWhatIsDrawn)
{
    selection.select("a");
    // Without a label of its own a relation shows its kind's name. The third relation is dropped
    // and the others keep their order, so out[2] is the one that starts at b.
    relations = {relation("a", "b", RelationKind::RelatedTo), relation("a", "b", RelationKind::Owns, ""),
                 relation("a", "gone", RelationKind::Opposes), relation("b", "a", RelationKind::LocatedIn, "arrives")};
    auto const out = drawn();
    ASSERT_EQ(out.size(), 3u) << "a relation to a card that is not loaded has no line";
    EXPECT_FALSE(out[0].directed);
    EXPECT_EQ(out[0].label, "Related");
    EXPECT_EQ(out[1].label, "") << "an own empty label is shown as it is";
    EXPECT_EQ(out[2].label, "arrives");
    EXPECT_EQ(out[2].from, (StagePoint{500, 50}));
}

TEST_F(CanvasRelationsTest, ADraggedCardsLineFollowsItsWholeUnitPlace)
{
    gesture::Move move;
    move.moved = true;
    move.offset = {10.4, -3.5};
    // Only a is dragged, so b's end stays at (500, 50).
    move.starts = {{"a", 0, 0}};
    auto const out = drawn({0, 0, 1}, &move);
    // The dragged place is rounded before the centre is taken: 10.4 gives 10 and -3.5 gives -3, so
    // the end is (10 + 100, -3 + 50).
    EXPECT_EQ(out[0].from, (StagePoint{110, 47}));
    EXPECT_EQ(out[0].to, (StagePoint{500, 50}));

    auto const zoomed = drawn({20, -10, 0.5});
    // Scaled first, then shifted: 100 * 0.5 + 20 = 70 and 50 * 0.5 - 10 = 15.
    EXPECT_EQ(zoomed[0].from, (StagePoint{70, 15}));
}

TEST_F(CanvasRelationsTest, TheFirstCardOfAnIdIsTheEnd)
{
    cards.push_back(card("a", 1000, 1000));
    EXPECT_EQ(drawn()[0].from, (StagePoint{100, 50}));
    // A line of no length collapses its arrowhead to the point.
    relations = {relation("a", "a", RelationKind::Follows)};
    auto const self = drawn();
    auto const head = arrowhead(self[0], 1);
    EXPECT_EQ(head.tip, self[0].to);
}

// The canvas keeps one `LineEnds` across its frames; what it found must not outlive a change.
TEST_F(CanvasRelationsTest, KeptEndsAreFoundAgainOnceTheCardsOrRelationsChanged)
{
    LineEnds kept;
    // Captures by reference, so each call sees the cards, relations and selection as they are
    // then; only the revision is passed in.
    auto const frame = [&](std::uint64_t revision) { return kept.lines({cards, relations, {0, 0, 1}, &selection, nullptr}, revision); };
    ASSERT_EQ(frame(1).size(), 1u);

    // Edited in place: the list keeps its storage and length, so the new revision is what
    // announces the change.
    cards[1].id = "c";
    EXPECT_TRUE(frame(2).empty()) << "a counted change finds the ends again: b is gone";

    relations.push_back(relation("a", "c", RelationKind::Owns));
    auto const added = frame(2);
    // The relation from a to b still has no end, so the single line belongs to the added one.
    ASSERT_EQ(added.size(), 1u) << "another list of relations is found again under the same count";
    EXPECT_TRUE(added[0].directed) << "the added relation's line";
    EXPECT_EQ(added[0].to, (StagePoint{500, 50}));

    std::vector<api::canvas::Card> moved{card("a", 0, 0), card("c", 800, 0)};
    // Swapping gives `cards` other storage of the same length, while the old storage stays alive
    // in `moved` and its address cannot be reused.
    cards.swap(moved);
    EXPECT_EQ(frame(2)[0].to, (StagePoint{900, 50})) << "other cards are found again under the same count";

    selection.select("c");
    EXPECT_TRUE(frame(2)[0].highlighted) << "the selection is read each frame";
}

}  // namespace workspace::canvas::relations::tests
