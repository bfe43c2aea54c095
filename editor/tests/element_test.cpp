// The editor element: how a frame answers scroll requests, the scrollbar's geometry and fade,
// the dashes and dots under words, and the page as drawn and pressed in a window.

#include "editor/element.h"

#include <gtest/gtest.h>

#include "editor/element_scroll.h"
#include "editor/scrollbar.h"
#include "editor/tests/view_fixture.h"
#include "theme/easing.h"

namespace editor::element {
namespace {

using namespace std::chrono_literals;
using placement::RowAt;
using vorn::px;

// The fraction runs over the count of blocks, whatever their heights: 0.5 of 3 blocks is 1.5,
// which is block 1 and half of it. Fractions under 0 stop at the first block's top and those of 1
// or more at the last block's top, so the index stays valid. With no blocks the answer is block 0,
// which the caller can't look up.
TEST(ScrollRequests, AFractionNamesABlockAndHowFarIntoIt)
{
    struct Case {
        float fraction;
        std::size_t blocks;
        FractionAt at;
    } const cases[] = {
        {1.0f, 4, {3, 0.0f}},  // the last block's top, before settling limits it
        {0.5f, 3, {1, 0.5f}},
        {0.0f, 3, {0, 0.0f}},
        {0.7f, 0, {0, 0.0f}},  // no blocks
        {-2.0f, 5, {0, 0.0f}},
        {9.0f, 5, {4, 0.0f}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(at_fraction(c.fraction, c.blocks), c.at) << c.fraction << " of " << c.blocks;
    }
}

// For a placed row the top is measured in the view, and the anchor keeps its block while its
// offset moves. For an unplaced one it is measured in the row's own block, which becomes the new
// anchor.
TEST(ScrollRequests, RevealScrollsByTheOvershootAndAMargin)
{
    // A view from 0 to 400: the margin is a quarter view, at most the row's height.
    frame::ScrollAnchor const anchor{5, 10.0f};
    // The 20 high row at 400 ends 20 past the view and adds its height as margin, so 40. The 300
    // high row at 450 ends 350 past it, and its margin is held to 400 / 4 = 100, so 450. Upwards,
    // a top at -10 less a margin of 20 gives -30.
    struct Case {
        char const* name;
        RowAt row;
        std::optional<frame::ScrollAnchor> after;
    } const cases[] = {
        {"in view", {6, 200, 20, true}, std::nullopt},
        {"one row below", {7, 400, 20, true}, frame::ScrollAnchor{5, 10 + 40}},
        {"partly above", {5, -10, 20, true}, frame::ScrollAnchor{5, 10 - 30}},
        {"a tall row keeps a quarter view", {7, 450, 300, true}, frame::ScrollAnchor{5, 10 + 450}},
        {"an unplaced block above", {2, 30, 20, false}, frame::ScrollAnchor{2, 10}},
        {"an unplaced block below", {9, 30, 20, false}, frame::ScrollAnchor{9, 30 + 20 + 20 - 400}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(reveal(c.row, anchor, 0.0f, 400.0f), c.after) << c.name;
    }
}

// Each call gives one step and, while more are needed, a request to pass to the next call. The
// request carries the last distance, which is how a scroll that no longer gets closer is noticed
// and ended.
TEST(ScrollRequests, KeepingInViewStepsAQuarterAndStopsWhenNoCloser)
{
    // With the anchor at offset 0, the offset that comes back is the length of the step itself.
    frame::ScrollAnchor const anchor{0, 0.0f};
    KeepInView fresh{KeepInView::State::New, 0.0f, 5, false};
    // Target line at a quarter of a 400 view: 100. A row at 500 is 400 away.
    KeepStep first = keep_in_view(fresh, {0, 500, 20, true}, anchor, 0, 400, false);
    // A quarter of the 400 left to go is 100.
    EXPECT_EQ(first.anchor.offset, 100.0f);
    ASSERT_TRUE(first.again);
    EXPECT_EQ(first.again->state, KeepInView::State::Animating);
    EXPECT_EQ(first.again->last_distance, 400.0f);

    // At row top 103 the distance is 3, whose quarter of 0.75 is raised to 1 so that the scroll
    // can't creep. With a last distance of 3.2 the same row is only 0.2 closer, so it stops where
    // it is. The instant request lands the row at 400 / 3 and, like reduced motion, asks for no
    // second step.
    struct Case {
        char const* name;
        KeepInView request;
        float row_top;
        bool reduced;
        float offset;
        bool again;
    } const cases[] = {
        {"visible when new: nothing", fresh, 200, false, 0.0f, false},
        {"a step of at least a pixel", {KeepInView::State::Animating, 4.0f, 5, false}, 103, false, 1.0f, true},
        {"within a pixel: the rest at once", {KeepInView::State::Animating, 4.0f, 5, false}, 101, false, 1.0f, false},
        {"no more than half a pixel closer: stop", {KeepInView::State::Animating, 3.2f, 5, false}, 103, false, 0.0f, false},
        {"reduced motion jumps", fresh, 900, true, 800.0f, false},
        {"instant aims at a third", {KeepInView::State::New, 0.0f, 5, true}, 900, false, 900.0f - 400.0f / 3.0f, false},
    };
    for (Case const& c : cases) {
        KeepStep const step = keep_in_view(c.request, {0, c.row_top, 20, true}, anchor, 0, 400, c.reduced);
        EXPECT_FLOAT_EQ(step.anchor.offset, c.offset) << c.name;
        EXPECT_EQ(step.again.has_value(), c.again) << c.name;
    }
    // An unplaced block is anchored with the row on the target line.
    KeepStep const far = keep_in_view(fresh, {12, 40, 20, false}, anchor, 0, 400, false);
    EXPECT_EQ(far.anchor, (frame::ScrollAnchor{12, 40 - 100}));
    EXPECT_FALSE(far.again);
}

// Sets only the index, the space above and the bounds; the rest of the block keeps its defaults,
// so it has no text to draw.
frame::PlacedBlock block_at(std::size_t index, float top, float height, float space_above = 0.0f)
{
    frame::PlacedBlock b;
    b.index = index;
    b.space_above = space_above;
    b.bounds = {{px(0), px(top)}, {px(100), px(height)}};
    return b;
}

// Shares are counted in blocks, as scroll fractions are. The block 1600 high with its top at -400
// is a quarter scrolled past and a quarter in view, and over 100 blocks each share is 0.0025. That
// would make a thumb of 1 pixel in a track of 400, so the minimum of 32 takes over.
TEST(Scrollbar, TheThumbShowsTheVisibleShareAndIsNeverShorterThanTwoRems)
{
    float const rem = 16.0f;
    vorn::Bounds<vorn::Pixels> const view{{px(0), px(0)}, {px(200), px(400)}};
    // Everything fits: no scrollbar.
    std::vector<frame::PlacedBlock> fits{block_at(0, 0, 100), block_at(1, 100, 100)};
    EXPECT_FALSE(scrollbar::measure(fits, 2, view, rem).shown);

    // One block of a hundred, taller than the view, scrolled a quarter into it.
    std::vector<frame::PlacedBlock> tall{block_at(0, -400, 1600)};
    frame::ScrollbarGeometry const g = scrollbar::measure(tall, 100, view, rem);
    EXPECT_TRUE(g.shown);
    EXPECT_FLOAT_EQ(g.first_fraction, 0.25f / 100.0f);
    EXPECT_FLOAT_EQ(g.length_fraction, 0.25f / 100.0f);
    EXPECT_EQ(g.thumb.size.height, px(2 * rem));
    EXPECT_EQ(g.thumb.size.width, px(rem / 2));
    EXPECT_EQ(g.thumb.left(), px(200 - rem / 2));

    // A view shorter than two rems: the thumb is the view's height.
    vorn::Bounds<vorn::Pixels> const low{{px(0), px(0)}, {px(200), px(20)}};
    // The third row starts right at the view's bottom edge, so the page doesn't fit and the
    // scrollbar is measured.
    std::vector<frame::PlacedBlock> rows{block_at(0, 0, 10), block_at(1, 10, 10), block_at(2, 20, 10)};
    EXPECT_EQ(scrollbar::measure(rows, 3, low, rem).thumb.size.height, px(20));

    // A press in the middle of the track, the thumb held in its middle.
    frame::ScrollbarGeometry half = g;
    // The thumb can travel 400 - 100 = 300. A pointer at 200 holding it 50 down puts its top at
    // 150, half way, and half of the 0.75 that can be scrolled is 0.375. A pointer above the track
    // stops at 0.
    half.track = view;
    half.thumb.size.height = px(100);
    half.length_fraction = 0.25f;
    EXPECT_FLOAT_EQ(scrollbar::fraction_at(half, 200.0f, 50.0f), 0.5f * 0.75f);
    EXPECT_FLOAT_EQ(scrollbar::fraction_at(half, -50.0f, 50.0f), 0.0f);
}

// At exactly 1000 ms the alpha is still 1 but the fade already counts as running, and at 1260 ms
// both are over. With reduced motion the scrollbar goes at 1000 ms with no fade.
TEST(Scrollbar, ShowsForASecondThenFadesOver260Milliseconds)
{
    // Starting 10 s in leaves room for the clock that reads 5 s earlier below.
    vorn::Instant const shown = vorn::Instant{} + 10s;
    struct Case {
        std::chrono::milliseconds after;
        bool reduced;
        float alpha;
        bool fading;
    } const cases[] = {
        {0ms, false, 1.0f, false},    {999ms, false, 1.0f, false}, {1000ms, false, 1.0f, true},
        {1130ms, false, 1.0f - theme::Easing{0.4f, 0, 1, 1}.ease(0.5f), true},
        {1260ms, false, 0.0f, false}, {1000ms, true, 0.0f, false},
    };
    for (Case const& c : cases) {
        EXPECT_NEAR(scrollbar::alpha(shown, false, shown + c.after, c.reduced), c.alpha, 1e-6f) << c.after.count();
        EXPECT_EQ(scrollbar::fading(shown, false, shown + c.after, c.reduced), c.fading) << c.after.count();
    }
    // A scrollbar that was never revealed is invisible, while the flag in the second argument
    // holds it at full alpha however long ago it was shown.
    EXPECT_EQ(scrollbar::alpha(std::nullopt, false, shown, false), 0.0f);
    EXPECT_EQ(scrollbar::alpha(shown, true, shown + 5s, false), 1.0f);
    // A clock behind the reveal counts as no time passed.
    EXPECT_EQ(scrollbar::alpha(shown, false, shown - 5s, false), 1.0f);
}

TEST(Underlines, DashesAndDotsFollowTheWidth)
{
    // Each dash is a start and a length. At 9 wide, dashes of 2 with gaps of 2 leave 1 for the
    // last; at 5 the dash, gap and dash are a third each, so the line still ends on a dash; at 3
    // one dash fills the width.
    struct DashCase {
        float width;
        Dashes dashes;
    } const dash_cases[] = {
        {3.0f, {{0, 3}}},
        {5.0f, {{0, 5.0f / 3}, {10.0f / 3, 5.0f / 3}}},
        {9.0f, {{0, 2}, {4, 2}, {8, 1}}},
    };
    for (DashCase const& c : dash_cases) {
        EXPECT_EQ(misspelling_dashes(c.width), c.dashes) << c.width;
    }
    EXPECT_EQ(annotation_dots(5.0f), (boost::container::small_vector<float, 8>{0}));
    // The dots start 4 apart: the second is there at a width of 6 but not at 5.
    EXPECT_EQ(annotation_dots(6.0f), (boost::container::small_vector<float, 8>{0, 4}));
    EXPECT_EQ(snap_to_device(1.25f, 2.0f), 1.0f);  // 2.5 device pixels go toward zero
    EXPECT_EQ(snap_to_device(-1.25f, 2.0f), -1.0f);
    EXPECT_EQ(snap_to_device(1.3f, 2.0f), 1.5f);
}

TEST(GranularRange, ClickCountsSelectAWordItsSpacesOrAFullStop)
{
    testing::PageFixture f("<p>The harbour  lay still.</p><hr><p>Next</p>");
    // Turns an offset in the first block's text into a document position. In that text "harbour"
    // is 4 to 11, the two spaces 11 to 13 and the full stop 22 to 23.
    auto const at = [&](std::size_t offset) { return f.blocks[0].start + offset; };
    using G = DragSelect::Granularity;
    // At the end of the text nothing follows the position, so the word granularity takes the full
    // stop before it. A scene break has no text, and its paragraph is an empty range at its start.
    struct Case {
        char const* name;
        document::Position position;
        G granularity;
        document::Range range;
    } const cases[] = {
        {"a character", at(5), G::Character, {at(5), at(5)}},
        {"a word", at(5), G::Word, {at(4), at(11)}},
        {"the word's start", at(4), G::Word, {at(4), at(11)}},
        {"a run of spaces", at(12), G::Word, {at(11), at(13)}},
        {"a full stop", at(22), G::Word, {at(22), at(23)}},
        {"the end of the text", at(23), G::Word, {at(22), at(23)}},
        {"a paragraph", at(5), G::Paragraph, {at(0), at(23)}},
        {"a scene break", f.blocks[1].start, G::Paragraph, {f.blocks[1].start, f.blocks[1].start}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Editor::granular_range(f.blocks, c.position, c.granularity), c.range) << c.name;
    }
}

}  // namespace
}  // namespace editor::element
