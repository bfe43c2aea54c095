// The anchored element's placement and fit.

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"
#include "vorn/element/tests/test_elements.h"
#include "vorn/elements/anchored.h"
#include "vorn/geometry/tests/test_geometry.h"

namespace vorn::testing {
namespace {

// Checks where a popup lands, first by the placement arithmetic alone and then with an element
// laid out in a window. The placement tests pass an anchor, a box size and the viewport straight
// to the placing functions and compare the origin of the result. The element test puts the popup
// inside a box at (100, 200), where a probe child reports the bounds it was prepainted with. Both
// parts use a window of 1000 x 800, on which the expected numbers depend.
Size<Pixels> sized(float w, float h) { return {px(w), px(h)}; }
Edges<Pixels> all(float v) { return {px(v), px(v), px(v), px(v)}; }

// The fixture's window below repeats this size, so a change here needs one there.
Size<Pixels> const viewport = sized(1000, 800);

// The named corner is the point of the box that sits on the anchor. For a 200 x 100 box at (500,
// 100), TopRight starts at x = 500 - 200 = 300, and BottomCenter at x = 500 - 100 = 400 and y =
// 100 - 100 = 0.
TEST(AnchoredPlacement, CornersPlaceTheBoxAroundTheAnchor)
{
    struct Case {
        AnchorCorner corner;
        Point<Pixels> origin;
    } const cases[] = {
        {AnchorCorner::TopLeft, at(500, 100)},      {AnchorCorner::TopRight, at(300, 100)},
        {AnchorCorner::BottomLeft, at(500, 0)},     {AnchorCorner::BottomRight, at(300, 0)},
        {AnchorCorner::TopCenter, at(400, 100)},    {AnchorCorner::BottomCenter, at(400, 0)},
        {AnchorCorner::LeftCenter, at(500, 50)},    {AnchorCorner::RightCenter, at(300, 50)},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(box_at_corner(c.corner, at(500, 100), sized(200, 100)).origin, c.origin) << int(c.corner);
        // Mirroring twice is the identity.
        EXPECT_EQ(mirror_horizontally(mirror_horizontally(c.corner)), c.corner);
        EXPECT_EQ(mirror_vertically(mirror_vertically(c.corner)), c.corner);
    }
}

// Switching mirrors the corner on the axis that overflows: from x = 950 a 200 wide box would end
// at 1150, so its right edge goes to the anchor and it starts at 750. If the mirrored box does not
// fit either, it is snapped: 950 wide at x = 100 would end at 1050 or start at -850, so it moves
// to 1000 - 950 = 50. A flip on x alone also drops the y offset, which is why that case expects 10
// and not 14.
TEST(AnchoredPlacement, EachFitModeKeepsThePopupInsideTheWindow)
{
    // Snapping keeps the corner and shifts the box: 1000 - 200 = 800 at the right edge, or 792
    // with a margin of 8. A box of 1200 cannot meet both margins, and the left one wins, so it
    // starts at 8.
    struct Case {
        char const* what;
        AnchoredPlacement placement;
        Size<Pixels> size;
        // Space kept free at the window's edge when snapping: 800 - 100 - 6 = 694 in the one case
        // that sets it.
        Pixels inset;
        Point<Pixels> origin;
    } const cases[] = {
        {"switch: right edge flips to the left of the anchor",
         {AnchorCorner::TopLeft, AnchoredFitMode::switch_anchor(), at(950, 10)}, sized(200, 100), px(0), at(750, 10)},
        {"switch: bottom right corner flips both ways",
         {AnchorCorner::TopLeft, AnchoredFitMode::switch_anchor(), at(950, 750)}, sized(200, 100), px(0), at(750, 650)},
        {"switch: a flip drops the offset",
         {AnchorCorner::TopLeft, AnchoredFitMode::switch_anchor(), at(950, 10), AnchoredPositionMode::WindowSpace, at(0, 4)},
         sized(200, 100), px(0), at(750, 10)},
        {"switch: no room on either side snaps back inside",
         {AnchorCorner::TopLeft, AnchoredFitMode::switch_anchor(), at(100, 10)}, sized(950, 100), px(0), at(50, 10)},
        {"switch: left edge flips to the right",
         {AnchorCorner::TopRight, AnchoredFitMode::switch_anchor(), at(50, 10)}, sized(200, 100), px(0), at(50, 10)},
        {"switch: top edge flips below",
         {AnchorCorner::BottomLeft, AnchoredFitMode::switch_anchor(), at(10, 30)}, sized(200, 100), px(0), at(10, 30)},
        {"snap: moved back from the right edge",
         {AnchorCorner::TopLeft, AnchoredFitMode::snap_to_window(), at(950, 10)}, sized(200, 100), px(0), at(800, 10)},
        {"snap: moved back from the bottom edge, keeping clear of the inset",
         {AnchorCorner::TopLeft, AnchoredFitMode::snap_to_window(), at(10, 750)}, sized(200, 100), px(6), at(10, 694)},
        {"snap: moved in from the left and top edges",
         {AnchorCorner::BottomRight, AnchoredFitMode::snap_to_window(), at(50, 50)}, sized(200, 100), px(0), at(0, 0)},
        {"margin: moved back from the right edge by the margin",
         {AnchorCorner::TopLeft, AnchoredFitMode::snap_to_window_with_margin(all(8)), at(950, 10)}, sized(200, 100), px(0),
         at(792, 10)},
        {"margin: a box wider than the window starts at the left margin",
         {AnchorCorner::TopLeft, AnchoredFitMode::snap_to_window_with_margin(all(8)), at(950, 10)}, sized(1200, 100),
         px(0), at(8, 10)},
        {"margin: moved in from the top edge by the margin",
         {AnchorCorner::BottomLeft, AnchoredFitMode::snap_to_window_with_margin(all(8)), at(10, 50)}, sized(200, 100),
         px(0), at(10, 8)},
        {"inside the window nothing moves",
         {AnchorCorner::TopCenter, AnchoredFitMode::switch_anchor(), at(500, 100)}, sized(200, 100), px(0), at(400, 100)},
    };
    for (Case const& c : cases) {
        // The cases give their own positions, so the element's origin is passed as zero and adds
        // nothing. The text names the failing case, as the origins alone would not.
        EXPECT_EQ(c.placement.place(at(0, 0), c.size, viewport, c.inset).origin, c.origin) << c.what;
    }
}

// With no position set, the element's origin becomes the anchor in both position modes. The box
// ends well inside the window, so the fit mode has no part in the results.
TEST(AnchoredPlacement, WithoutAPositionTheAnchorIsTheElementItself)
{
    AnchoredPlacement window_space{AnchorCorner::TopLeft, AnchoredFitMode::switch_anchor()};
    EXPECT_EQ(window_space.place(at(40, 60), sized(100, 50), viewport, px(0)).origin, at(40, 60));
    AnchoredPlacement local = window_space;
    local.position_mode = AnchoredPositionMode::LocalSpace;
    local.offset = at(5, 5);
    // The offset is kept because nothing flips: 40 + 5 = 45 and 60 + 5 = 65.
    EXPECT_EQ(local.place(at(40, 60), sized(100, 50), viewport, px(0)).origin, at(45, 65));
}

TEST(AnchoredPlacement, ASwitchedLocalPopupStaysBesideItsElement)
{
    // The element sits at (700, 300); its popup is anchored 250 to its right, where it would
    // overflow. The flipped popup ends at the anchor beside the element, not near the window's
    // top-left corner.
    AnchoredPlacement local{AnchorCorner::TopLeft, AnchoredFitMode::switch_anchor(), at(250, 20),
                            AnchoredPositionMode::LocalSpace};
    // The anchor is at 700 + 250 = 950 and 300 + 20 = 320. The box would end at 1150, so it flips
    // to 950 - 200 = 750, while y fits and stays.
    EXPECT_EQ(local.place(at(700, 300), sized(200, 100), viewport, px(0)).origin, at(750, 320));
}

// Runs the popup through real layout and prepaint, so that the placed origin is seen to reach its
// children and not just the placement's result.
class AnchoredElementTest : public ::testing::Test {
protected:
    // Lays out and prepaints `root` in one frame; answers the probe's bounds.
    Bounds<Pixels> placed(Anchored popup)
    {
        Bounds<Pixels> seen;
        in_element_frame(cx, arena, window, [&](Window& w, App& app) {
            Probe probe{&seen};
            // The margins put the inner box at (100, 200). The popup is its only child and so
            // stands at that point, which the tests use as the element's own origin.
            AnyElement root = into_any_element(std::move(test_box()).flex().child(
                std::move(test_box()).w(px(300)).h(px(40)).mt(px(200)).ml(px(100))
                    .child(std::move(popup).child(std::move(probe)))));
            root.prepaint_as_root({}, {AvailableSpace::definite(px(1000)), AvailableSpace::definite(px(800))}, w, app);
        });
        return seen;
    }

