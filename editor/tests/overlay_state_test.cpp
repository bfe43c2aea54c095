// What hangs on the annotations and the margin markers: the one card that may be open, the card's
// memory of the last frame, and the marker under the pointer, each ended with what it pointed at.

#include "editor/overlay_state.h"

#include <gtest/gtest.h>

#include "editor/commands/text.h"
#include "editor/tests/view_fixture.h"

namespace editor::overlay_state_test {

using testing::ViewFixture;

// "quiet" is 5..10 and "harbour" 11..18.
constexpr std::string_view page = "<p>The quiet harbour.</p>";

annotation::Annotation over(std::uint64_t id, document::Position start, document::Position end, std::string text)
{
    return annotation::Annotation{id, start, end, std::move(text), std::nullopt, 0};
}

// The open and show calls return whether they changed anything, not whether a card is open. That
// is why asking for 2 again is false while 2 stays open.
TEST(OverlayState, OnlyAShownAnnotationInTheListOpensAndItsCardEndsWithIt)
{
    OverlayState o;
    o.set_annotations({over(1, 5, 10, "quiet"), over(2, 11, 18, "harbour")});
    EXPECT_FALSE(o.open_annotation(1)) << "hidden annotations open nothing";
    // Called without an argument, it reads the open id as an optional, so the check is for
    // presence and not for a nonzero id.
    EXPECT_FALSE(o.open_annotation());
    o.show_annotations(true);
    EXPECT_FALSE(o.open_annotation(9)) << "an id not in the list";
    EXPECT_TRUE(o.open_annotation(2));
    EXPECT_FALSE(o.open_annotation(9)) << "an unknown id closes nothing";
    EXPECT_FALSE(o.open_annotation(2)) << "already open";
    EXPECT_EQ(o.open_annotation(), 2u);

    // The new list no longer holds id 2, whose card was open, so replacing the list closes that
    // card in the same call.
    EXPECT_TRUE(o.set_annotations({over(1, 5, 10, "quiet")}));
    EXPECT_FALSE(o.open_annotation()) << "its annotation went";
    EXPECT_TRUE(o.open_annotation(1));
    EXPECT_TRUE(o.show_annotations(false));
    EXPECT_FALSE(o.open_annotation()) << "hiding closes it";
    o.show_annotations(true);
    EXPECT_FALSE(o.open_annotation()) << "and showing again does not reopen it";
    EXPECT_FALSE(o.open_annotation(std::nullopt)) << "nothing to close";
}

TEST(MarginMarkers, OnlyTheMarkerUnderThePointerIsHoveredUntilAnEditTakesItsPassage)
{
    ViewFixture f(page);
    using M = margin_markers::MarginMarker;
    f.update([](Editor& e, vorn::Context<Editor>& cx) {
        e.set_margin_markers({M{util::SharedString("calm"), 5, 10}, M{util::SharedString("sea"), 11, 18}}, cx);
    });
    // Each step sends one hover event and names the marker that must be hovered afterwards. A
    // leave event clears the hover only when it names the hovered marker, so the late leave from 0
    // cannot undo the arrival at 1.
    struct Step {
        std::size_t index;
        bool hovered;
        std::optional<std::size_t> then;
    } const steps[] = {
        {0, true, 0},
        // The pointer reaches the next marker before the first one hears it left.
        {1, true, 1},
        {0, false, 1},
        {1, false, std::nullopt},
        {1, false, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        f.update([&](Editor& e, vorn::Context<Editor>& cx) { e.hover_marker(steps[i].index, steps[i].hovered, cx); });
        EXPECT_EQ(f.read().hovered_marker(), steps[i].then) << "step " << i;
    }

    // The range at..at is empty, so the edit inserts and replaces nothing.
    auto type = [&](document::Position at, std::string_view text) {
        f.update([&](Editor& e, vorn::Context<Editor>& cx) {
            auto edit = commands::insert_text(e.document(), at, at, text, {});
            // A failed assertion returns from this inner lambda only. The test itself runs on to
            // its next check.
            ASSERT_TRUE(edit);
            e.apply(std::move(*edit), cx);
        });
    };
    f.update([](Editor& e, vorn::Context<Editor>& cx) { e.hover_marker(1, true, cx); });
    // Three characters before both passages move 5..10 to 8..13 and 11..18 to 14..21.
    type(1, "So ");
    EXPECT_EQ(f.read().hovered_marker(), 1u) << "an edit that keeps every marker keeps the hover";
    EXPECT_EQ(f.read().margin_markers()[1].start, 14u);
    // Position 10 now falls inside 8..13, so the first marker goes and the "harbour" marker moves
    // from index 1 to index 0. Keeping the hover at 1 would point past the end of the list.
    type(10, "x");
    ASSERT_EQ(f.read().margin_markers().size(), 1u) << "typing inside \"quiet\" takes its marker";
    EXPECT_FALSE(f.read().hovered_marker()) << "the index no longer names the marker it did";
}

TEST(AnnotationCard, ForgetsWhereItWasDrawnEachFrameAndEntersAfreshOnceClosed)
{
    ViewFixture f(page);
    // The test keeps its own pointers to both cells and hands the same ones to the editor with the
    // card, so it can read what a draw wrote into them.
    auto placed = std::make_shared<std::optional<vorn::Bounds<vorn::Pixels>>>();
    auto entered = std::make_shared<std::optional<std::pair<std::uint64_t, vorn::Instant>>>();
    auto build = std::make_shared<std::function<vorn::AnyElement(std::uint64_t, vorn::Window&, vorn::App&)>>(
        [](std::uint64_t, vorn::Window&, vorn::App&) {
            return vorn::into_any_element(vorn::div().w(vorn::px(120)).h(vorn::px(40)));
        });
    // Showing comes before opening, as a hidden annotation opens nothing. Position 7 lies within
    // 5..10.
    f.update([&](Editor& e, vorn::Context<Editor>& cx) {
        e.set_annotations({over(1, 5, 10, "quiet")}, cx);
        e.set_annotations_shown(true, cx);
        e.set_annotation_card(annotation::AnnotationCard{build, placed, entered}, cx);
        e.open_annotation_at(7, cx);
    });
    f.draw();
    EXPECT_EQ(f.read().open_annotation(), 1u) << "a press inside the annotation opens it";
    ASSERT_TRUE(*placed);
    ASSERT_TRUE(*entered);
    EXPECT_EQ((*entered)->first, 1u);
    // The point is a copy taken 4 px inside the card's corner, so it can still be tried after
    // `placed` has been emptied.
    vorn::Point<vorn::Pixels> const inside{(*placed)->left() + vorn::px(4), (*placed)->top() + vorn::px(4)};
    EXPECT_EQ(f.read().annotation_at(inside), 1u) << "over its card";

    // Position 15 is in "harbour", which has no annotation here. The draw after it matters, since
    // the cells are checked against a frame without the card.
    f.update([](Editor& e, vorn::Context<Editor>& cx) { e.open_annotation_at(15, cx); });
    f.draw();
    EXPECT_FALSE(f.read().open_annotation()) << "a press outside every annotation closes it";
    EXPECT_FALSE(*placed) << "a card not drawn is not hit";
    EXPECT_FALSE(*entered) << "the next card enters afresh";
    EXPECT_FALSE(f.read().annotation_at(inside));
}

}  // namespace editor::overlay_state_test
