// Where the floating overlays go: the selection tools flip below near the window's top and rise
// into place, the cards keep inside the window, a held passage's card stands beside the column or
// under the passage, and markers on one row stack; markers are kept as a caller sets them and
// their labels keep to the margin; what stands by the text scrolls out of the text area with it,
// never over the band above the page.

#include "editor/overlays.h"

#include <gtest/gtest.h>

#include "editor/element.h"
#include "editor/margin_markers.h"
#include "editor/tests/view_fixture.h"
#include "theme/easing.h"
#include "vorn/scene/frame_damage.h"

namespace editor::overlays {
namespace {

using selection_tools::Placement;
using vorn::px;

constexpr float rem = 16.0f;
vorn::Size<vorn::Pixels> const viewport{px(800), px(600)};

// The toolbar is centred on the anchor and then kept half a rem from the sides. For the first case
// x is 300 + 50 - 100 = 250 and y is 200 - 32 - 2 = 166. At the left edge 0 + 20 - 100 = -80
// becomes 8, and at the right edge 690 becomes 800 - 200 - 8 = 592.
TEST(OverlayPlacement, SelectionToolsGoAboveUnlessTooNearTheTop)
{
    vorn::Size<vorn::Pixels> const above{px(200), px(32)};
    // The toolbar may have another height when built for below. The origin is its top edge, so
    // near the top y is 40 + 20 + 2 = 62 whatever this height is.
    vorn::Size<vorn::Pixels> const below{px(200), px(36)};
    struct Case {
        char const* name;
        vorn::Bounds<vorn::Pixels> anchor;
        Placed placed;
    } const cases[] = {
        {"room above", {{px(300), px(200)}, {px(100), px(20)}}, {{px(250), px(166)}, Placement::Above}},
        // 40 - 32 - 2 = 6 is less than half a rem: below the row, measured for below.
        {"near the top", {{px(300), px(40)}, {px(100), px(20)}}, {{px(250), px(62)}, Placement::Below}},
        {"at the left edge", {{px(0), px(200)}, {px(40), px(20)}}, {{px(8), px(166)}, Placement::Above}},
        {"at the right edge", {{px(780), px(200)}, {px(20), px(20)}}, {{px(592), px(166)}, Placement::Above}},
    };
    for (Case const& c : cases) {
        // The size for below comes from a callback, and the flag proves it is asked for just when
        // the toolbar does go below. Calling it without need would build the toolbar a second time
        // for nothing.
        bool measured_below = false;
        Placed const placed = place_selection_tools(
            c.anchor, above, [&] { measured_below = true; return below; }, viewport, rem);
        EXPECT_EQ(placed, c.placed) << c.name;
        EXPECT_EQ(measured_below, c.placed.placement == Placement::Below) << c.name;
    }
}

// The first card is centred at 400 + 20 - 120 = 300 and stands half a rem under the annotation, at
// 100 + 20 + 8 = 128. The second would start at 528 and end at 648, past the window's 600, so it
// flips to 500 - 8 - 120 = 372. Its x of -90 is pushed in to 12, three quarters of a rem.
TEST(OverlayPlacement, TheCardCentresUnderItsAnnotationAndStaysInside)
{
    vorn::Size<vorn::Pixels> const card{px(240), px(120)};
    auto const [under, above] = place_card({{px(400), px(100)}, {px(40), px(20)}}, card, viewport, rem);
    EXPECT_EQ(under, (vorn::Point<vorn::Pixels>{px(300), px(128)}));
    EXPECT_FALSE(above);
    auto const [low, flipped] = place_card({{px(10), px(500)}, {px(40), px(20)}}, card, viewport, rem);
    EXPECT_EQ(low, (vorn::Point<vorn::Pixels>{px(12), px(372)}));
    EXPECT_TRUE(flipped);
}

TEST(OverlayPlacement, ThePassageCardStandsBesideTheColumnElseUnderOrOverThePassage)
{
    vorn::Size<vorn::Pixels> const card{px(200), px(100)};
    struct Case {
        char const* name;
        vorn::Bounds<vorn::Pixels> anchor;
        // The right end of the text column decides where a card beside it would start, and
        // `bounds_right` decides whether it fits there. With the column ending at 600, 600 + 40 +
        // 200 + 12 = 852 is past 800, so the card goes under or over the passage instead.
        float column_right;
        float bounds_right;
        vorn::Point<vorn::Pixels> origin;
        // True just for the card placed over its passage. A card beside the column reports false,
        // and so does one pushed back in from below: 50 + 520 + 8 = 578 is held to 600 - 100 - 12
        // = 488, because over the passage it would start at -58.
        bool above;
    } const cases[] = {
        // 520 + 2.5 rem = 560, and 560 + 200 + 0.75 rem = 772 fits in 800.
        {"beside the column", {{px(200), px(100)}, {px(300), px(40)}}, 520, 800, {px(560), px(100)}, false},
        // The element ends before the window does: 772 > 700.
        {"the element is narrower", {{px(200), px(300)}, {px(300), px(40)}}, 520, 700, {px(200), px(348)}, false},
        // Under the passage: 340 + 0.5 rem.
        {"no room beside", {{px(200), px(300)}, {px(300), px(40)}}, 600, 800, {px(200), px(348)}, false},
        // 528 + 100 + 12 passes 600, and over it there is room: 480 - 8 - 100.
        {"short below", {{px(200), px(480)}, {px(300), px(40)}}, 600, 800, {px(200), px(372)}, true},
        // Over it would be above the window's margin: below although it runs out, pushed back in.
        {"short on both sides", {{px(200), px(50)}, {px(300), px(520)}}, 600, 800, {px(200), px(488)}, false},
        // Kept 0.75 rem inside the window's right edge.
        {"at the right edge", {{px(700), px(100)}, {px(80), px(20)}}, 600, 800, {px(588), px(128)}, false},
    };
    for (Case const& c : cases) {
        auto const [origin, above] = place_passage_card(c.anchor, c.column_right, c.bounds_right, card, viewport, rem);
        EXPECT_EQ(origin, c.origin) << c.name;
        EXPECT_EQ(above, c.above) << c.name;
    }
}

// A marker is pushed down by where the one before it ended up, not by where that one asked to be.
// The second moves to 120 and ends at 140, so the third, which asked for 130, moves as well. The
// fourth has room and keeps 400.
TEST(OverlayPlacement, MarkersOnOneRowStackDownward)
{
    float const tops[] = {100, 100, 130, 400};
    float const heights[] = {20, 20, 20, 20};
    EXPECT_EQ(stack(tops, heights), (std::vector<float>{100, 120, 140, 400}));
}

TEST(MarginMarkers, TheSameListKeepsItsMarkersAndEmptyOrForeignRangesAreLeftOut)
{
    testing::ViewFixture f("<p>The quiet harbour.</p>");
    // Each call hands the editor a fresh list, so whether the old markers survive depends on
    // comparing contents.
    auto set = [&](std::vector<margin_markers::MarginMarker> markers) {
        f.update([&](Editor& e, vorn::Context<Editor>& cx) { e.set_margin_markers(markers, cx); });
    };
    using M = margin_markers::MarginMarker;
    set({M{util::SharedString("calm"), 5, 10}, M{util::SharedString("empty"), 3, 3}, M{util::SharedString("far"), 5, 90},
         M{util::SharedString("sea"), 11, 18}});
    // Two of the four are left: 3..3 is empty, and 5..90 runs past the end of this short document.
    ASSERT_EQ(f.read().margin_markers().size(), 2u);
    // The marker's text is the passage read from the document, while its label is what the caller
    // gave.
    EXPECT_EQ(f.read().margin_markers()[0].text, "quiet");
    // The focus id serves as the marker's identity. If it is unchanged after the next call, the
    // marker was kept and not built again.
    vorn::FocusId const first = f.read().margin_markers()[0].focus.id();
    f.update([](Editor& e, vorn::Context<Editor>& cx) { e.hover_marker(1, true, cx); });

    set({M{util::SharedString("calm"), 5, 10}, M{util::SharedString("sea"), 11, 18}});
    EXPECT_EQ(f.read().margin_markers()[0].focus.id(), first) << "the same list keeps its markers";
    EXPECT_EQ(f.read().hovered_marker(), 1u);

    set({M{util::SharedString("sea"), 11, 18}, M{util::SharedString("calm"), 5, 10}});
    // The same two markers in another order count as a new list, so an index from the old one is
    // not carried over.
    EXPECT_EQ(f.read().margin_markers()[0].label.view(), "sea");
    EXPECT_FALSE(f.read().hovered_marker()) << "another order replaces them all";

    // Hovering a marker lights up its passage.
    f.update([](Editor& e, vorn::Context<Editor>& cx) { e.hover_marker(1, true, cx); });
    // After the swap index 1 is "calm" at 5..10, so the lit passage is "quiet". The highlight is
    // found by its colour among the frame's quads, not by its place.
    f.draw();
    EXPECT_TRUE(std::ranges::any_of(f.scene().quads(), [&](vorn::Quad const& q) {
        return q.background.solid == f.palette().row_hover;
    }));
}

// The quads a frame drew with this size, as the overlays' test builders make them.
std::vector<vorn::Quad> quads_sized(testing::ViewFixture& f, float width, float height)
{
    std::vector<vorn::Quad> found;
    for (vorn::Quad const& q : f.scene().quads()) {
        // Matching is by size alone, with half a pixel of tolerance for snapping. A test must
        // therefore give its overlay a size that nothing else on the page has.
        if (std::abs(q.bounds.size.width.value - width) < 0.5f && std::abs(q.bounds.size.height.value - height) < 0.5f) {
            found.push_back(q);
        }
    }
    return found;
}

// Needs at least one rectangle, since it reads the first before looping; callers assert that
// beforehand. Starting from the first rectangle and not from zero keeps the box from stretching to
// the window's corner.
vorn::Bounds<vorn::Pixels> union_of(element::Rects8 const& rects)
{
    float left = rects.front().left().value, top = rects.front().top().value;
    float right = rects.front().right().value, bottom = rects.front().bottom().value;
    for (auto const& r : rects) {
        left = std::min(left, r.left().value);
        top = std::min(top, r.top().value);
        right = std::max(right, r.right().value);
        bottom = std::max(bottom, r.bottom().value);
    }
    return {{px(left), px(top)}, {px(right - left), px(bottom - top)}};
}

std::shared_ptr<std::function<vorn::AnyElement(vorn::Window&, vorn::App&)>> card_of_size(float width, float height)
{
    // Width and height are captured by value because the builder runs at draw time, after this
    // function has returned. The solid background is what gives the card a quad to find, and its
    // alpha shows how far the card has faded in.
    return std::make_shared<std::function<vorn::AnyElement(vorn::Window&, vorn::App&)>>([=](vorn::Window&, vorn::App&) {
        return vorn::into_any_element(vorn::div().w(px(width)).h(px(height)).bg(vorn::rgb(0x3366AA)));
    });
}

TEST(PassageCard, SlidesDownIntoPlaceBesideTheColumnOrShowsAtOnceUnderThePassage)
{
    using namespace std::chrono_literals;
    // The passage is in the second paragraph, where "quiet" is characters 4 to 9. Its positions
    // are counted from that block's start, so they do not depend on the length of the first
    // paragraph.
    std::string const page = "<p>A first line.</p><p>The quiet harbour kept its boats.</p>";
    theme::Easing const easing{0.2f, 0.0f, 0.0f, 1.0f};

    // A wide window: beside the column at the passage's top, 6 px higher at first and fading in.
    {
        testing::ViewFixture f(page, {px(1400), px(600)});
        document::Range const quiet{f.read().blocks()[1].start + 4, f.read().blocks()[1].start + 9};
        f.update([&](Editor& e, vorn::Context<Editor>& cx) {
            e.hold_passage(quiet.from, quiet.to, card_of_size(160, 48), cx);
        });
        // The first draw starts the entrance, and the time given to each later frame counts from
        // there.
        f.draw();
        element::Rects8 rects;
        // The anchor is worked out from the rectangles of the drawn frame, the passage's real
        // place, so the expected position follows the layout and not fixed numbers.
        element::range_bounds(f.frame().placed, f.read().blocks(), quiet.from, quiet.to, rects);
        ASSERT_FALSE(rects.empty());
        vorn::Bounds<vorn::Pixels> const anchor = union_of(rects);
        // This is the rule for a card beside the column: its right edge plus 2.5 rem, level with
        // the passage's top. Both are rounded because the card rests on whole pixels.
        float const x = std::round(f.frame().column.x + f.frame().column.width + 2.5f * rem);
        float const y = std::round(anchor.top().value);
        struct Step {
            // Time since the previous frame, not since the start. The steps add up to 130 and 260
            // ms, which are half and the whole of the entrance.
            std::chrono::milliseconds later;
            float progress;
        } const steps[] = {{130ms, 0.5f}, {130ms, 1.0f}};
        for (Step const& step : steps) {
            f.next_frame(step.later);
            auto const cards = quads_sized(f, 160, 48);
            ASSERT_EQ(cards.size(), 1u) << step.progress;
            // One eased value drives both movement and fade: the card is 6 * (1 - e) px above its
            // place with alpha e, so at the end it is in place and opaque.
            float const e = easing.ease(step.progress);
            EXPECT_FLOAT_EQ(cards[0].bounds.origin.x.value, x);
            EXPECT_NEAR(cards[0].bounds.origin.y.value, y - 6.0f * (1.0f - e), 0.5f) << step.progress;
            EXPECT_NEAR(cards[0].background.solid.a, e, 0.01f) << step.progress;
        }
    }

    // A narrow window with reduced motion: under the passage, in place and opaque at once.
    {
        // Beside the column the card would need 40 + 160 + 12 = 212 px to the right of the text,
        // which this window does not leave.
        testing::ViewFixture f(page, {px(640), px(600)});
        // Set before the passage is held, so that the very first draw already falls under reduced
        // motion.
        f.cx.update([](vorn::App& app) { app.reduced_motion = true; });
        document::Range const quiet{f.read().blocks()[1].start + 4, f.read().blocks()[1].start + 9};
        f.update([&](Editor& e, vorn::Context<Editor>& cx) {
            e.hold_passage(quiet.from, quiet.to, card_of_size(160, 48), cx);
        });
        f.draw();
        element::Rects8 rects;
        element::range_bounds(f.frame().placed, f.read().blocks(), quiet.from, quiet.to, rects);
        ASSERT_FALSE(rects.empty());
        vorn::Bounds<vorn::Pixels> const anchor = union_of(rects);
        // No later frame is asked for here: the card must be at rest in the first one.
        auto const cards = quads_sized(f, 160, 48);
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_FLOAT_EQ(cards[0].bounds.origin.x.value, std::round(anchor.left().value));
        EXPECT_FLOAT_EQ(cards[0].bounds.origin.y.value, std::round(anchor.bottom().value + 0.5f * rem));
        EXPECT_FLOAT_EQ(cards[0].background.solid.a, 1.0f);
    }
}

TEST(SelectionTools, RiseIntoPlaceOncePerShowingAndGoBelowOnTheFirstLine)
{
    using namespace std::chrono_literals;
    theme::Easing const easing{0.2f, 0.0f, 0.0f, 1.0f};
    testing::ViewFixture f("<p>Calm water.</p><p>The quiet harbour kept its boats.</p><p>Gulls.</p>", {px(800), px(600)});
    // Records the placement each build of the toolbar was asked for, which shows both the order
    // and the number of builds.
    std::vector<Placement> asked;
    f.update([&](Editor& e, vorn::Context<Editor>& cx) {
        e.set_selection_tools(selection_tools::SelectionTools{
            std::make_shared<std::function<vorn::AnyElement(Placement, vorn::Window&, vorn::App&)>>(
                [&asked](Placement placement, vorn::Window&, vorn::App&) {
                    asked.push_back(placement);
                    return vorn::into_any_element(vorn::div().w(px(100)).h(px(30)).bg(vorn::rgb(0x3366AA)));
                }),
            cx->focus_handle()},
        cx);
    });
    f.focus();
    // A copy and not a reference, since its start is used again after many updates of the editor.
    blocks::Block const harbour = f.read().blocks()[1];
    // Selecting also draws, so an entrance begins in this call and the next frame's time counts
    // from it.
    auto select = [&](document::Position from, document::Position to) {
        f.update([&](Editor& e, vorn::Context<Editor>& cx) { e.select(from, to, cx); });
        f.draw();
    };
    auto tools = [&] {
        // When no toolbar is found this returns an empty quad, so the test reports the failure and
        // goes on without reading an empty list.
        auto const found = quads_sized(f, 100, 30);
        EXPECT_EQ(found.size(), 1u) << "one toolbar drawn";
        return found.empty() ? vorn::Quad{} : found.front();
    };

    select(harbour.start + 4, harbour.start + 9);
    // The entrance lasts 180 ms: 60 ms is a third of it, and the 120 ms further down finish it.
    f.next_frame(60ms);
    // What is left of the 4 px rise at that moment. The later frame gives the resting place, so
    // the difference between the two readings should equal it.
    float const risen = 4.0f * (1.0f - easing.ease(1.0f / 3.0f));
    float const moving_y = tools().bounds.origin.y.value;
    EXPECT_NEAR(tools().background.solid.a, easing.ease(1.0f / 3.0f), 0.02f);
    f.next_frame(120ms);
    float const resting_y = tools().bounds.origin.y.value;
    // Quads are snapped to whole device pixels.
    EXPECT_NEAR(moving_y - resting_y, risen, 0.5f);
    EXPECT_FLOAT_EQ(tools().background.solid.a, 1.0f);

    // Another selection while shown moves the toolbar without entering again.
    select(harbour.start + 10, harbour.start + 17);
    // No time has passed since the new selection was drawn, so a second entrance would show here
    // as an alpha near 0.
    EXPECT_FLOAT_EQ(tools().background.solid.a, 1.0f);

    // Shown again after a frame without it: it enters anew.
    select(harbour.start + 10, harbour.start + 10);
    EXPECT_TRUE(quads_sized(f, 100, 30).empty());
    select(harbour.start + 4, harbour.start + 9);
    EXPECT_LT(tools().background.solid.a, 0.05f);

    // On the first line near the window's top it is built above, then below, and drawn below.
    asked.clear();
    select(1, 5);
    // The first build is measured and found too near the window's top, and the second is made for
    // below. Both happen within one draw, and the list was cleared just before it.
    EXPECT_EQ(asked, (std::vector<Placement>{Placement::Above, Placement::Below}));
    // Lets the entrance that began with the last showing run out, so the toolbar is read at rest.
    f.next_frame(180ms);
    auto const first_row = f.frame().caret_bounds(f.read().blocks(), 1);
    ASSERT_TRUE(first_row);
    EXPECT_GT(tools().bounds.origin.y.value, first_row->bottom().value);

    // With reduced motion it is drawn in place at once.
    f.cx.update([](vorn::App& app) { app.reduced_motion = true; });
    // The toolbar is taken away first, so the next selection is a new showing. Otherwise full
    // opacity would prove nothing about reduced motion.
    select(harbour.start + 10, harbour.start + 10);
    select(harbour.start + 4, harbour.start + 9);
    EXPECT_FLOAT_EQ(tools().background.solid.a, 1.0f);
    // The selection is the one measured earlier, so the toolbar must come to the same height.
    EXPECT_FLOAT_EQ(tools().bounds.origin.y.value, resting_y);
}

TEST(MarginMarkers, LabelsKeepToTheMarginOnOneLineAndNarrowMarginsShowOnlyAMark)
{
    std::string const page = "<p>The quiet harbour kept its boats.</p><p>Gulls over the water.</p>";
    using M = margin_markers::MarginMarker;
    // The two window widths lie on either side of the point where the margin reaches 12 rem, or
    // 192 px. Below it a marker shrinks to a mark, and from there on its label is shown.
    struct Case {
        float window;
        bool compact;
    } const cases[] = {{800, true}, {1600, false}};
    for (Case const& c : cases) {
        testing::ViewFixture f(page, {px(c.window), px(600)});
        document::Position const second = f.read().blocks()[1].start;
        f.update([&](Editor& e, vorn::Context<Editor>& cx) {
            e.set_margin_markers({M{util::SharedString("calm"), 5, 10},
                                  M{util::SharedString("a reaction far too long to stand beside its passage in the margin"),
                                    second, second + 5}},
                                 cx);
        });
        f.draw();
        frame::Column const column = f.frame().column;
        float const margin = column.x;
        // Checks that the window gives the margin this case is about. If the column's width
        // changes, the test stops here and does not measure the wrong form.
        ASSERT_EQ(margin < 12.0f * rem, c.compact) << c.window;
        // A label may take the margin less 2.75 rem, but no more than 12 rem. With a margin of 200
        // px that is 200 - 44 = 156.
        float const widest = std::min(margin - 2.75f * rem, 12.0f * rem);
        // The markers' boxes: their right edge a rem left of the column.
        std::vector<vorn::Quad> markers;
        for (vorn::Quad const& q : f.scene().quads()) {
            if (std::abs(q.bounds.right().value - (column.x - rem)) <= 1.0f && q.bounds.left().value < column.x) {
                markers.push_back(q);
            }
        }
        // A box may be drawn as its ground and its border: one box per place.
        std::ranges::sort(markers, {}, [](vorn::Quad const& q) { return q.bounds.origin.y.value; });
        // `unique` merges neighbours only, so the sort by y has to come first. It returns the
        // leftover tail, which is then erased, and one quad per place remains.
        auto const repeated = std::ranges::unique(markers, {}, [](vorn::Quad const& q) { return q.bounds; });
        markers.erase(repeated.begin(), repeated.end());
        ASSERT_EQ(markers.size(), 2u) << c.window;
        if (c.compact) {
            for (vorn::Quad const& q : markers) {
                // A compact marker is a mark of 8 by 8 px whatever its label, so the long one is
                // no wider than the short one.
                EXPECT_EQ(q.bounds.size.width.value, 8.0f) << c.window;
                EXPECT_EQ(q.bounds.size.height.value, 8.0f) << c.window;
            }
            continue;
        }
        vorn::Quad const& calm = markers[0];
        vorn::Quad const& long_one = markers[1];
        EXPECT_LT(calm.bounds.size.width.value, widest);
        EXPECT_NEAR(long_one.bounds.size.width.value, widest, 1.0f) << "cut at the widest extent";
        EXPECT_NEAR(long_one.bounds.size.height.value, calm.bounds.size.height.value, 0.5f) << "one line";
        // The box could have the right width while its text ran on past it, so the glyphs are
        // checked too. Those belonging to the long label are picked by having their top within its
        // box and starting left of the column.
        for (vorn::MonochromeSprite const& glyph : f.scene().monochrome_sprites()) {
            if (glyph.bounds.origin.y.value >= long_one.bounds.top().value &&
                glyph.bounds.origin.y.value < long_one.bounds.bottom().value && glyph.bounds.left().value < column.x) {
                EXPECT_LE(glyph.bounds.right().value, long_one.bounds.right().value) << "no glyph past the box";
            }
        }
    }
}

// Whether anything the scene shows reaches into `band`, other than the window's ground (the only
// quad as large as the window).
bool drawn_into(vorn::Scene const& scene, vorn::Bounds<vorn::ScaledPixels> band, vorn::Size<vorn::ScaledPixels> window)
{
    // One generic lambda serves the different record types. The test for the window's ground is
    // compiled for quads alone, and for them just an exact match in size is passed over.
    auto reaches = [&](auto const& records) {
        return std::ranges::any_of(records, [&](auto const& p) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(p)>, vorn::Quad>) {
                if (p.bounds.size == window) {
                    return false;
                }
            }
            return vorn::reach_of(p).intersects(band);
        });
    };
    return reaches(scene.quads()) || reaches(scene.shadows()) || reaches(scene.underlines()) ||
           reaches(scene.monochrome_sprites()) || reaches(scene.subpixel_sprites()) || reaches(scene.polychrome_sprites());
}

