// The demonstration's drag strokes and the caret's nearest place.

#include <gtest/gtest.h>

#include "editor/agent/caret_near.h"
#include "editor/agent/drag.h"
#include "editor/tests/editing_fixture.h"

namespace {

using editor::Editor;
using editor::agent::drag::Stroke;
using editor::agent::drag::Waypoint;
using editor::testing::EditingFixture;
using Ctx = vorn::Context<Editor>;
using Point = vorn::Point<vorn::Pixels>;
using namespace std::chrono_literals;

// Keeps fractions of a millisecond, so an expected 1608.571 can be compared to within 0.01.
double ms(vorn::Duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A stroke's time grows with its length, but less than in proportion: ten times the length takes
// 1608.571 ms against 500 ms. The quick pace is flatter still, with 25 times the length (40 to
// 1000) taking less than twice the time (190 to 360 ms).
TEST(DragStroke, DurationsFollowTheLength)
{
    struct Case {
        float length;
        bool quick;
        double expected_ms;
    };
    for (Case c : std::vector<Case>{{100, false, 500.0}, {1000, false, 1608.571}, {40, true, 190.0}, {1000, true, 360.0}}) {
        std::array const points{std::pair{Waypoint{1, true}, Point{vorn::px(0), vorn::px(0)}},
                                std::pair{Waypoint{2, false}, Point{vorn::px(c.length), vorn::px(0)}}};
        auto const stroke = Stroke::through(points, c.quick);
        ASSERT_TRUE(stroke);
        EXPECT_NEAR(ms(stroke->duration), c.expected_ms, 0.01) << c.length;
        // One entry for each waypoint, starting at 0 for the first.
        EXPECT_EQ(stroke->lengths, (std::vector<float>{0.0f, c.length}));
    }
    // Two different positions drawn at the same point: it is the distance on screen that counts,
    // not the distance in the document. The single waypoint further down is refused as well, as it
    // has nowhere to go.
    std::array const still{std::pair{Waypoint{1, true}, Point{}}, std::pair{Waypoint{2, false}, Point{}}};
    EXPECT_FALSE(Stroke::through(still, false)) << "no length, no stroke";
    EXPECT_FALSE(Stroke::through(std::span(still).first(1), false));
}

TEST(CaretNear, GoesToTheNearestTextblock)
{
    struct Case {
        char const* page;
        document::Position target;
        document::Position expected;
    };
    // Opening and closing a block each take one position, so in the first page 4 lies between the
    // paragraphs, with 3 (after "ab") and 5 (before "cd") equally near; the earlier one wins. The
    // rule before a leading or after a trailing rule has text on one side only, so 0 goes forward
    // to 2 and 7 goes back to 4, inside the list item.
    for (Case c : std::vector<Case>{{"<p>ab</p><p>cd</p>", 4, 3},
                                    {"<p>ab</p><p>cd</p>", 2, 2},
                                    {"<hr><p>x</p>", 0, 2},
                                    {"<ul><li><p>a</p></li></ul><hr>", 7, 4}}) {
        auto const doc = editor::notation::doc(c.page);
        EXPECT_EQ(editor::agent::caret_near::place(doc.root(), c.target), c.expected) << c.page << " " << c.target;
    }
}

TEST(DemonstrationDrag, SweepsOneLineAGraphemeAtATime)
{
    EditingFixture f("<p>|A short line of text.</p>");
    // Position 1 is before "A", so 3 to 13 covers "short line": ten letters and eleven places for
    // the caret, hence the eleven waypoints.
    auto drag = f.update([](Editor& e, Ctx& cx) { return e.start_drag(3, 13, cx); });
    ASSERT_TRUE(drag);
    ASSERT_EQ(drag->strokes.size(), 1u);
    EXPECT_EQ(drag->strokes[0].waypoints.size(), 11u);
    // Starting the drag already moves the caret, from 1 to 3, before any step is taken.
    EXPECT_EQ(f.read().selection().anchor, 3u);
    EXPECT_EQ(f.read().selection().head, 3u);

    std::vector<document::Position> heads;
    // Time is passed in, so the loop plays 16 ms frames without waiting. The two-second limit ends
    // it even if no step reports done.
    for (auto elapsed = 0ms; elapsed < 2s; elapsed += 16ms) {
        auto step = f.update([&](Editor& e, Ctx& cx) { return e.drag_on(*drag, elapsed, false, cx); });
        ASSERT_TRUE(step);
        heads.push_back(f.read().selection().head);
        if (step->done) {
            break;
        }
    }
    // Several frames may fall on the same grapheme, so equal neighbours are fine; only a step
    // backwards would fail.
    EXPECT_TRUE(std::ranges::is_sorted(heads));
    EXPECT_EQ(heads.back(), 13u);
    EXPECT_EQ(f.read().selection().anchor, 3u);

    // The writer clicks elsewhere: the next step reports the drag lost and changes nothing.
    auto again = f.update([](Editor& e, Ctx& cx) { return e.start_drag(3, 13, cx); });
    ASSERT_TRUE(again);
    ASSERT_TRUE(f.update([&](Editor& e, Ctx& cx) { return e.drag_on(*again, 200ms, false, cx); }));
    f.update([](Editor& e, Ctx& cx) { e.place_caret(1, cx); });
    EXPECT_FALSE(f.update([&](Editor& e, Ctx& cx) { return e.drag_on(*again, 216ms, false, cx); }));
    EXPECT_EQ(f.read().selection().head, 1u);

    // With motion reduced the caller finishes on the first step.
    auto quick = f.update([](Editor& e, Ctx& cx) { return e.start_drag(3, 13, cx); });
    // The flag, not the elapsed time, ends the drag here: at 0 ms it is done with the whole range
    // selected.
    auto done = f.update([&](Editor& e, Ctx& cx) { return e.drag_on(*quick, 0ms, true, cx); });
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->done);
    EXPECT_EQ(f.page(), "<p>A [short line] of text.</p>");
}

TEST(DemonstrationDrag, ReturnsToTheStartOfEachLine)
{
    // The narrow view makes the paragraph wrap, which gives the drag several lines to cross.
    editor::testing::ViewFixture view("<p>one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                                      "fifteen sixteen seventeen eighteen nineteen twenty</p>",
                                      {vorn::px(260), vorn::px(600)});
    auto drag = view.update([](Editor& e, Ctx& cx) { return e.start_drag(1, 120, cx); });
    ASSERT_TRUE(drag);
    std::size_t quick = 0;
    for (Stroke const& s : drag->strokes) {
        // A return to a line's start is a straight move between two waypoints. 360 ms is the quick
        // time for 1000 px, far wider than this view, so it serves as an upper bound.
        quick += ms(s.duration) <= 360.0 && s.waypoints.size() == 2 ? 1 : 0;
    }
    // Two lines already need three strokes: a sweep, a return and a second sweep.
    EXPECT_GE(drag->strokes.size(), 3u);
    EXPECT_GE(quick, 1u);
    // Strokes run on from each other: every stroke starts where the one before ended.
    for (std::size_t i = 1; i < drag->strokes.size(); ++i) {
        EXPECT_EQ(drag->strokes[i].waypoints.front().position, drag->strokes[i - 1].waypoints.back().position);
    }
    vorn::Duration total{};
    for (Stroke const& s : drag->strokes) {
        total += s.duration;
    }
    // A single step past the end of all the strokes is enough to finish; the frames between can be
    // skipped.
    auto step = view.update([&](Editor& e, Ctx& cx) { return e.drag_on(*drag, total + 1ms, false, cx); });
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->done);
    EXPECT_EQ(view.read().selection().head, 120u);
}

TEST(DemonstrationDrag, NoDragFromOffScreen)
{
    EditingFixture f("<p>|text</p>");
    // The page's text ends at position 5, so 100 has no place on screen. The refusal leaves the
    // caret where it was.
    EXPECT_FALSE(f.update([](Editor& e, Ctx& cx) { return e.start_drag(100, 120, cx); }));
    EXPECT_EQ(f.read().selection().head, 1u);
}

}  // namespace
