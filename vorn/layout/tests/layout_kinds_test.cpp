// Small trees for the kinds of layout where the browser once placed boxes differently from us,
// each with its expected boxes worked out by hand from the CSS algorithms (and checked against
// Chromium when the case was written).

#include <gtest/gtest.h>

#include "vorn/layout/tests/conformance_cases.h"

namespace vorn::layout::conformance {
namespace {

CaseNode sized(float width, float height)
{
    CaseNode n;
    n.style.size = {px(width), px(height)};
    return n;
}

// A flex item's min-content width inside a flex container: the container is a 10-wide row, too
// narrow for its only item, so the item shrinks to its automatic minimum, which is its
// min-content width (css-flexbox 4.5: the content size suggestion of an item with an auto width).
//
// That item is itself a flex row holding A {width:127, flex-basis:82, flex-grow:0} and
// B {width:30}. Its min-content width (css-flexbox 9.9.1):
// - on one line, the sum of the items' contributions, where an item that cannot grow gives no
//   more than its flex base size (9.9.3): min(127, 82) + 30 = 112;
// - when it wraps, the largest min-content contribution of one item, which is the item's own
//   min-content contribution (css-sizing 5.1: its preferred width 127), not limited by the flex
//   basis: max(127, 30) = 127.
// Inside either, A's flex base size is 82 and both fit on one line: A at 0, B at 82.
TEST(LayoutKinds, AWrappingRowsMinContentWidthIsItsWidestItemsOwnContribution)
{
    struct Case {
        FlexWrap wrap;
        float width;
    } const cases[] = {{FlexWrap::NoWrap, 112.0f}, {FlexWrap::Wrap, 127.0f}};
    for (Case const& c : cases) {
        CaseNode a = sized(127, 10);
        a.style.flex_basis = px(82);
        CaseNode row;
        row.style.display = Display::Flex;
        row.style.flex_wrap = c.wrap;
        row.children = {a, sized(30, 10)};
        CaseNode root = sized(10, 50);
        root.style.display = Display::Flex;
        root.children = {row};

        Boxes const boxes = layout_boxes({"min-content of a flex row", {400, 300}, root});
        Boxes const expected{{{0, 0}, {10, 50}}, {{0, 0}, {c.width, 50}}, {{0, 0}, {82, 10}}, {{82, 0}, {30, 10}}};
        EXPECT_EQ(compare_boxes(boxes, expected, 0.01f), "") << "wrap " << static_cast<int>(c.wrap);
    }
}

}  // namespace
}  // namespace vorn::layout::conformance