    // A 200 x 100 leaf that reports where it was prepainted.
    struct Probe {
        struct LayoutState {};
        struct PaintState {};
        // Points at a local of placed(), so the probe must not be prepainted after that call
        // returns.
        Bounds<Pixels>* seen;
        std::optional<ElementId> id() const { return std::nullopt; }
        std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app)
        {
            Style style;
            // A fixed size makes the popup's box 200 x 100 as well, the size used in most
            // placement cases.
            style.size.width = px(200);
            style.size.height = px(100);
            return {window.request_layout(style, {}, app), {}};
        }
        PaintState prepaint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState&, Window&, App&)
        {
            *seen = bounds;
            return {};
        }
        void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window&, App&) {}
    };

    TestAppContext cx;
    Arena arena;
    Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 1.0f, {px(1000), px(800)}};
};

TEST_F(AnchoredElementTest, ChildrenAreMovedToThePlacedBox)
{
    // Where the anchored element stands: under its parent at (100, 200).
    EXPECT_EQ(placed(anchored()).origin, at(100, 200));
    // 750 and not 800 shows that an anchored element switches sides unless told otherwise.
    EXPECT_EQ(placed(anchored().position(at(950, 10))).origin, at(750, 10));
    // Both axes overflow and are shifted: 1000 - 200 = 800 and 800 - 100 = 700.
    EXPECT_EQ(placed(anchored().position(at(950, 750)).snap_to_window()).origin, at(800, 700));
    // The box's bottom left corner sits on the element's origin (100, 200), so its top is at 200 -
    // 100 = 100.
    EXPECT_EQ(placed(anchored().anchor(AnchorCorner::BottomLeft).position_mode(AnchoredPositionMode::LocalSpace))
                  .origin,
              at(100, 100));
}

}  // namespace
}  // namespace vorn::testing
