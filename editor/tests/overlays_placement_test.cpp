// Where the floating overlays go: the selection tools flip below near the window's top, the card
// keeps inside the window, and markers on one row stack; markers are kept as a caller sets them.

#include "editor/overlays.h"

#include <gtest/gtest.h>

#include "editor/tests/view_fixture.h"

namespace editor::overlays {
namespace {

using selection_tools::Placement;
using vorn::px;

constexpr float rem = 16.0f;
vorn::Size<vorn::Pixels> const viewport{px(800), px(600)};

TEST(OverlayPlacement, SelectionToolsGoAboveUnlessTooNearTheTop)
{
    vorn::Size<vorn::Pixels> const above{px(200), px(32)};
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
        bool measured_below = false;
        Placed const placed = place_selection_tools(
            c.anchor, above, [&] { measured_below = true; return below; }, viewport, rem);
        EXPECT_EQ(placed, c.placed) << c.name;
        EXPECT_EQ(measured_below, c.placed.placement == Placement::Below) << c.name;
    }
}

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

TEST(OverlayPlacement, MarkersOnOneRowStackDownward)
{
    float const tops[] = {100, 100, 130, 400};
    float const heights[] = {20, 20, 20, 20};
    EXPECT_EQ(stack(tops, heights), (std::vector<float>{100, 120, 140, 400}));
}

TEST(MarginMarkers, TheSameListKeepsItsMarkersAndEmptyOrForeignRangesAreLeftOut)
{
    testing::ViewFixture f("<p>The quiet harbour.</p>");
    auto set = [&](std::vector<margin_markers::MarginMarker> markers) {
        f.update([&](Editor& e, vorn::Context<Editor>& cx) { e.set_margin_markers(markers, cx); });
    };
    using M = margin_markers::MarginMarker;
    set({M{util::SharedString("calm"), 5, 10}, M{util::SharedString("empty"), 3, 3}, M{util::SharedString("far"), 5, 90},
         M{util::SharedString("sea"), 11, 18}});
    ASSERT_EQ(f.read().margin_markers.size(), 2u);
    EXPECT_EQ(f.read().margin_markers[0].text, "quiet");
    vorn::FocusId const first = f.read().margin_markers[0].focus.id();
    f.update([](Editor& e, vorn::Context<Editor>&) { e.hovered_marker = 1; });

    set({M{util::SharedString("calm"), 5, 10}, M{util::SharedString("sea"), 11, 18}});
    EXPECT_EQ(f.read().margin_markers[0].focus.id(), first) << "the same list keeps its markers";
    EXPECT_EQ(f.read().hovered_marker, 1u);

    set({M{util::SharedString("sea"), 11, 18}, M{util::SharedString("calm"), 5, 10}});
    EXPECT_EQ(f.read().margin_markers[0].label.view(), "sea");
    EXPECT_FALSE(f.read().hovered_marker) << "another order replaces them all";

    // Hovering a marker lights up its passage.
    f.update([](Editor& e, vorn::Context<Editor>&) { e.hovered_marker = 1; });
    f.draw();
    EXPECT_TRUE(std::ranges::any_of(f.scene().quads(), [&](vorn::Quad const& q) {
        return q.background.solid == f.palette().row_hover;
    }));
}

}  // namespace
}  // namespace editor::overlays