TEST(MarginMarkers, ScrollOutOfTheTextAreaWithTheirPassageAndSoDoMisspellings)
{
    std::string page;
    // Forty paragraphs make the page taller than the window, so it can scroll, and each contains
    // the misspelt word, so the search below finds it every time.
    for (int i = 0; i < 40; ++i) {
        page += "<p>The quiet harbour kept its boats through the wintr.</p>";
    }
    testing::ViewFixture f(page);
    float const band = 48.0f;
    f.band_above(band);
    blocks::Block const& marked = f.read().blocks()[3];
    f.update([&](Editor& e, vorn::Context<Editor>& cx) {
        e.set_margin_markers({margin_markers::MarginMarker{util::SharedString("calm"), marked.start + 4, marked.start + 9}}, cx);
        for (std::size_t i = 0; i < e.blocks().size(); ++i) {
            std::string_view const text = e.blocks()[i].text.view();
            std::size_t const typo = text.find("wintr");
            ASSERT_TRUE(e.take_misspellings(i, text, {{TextIndex(typo), TextIndex(typo + 5)}}));
        }
    });
    f.draw();
    // The scene is in device pixels and the layout is not, so the window and the band are scaled
    // before they are compared with it.
    float const scale = f.with_window([](vorn::Window& window, vorn::App&) { return window.scale_factor(); });
    vorn::Size<vorn::ScaledPixels> const window{vorn::ScaledPixels(800 * scale), vorn::ScaledPixels(600 * scale)};
    vorn::Bounds<vorn::ScaledPixels> const over{{vorn::ScaledPixels(0), vorn::ScaledPixels(0)},
                                                {vorn::ScaledPixels(800 * scale), vorn::ScaledPixels(band * scale)}};
    // Without this check first, a band that was drawn into from the start would be blamed on
    // scrolling.
    ASSERT_FALSE(drawn_into(f.scene(), over, window)) << "the band is empty before the page scrolls";
    std::size_t const before = f.scene().quads().size();

    // The marked paragraph's first line scrolls a few pixels in under the band; the paragraph is
    // still placed, so its marker and its misspelling are still drawn.
    frame::PlacedBlock const* placed = f.frame().placed_block(3);
    ASSERT_NE(placed, nullptr);
    // Scrolls so that the paragraph's top ends 6 px under the band's lower edge. A top at 200
    // would give 200 - 48 + 6 = 158, leaving it at 42.
    float const by = placed->bounds.top().value - band + 6.0f;
    f.input(vorn::ScrollWheelEvent{{px(400), px(300)}, vorn::ScrollDelta::in_pixels({px(0), px(-by)}), {}});
    // Looked up again because the pointer from before belongs to the layout before the scroll.
    placed = f.frame().placed_block(3);
    ASSERT_NE(placed, nullptr) << "the marked paragraph is partly in view";
    ASSERT_LT(placed->bounds.top().value, band);
    // An empty page would pass the next check without proving anything, so a fair number of quads
    // must still be there.
    EXPECT_GT(f.scene().quads().size(), before / 2) << "the page is drawn";
    EXPECT_FALSE(drawn_into(f.scene(), over, window)) << "nothing of the page is drawn over the band";
}

}  // namespace
}  // namespace editor::overlays
