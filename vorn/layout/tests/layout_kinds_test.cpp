// Small trees for the kinds of layout where the browser once placed boxes differently from us,
// each with its expected boxes worked out by hand from the CSS algorithms (and checked against
// Chromium when the case was written).

#include <optional>

#include <gtest/gtest.h>

#include "vorn/layout/tests/case_builders.h"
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

// A percentage height inside a flex item of a column: the item's flexed height is definite for its
// children only when its flex basis was definite or the column's height is (css-flexbox 9.8).
// The item {flex-basis:50%, height:26px} holds A {height:40px} and B {width:10px, height:P}.
// - In a column whose height is auto, 50% has nothing to resolve against and counts as `content`
//   (css-flexbox 7.2.3), so the item's own height is passed over: its flex base size is its
//   content, 40 (B's percentage is auto while measured), and its automatic minimum
//   min(40, 26) = 26 does not hold it, so the column and the item are 40 high. The basis was not
//   definite, so B's 100% is auto: 0 high, at y 40.
// - In a column 200 high the basis is 100, the item 100 high and definite: B's 10% is 10.
TEST(LayoutKinds, APercentageInsideAColumnItemFlexedFromContentIsAuto)
{
    struct Case {
        std::optional<float> column_height;
        Length b_height;
        Boxes expected;
    } const cases[] = {
        {std::nullopt, relative(1.0f), {{{0, 0}, {100, 40}}, {{0, 0}, {100, 40}}, {{0, 0}, {100, 40}}, {{0, 40}, {10, 0}}}},
        {200.0f, relative(0.1f), {{{0, 0}, {100, 200}}, {{0, 0}, {100, 100}}, {{0, 0}, {100, 40}}, {{0, 40}, {10, 10}}}},
    };
    for (Case const& c : cases) {
        CaseNode b;
        b.style.size = {px(10), c.b_height};
        CaseNode item;
        item.style.display = Display::Block;
        item.style.flex_basis = relative(0.5f);
        item.style.size.height = px(26);
        item.children = {sized(100, 40), b};
        item.children[0].style.size.width = auto_length;
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.size.width = px(100);
        if (c.column_height) {
            column.style.size.height = px(*c.column_height);
        }
        column.children = {item};

        Boxes const boxes = layout_boxes({"percentage in a column item", {400, 300}, column});
        EXPECT_EQ(compare_boxes(boxes, c.expected, 0.01f), "") << (c.column_height ? "definite column" : "auto column");
    }
}

// The rows of a grid that is a flex item of a column: they share the grid's height only where that
// height is definite (css-flexbox 9.8), else they are sized as under an auto height. The grid has
// two rows minmax(0, max-content) holding A {height:40} and B {height:30}, in a column 100 wide.
// - G {height:100%, max-height:25px} in a column of auto height: 100% is auto, the flex basis is
//   the content, 70, and the max-height holds G at 25. That height came from the content, so the
//   rows take their max-content sizes (css-grid 12.6: the free space is indefinite and each
//   grows to its limit): 40 and 30, overflowing G. B at y 40.
// - G {flex-basis:25px, flex-shrink:0, min-height:0} in a column 100 high: G is 25 high and
//   definite; the rows start at 0 and share the 25 equally up to their limits: 12.5 each. B at y
//   12.5.
// - G {flex-basis:50%, height:25px, max-height:25px} in a column of auto height: flexed from its
//   content too, but a grid with a height of its own shares the 25 it is given, as the browser
//   does: B at y 12.5.
TEST(LayoutKinds, TheRowsOfAGridFlexedFromItsContentAreSizedAsUnderAnAutoHeight)
{
    CaseNode indefinite;
    indefinite.style.size.height = relative(1.0f);
    indefinite.style.max_size.height = px(25);
    CaseNode definite;
    definite.style.flex_basis = px(25);
    definite.style.flex_shrink = 0.0f;
    definite.style.min_size.height = px(0);
    CaseNode own_height;
    own_height.style.flex_basis = relative(0.5f);
    own_height.style.size.height = px(25);
    own_height.style.max_size.height = px(25);
    struct Case {
        CaseNode grid;
        std::optional<float> column_height;
        float b_top;
    } const cases[] = {{indefinite, std::nullopt, 40.0f}, {definite, 100.0f, 12.5f}, {own_height, std::nullopt, 12.5f}};
    for (Case const& c : cases) {
        CaseNode grid = c.grid;
        grid.style.display = Display::Grid;
        grid.style.grid_rows = GridTemplate{2, GridTrackMinSize::MaxContent};
        grid.children = {sized(100, 40), sized(100, 30)};
        for (CaseNode& item : grid.children) {
            item.style.size.width = auto_length;
        }
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.size.width = px(100);
        if (c.column_height) {
            column.style.size.height = px(*c.column_height);
        }
        column.children = {grid};

        Boxes const boxes = layout_boxes({"rows of a flexed grid", {400, 300}, column});
        Boxes const expected{{{0, 0}, {100, c.column_height.value_or(25.0f)}},
                             {{0, 0}, {100, 25}},
                             {{0, 0}, {100, 40}},
                             {{0, c.b_top}, {100, 30}}};
        EXPECT_EQ(compare_boxes(boxes, expected, 0.01f), "") << c.b_top << (c.column_height ? " definite" : "");
    }
}

// Absolutely positioned boxes, with the boxes each rule gives worked out from the CSS (each also
// a kept hand case checked against Chromium):
// - percentage margins resolve against the containing block's padding box: a 781-wide root with
//   padding-left 10 holding {margin-left:10%} puts it at 10 + 78.1;
// - two auto margins split a shortfall down: a 292-high root holding {height:75%, margin:auto 0,
//   top:5, bottom:50%} has 292 - 5 - 146 = 141 of room for 219, so each margin is -39: y 5 - 39;
// - with auto insets in a block, align-self aligns the box around its static position (a line):
//   {align-self:flex-end, padding-top:9} ends on it, at y -9;
// - with a ratio and both sizes set, the width is still no less than the content's: 109.
TEST(LayoutKinds, AbsoluteBoxesAsTheBrowserPlacesThem)
{
    auto absolute = [](auto edit, std::vector<CaseNode> children = {}) {
        CaseNode n;
        n.style.position = Position::Absolute;
        edit(n.style);
        n.children = std::move(children);
        return n;
    };
    auto root = [](auto edit, CaseNode child) {
        CaseNode n;
        n.style.display = Display::Block;
        edit(n.style);
        n.children.push_back(std::move(child));
        return n;
    };
    struct Case {
        char const* name;
        Size<float> viewport;
        CaseNode root;
        Bounds<float> expected;
    };
    Case const cases[] = {
        {"percentage margin",
         {781, 300},
         root([](Style& s) { s.padding.left = px(10); }, absolute([](Style& s) { s.margin.left = relative(0.1f); })),
         {{88.1f, 0}, {0, 0}}},
        {"shortfall between insets",
         {784, 292},
         root([](Style& s) { s.size.height = px(292); }, absolute([](Style& s) {
                  s.size.height = relative(0.75f);
                  s.margin = {auto_length, px(0), auto_length, px(0)};
                  s.inset.top = px(5);
                  s.inset.bottom = relative(0.5f);
              })),
         {{0, -34}, {0, 219}}},
        {"self-aligned static position",
         {400, 300},
         root([](Style&) {}, absolute([](Style& s) {
                  s.align_self = AlignSelf::FlexEnd;
                  s.padding.top = px(9);
              })),
         {{0, -9}, {0, 9}}},
        {"ratio box no narrower than its content",
         {400, 300},
         root([](Style&) {}, absolute(
                                 [](Style& s) {
                                     s.size = {px(44), px(21)};
                                     s.aspect_ratio = 1.0f;
                                 },
                                 {sized(109, 0)})),
         {{0, 0}, {109, 21}}},
    };
    for (Case const& c : cases) {
        Boxes const boxes = layout_boxes({c.name, c.viewport, c.root});
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(compare_boxes({boxes[1]}, {c.expected}, 0.01f), "") << c.name;
    }
}

// Flex items with ratios and percentage minimums: a 579 x 567 row holding {flex-basis:2,
// aspect-ratio:1, padding-bottom:4} is as wide as its stretched height gives through the ratio
// (its automatic minimum), 567, not the 4 its padding gives; a column in a block holding
// {min-height:25%, flex-basis:48} with a 111-high child is 48 high: the percentage has no height
// to resolve against, so the minimum is none rather than the content's 111.
TEST(LayoutKinds, FlexItemsTakeTheirMinimumFromTheRatioOrFromNone)
{
    CaseNode ratio_item;
    ratio_item.style.flex_basis = px(2);
    ratio_item.style.aspect_ratio = 1.0f;
    ratio_item.style.padding.bottom = px(4);
    CaseNode row;
    row.style.display = Display::Flex;
    row.style.size = {px(579), px(567)};
    row.children = {ratio_item};
    EXPECT_EQ(compare_boxes(layout_boxes({"ratio minimum", {600, 600}, row}), {{{0, 0}, {579, 567}}, {{0, 0}, {567, 567}}}, 0.01f),
              "");

    CaseNode item;
    item.style.min_size.height = relative(0.25f);
    item.style.flex_basis = px(48);
    item.children = {sized(10, 111)};
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.children = {item};
    CaseNode block;
    block.children = {column};
    Boxes const boxes = layout_boxes({"percentage minimum", {400, 300}, block});
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_FLOAT_EQ(boxes[2].size.height, 48.0f);
}

// A column item with a ratio whose height is a percentage of a height not known: the percentage
// is no size (css-sizing 3: it behaves as auto), yet the content raises a ratio's height only
// under an auto height (css-sizing 4, the ratio's automatic minimum), so neither the item's height
// nor its automatic minimum in the column (css-flexbox 4.5: its min-content height) grows to the
// content. A 101-wide column with align-items:flex-start holds {height:25%, aspect-ratio:2,
// border-left and border-right 3} over an 8-high child: the item fits its width to its borders,
// 6, and is 6 / 2 = 3 high; the child overflows it, and the column is 3 high.
TEST(LayoutKinds, AColumnItemsRatioHeightUnderAPercentageOfNoHeightIsNotRaisedByItsContent)
{
    CaseNode item;
    item.style.display = Display::Block;
    item.style.size.height = relative(0.25f);
    item.style.aspect_ratio = 2.0f;
    item.style.border_widths.left = px(3);
    item.style.border_widths.right = px(3);
    CaseNode child;
    child.style.size.height = px(8);
    item.children = {child};
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.align_items = AlignItems::FlexStart;
    column.style.size.width = px(101);
    column.children = {item};

    Boxes const expected{{{0, 0}, {101, 3}}, {{0, 0}, {6, 3}}, {{3, 0}, {0, 8}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"ratio height under a percentage", {300, 300}, column}), expected, 0.01f), "");
}

// A grid item with a ratio and a percentage width gives the columns its width from its rows'
// height, as one with an auto width does (css-grid 12.1 step 3: the columns are sized again once
// the rows are known), and no less than its content. A grid 100 x 58 with two columns
// minmax(0, max-content) holds A {grid-row:span 2 / 3, grid-column:2}, empty, and B {width:25%,
// aspect-ratio:0.5} placed at row 1, column 1. With the columns unknown 25% is auto, so B
// contributes nothing at first; the two auto rows then stretch to 58 / 2 = 29 each (css-grid
// 12.8). Sized again, B is 29 high in its row and 29 x 0.5 = 14.5 wide through the ratio, so
// column 1 is 14.5 and A stands at x 14.5. Placed, B is 25% of 14.5 = 3.625 wide and 7.25 high.
// With a 20-wide child B asks for max(14.5, 20) = 20: it is then 5 x 10.
TEST(LayoutKinds, AGridItemsPercentageWidthWithARatioIsSizedAgainFromItsRows)
{
    struct Case {
        std::optional<float> child_width;
        float column;
    } const cases[] = {{std::nullopt, 14.5f}, {20.0f, 20.0f}};
    for (Case const& c : cases) {
        CaseNode a;
        a.style.grid_location = GridLocation{{GridPlacement::span(2), GridPlacement::line(3)}, {GridPlacement::line(2), {}}};
        CaseNode b;
        b.style.size.width = relative(0.25f);
        b.style.aspect_ratio = 0.5f;
        if (c.child_width) {
            b.children = {sized(*c.child_width, 1)};
        }
        CaseNode grid = sized(100, 58);
        grid.style.display = Display::Grid;
        grid.style.grid_cols = GridTemplate{2, GridTrackMinSize::MaxContent};
        grid.children = {a, b};

        float const b_width = c.column * 0.25f;
        Boxes expected{{{0, 0}, {100, 58}}, {{c.column, 0}, {0, 58}}, {{0, 0}, {b_width, b_width / 0.5f}}};
        if (c.child_width) {
            expected.push_back({{0, 0}, {*c.child_width, 1}});
        }
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item sized from its rows", {400, 300}, grid}), expected, 0.01f), "")
            << "column " << c.column;
    }
}

// A row item with a width of its own and a ratio, stretched to the row's height: that height is
// definite only where the row's own height is (css-flexbox 9.8). A 50-wide row, itself an item
// of an outer row with align-items:flex-start (which sizes it from its content), holds A
// {width:10, aspect-ratio:1} and B {width:45, height:63, flex-shrink:0}; they ask for 55, so A
// must shrink by 5. A's automatic minimum is the smaller of its width, 10, and its min-content
// width (css-flexbox 4.5):
// - with the row's height auto (63, from B, and handed down as the row's height once the outer
//   row has measured it), A's stretched height is not definite, so the ratio gives it no width:
//   its min-content width is its content's, 0, and A shrinks to 5;
// - with the row 63 high, the stretched 63 is definite and the ratio makes A's min-content width
//   63: its minimum is min(10, 63) = 10, so A keeps 10 and B overflows the row.
TEST(LayoutKinds, ARowItemsRatioGivesItsMinimumOnlyFromADefiniteStretchedHeight)
{
    struct Case {
        std::optional<float> row_height;
        float a_width;
    } const cases[] = {{std::nullopt, 5.0f}, {63.0f, 10.0f}};
    for (Case const& c : cases) {
        CaseNode a;
        a.style.size.width = px(10);
        a.style.aspect_ratio = 1.0f;
        CaseNode b = sized(45, 63);
        b.style.flex_shrink = 0.0f;
        CaseNode row;
        row.style.display = Display::Flex;
        row.style.size.width = px(50);
        if (c.row_height) {
            row.style.size.height = px(*c.row_height);
        }
        row.children = {a, b};
        CaseNode outer;
        outer.style.display = Display::Flex;
        outer.style.align_items = AlignItems::FlexStart;
        outer.children = {row};

        Boxes const expected{
            {{0, 0}, {400, 63}}, {{0, 0}, {50, 63}}, {{0, 0}, {c.a_width, 63}}, {{c.a_width, 0}, {45, 63}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio minimum from a stretched height", {400, 300}, outer}), expected, 0.01f), "")
            << "row height " << c.row_height.value_or(-1.0f);
    }
}

// A wrapping column whose width its content decides is as wide as its items before they are
// flexed. An outer column with align-items:flex-start holds C {height:101, flex-wrap:wrap}, which
// holds I {height:41, aspect-ratio:0.5, flex-grow:2}. I's flex base size is its height, 41, and
// through the ratio it is 20.5 wide before flexing; C's single line is that wide, so C is 20.5
// wide (css-flexbox 9.4: the line's cross size from its items' hypothetical cross sizes, taken
// while C's width is still unknown). I then grows to fill C's 101 and takes its width from the
// flexed height, 101 x 0.5 = 50.5, overflowing C.
TEST(LayoutKinds, AWrappingColumnIsAsWideAsItsRatioItemsBeforeFlexing)
{
    CaseNode item;
    item.style.size.height = px(41);
    item.style.aspect_ratio = 0.5f;
    item.style.flex_grow = 2.0f;
    CaseNode wrapping;
    wrapping.style.display = Display::Flex;
    wrapping.style.flex_direction = FlexDirection::Column;
    wrapping.style.flex_wrap = FlexWrap::Wrap;
    wrapping.style.size.height = px(101);
    wrapping.children = {item};
    CaseNode outer;
    outer.style.display = Display::Flex;
    outer.style.flex_direction = FlexDirection::Column;
    outer.style.align_items = AlignItems::FlexStart;
    outer.children = {wrapping};

    Boxes const expected{{{0, 0}, {400, 101}}, {{0, 0}, {20.5f, 101}}, {{0, 0}, {50.5f, 101}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"wrapping column of a ratio item", {400, 300}, outer}), expected, 0.01f), "");
}

// In a wrapping column an item whose width its content decides is fitted to its line, not to the
// container (css-flexbox 9.4: lines are as wide as their widest items, and the items are laid out
// again in them). A 0-wide column with align-items:flex-start holds A, a wrapping row of two 50 x 1
// boxes (min-content width 50, max-content 100), and B {min-width:56}.
// - Not wrapping, A fits the container's 0 between its content widths: 50, its boxes on two rows.
// - Wrapping, the line is max(50, 56) = 56 wide, and A refitted to it is 56: still two rows.
// With A {margin-left:auto} it is fitted the same way, the auto margin taking no room.
TEST(LayoutKinds, AWrappingColumnsItemsAreFittedToTheirLine)
{
    struct Case {
        FlexWrap wrap;
        bool auto_margin;
        float a_width;
    } const cases[] = {{FlexWrap::NoWrap, false, 50.0f}, {FlexWrap::Wrap, false, 56.0f}, {FlexWrap::Wrap, true, 56.0f}};
    for (Case const& c : cases) {
        CaseNode a;
        a.style.display = Display::Flex;
        a.style.flex_wrap = FlexWrap::Wrap;
        a.children = {sized(50, 1), sized(50, 1)};
        if (c.auto_margin) {
            a.style.margin.left = auto_length;
        }
        CaseNode b;
        b.style.min_size.width = px(56);
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.flex_wrap = c.wrap;
        column.style.align_items = AlignItems::FlexStart;
        column.style.size.width = px(0);
        column.children = {a, b};

        Boxes const expected{{{0, 0}, {0, 2}}, {{0, 0}, {c.a_width, 2}}, {{0, 0}, {50, 1}}, {{0, 1}, {50, 1}}, {{0, 2}, {56, 0}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"items of a wrapping column", {300, 200}, column}), expected, 0.01f), "")
            << "wrap " << static_cast<int>(c.wrap) << (c.auto_margin ? " auto margin" : "");
    }
}

// A percentage padding inside a flex row whose width its content decides resolves against that
// width once the row is laid out in it (css-sizing 3 5.2.1: cyclic percentages count as zero only
// for the intrinsic contributions). A 100-wide grid of one minmax(0, 1fr) column and an auto row
// holds R {display:flex, margin-left:auto}, which holds B {padding-left:20, padding-bottom:10%}.
// R's width is its content's, B's 20 (the 10% counts as 0 for it), at x 100 - 20 = 80; laid out 20
// wide, B's padding-bottom is 2, so B and R are 2 high, and the row sized from R makes the grid 2.
TEST(LayoutKinds, APercentagePaddingInARowSizedByItsContentResolvesAgainstThatWidth)
{
    CaseNode b;
    b.style.padding.left = px(20);
    b.style.padding.bottom = relative(0.1f);
    CaseNode row;
    row.style.display = Display::Flex;
    row.style.margin.left = auto_length;
    row.children = {b};
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.style.size.width = px(100);
    grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::Zero};
    grid.children = {row};

    Boxes const expected{{{0, 0}, {100, 2}}, {{80, 0}, {20, 2}}, {{80, 0}, {20, 2}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"percentage padding in a content-sized row", {300, 200}, grid}), expected, 0.01f), "");
}

// A grid whose height its content decides, sizing its columns again from its rows for an item
// that takes its width from its row's height through its ratio (css-grid 12.1 step 3), keeps the
// height it sized first, as the browser does. A 200-wide grid with one minmax(0, max-content) column
// holds I {padding-left:15, aspect-ratio:0.5, margin-bottom:10%}:
// - the columns first: I's max-content width is its padding, 15;
// - the rows: 15 wide, I is 30 high, and its margin 10% of 15 = 1.5, so the row and the grid are
//   31.5;
// - the columns again: from the row's 31.5 (no percentage margin resolves yet), I is 15.75 wide;
//   the grid stays 31.5 rather than growing to I's new 31.5 + 1.575;
// - placed, I is 15.75 x 31.5 and its margin overflows the grid.
// So with I {width:50%, aspect-ratio:2, margin-left:13} in a 224-wide grid: the 50% counts as auto
// at first, so the column is the margin, 13; I is then 6.5 x 3.25, the row 3.25; from the row I
// asks for 3.25 x 2 + 13 = 19.5; placed, it is 50% of 19.5 = 9.75 wide and 4.875 high, the row
// still 3.25.
TEST(LayoutKinds, AGridSizingItsColumnsAgainFromItsRowsKeepsItsHeight)
{
    CaseNode padded;
    padded.style.padding.left = px(15);
    padded.style.aspect_ratio = 0.5f;
    padded.style.margin.bottom = relative(0.1f);
    CaseNode percent;
    percent.style.size.width = relative(0.5f);
    percent.style.aspect_ratio = 2.0f;
    percent.style.margin.left = px(13);
    struct Case {
        CaseNode item;
        float grid_width;
        float row;
        Bounds<float> placed;
    } const cases[] = {{padded, 200, 31.5f, {{0, 0}, {15.75f, 31.5f}}}, {percent, 224, 3.25f, {{13, 0}, {9.75f, 4.875f}}}};
    for (Case const& c : cases) {
        CaseNode grid;
        grid.style.display = Display::Grid;
        grid.style.size.width = px(c.grid_width);
        grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::MaxContent};
        grid.children = {c.item};

        Boxes const expected{{{0, 0}, {c.grid_width, c.row}}, c.placed};
        EXPECT_EQ(compare_boxes(layout_boxes({"columns sized again from the rows", {300, 200}, grid}), expected, 0.01f), "")
            << "row " << c.row;
    }
}

// A grid item that is itself a grid holding a ratio item that fills its rows takes its width
// from the height its own row gives it, as a ratio item there does: the columns are sized again
// once the rows are known. A grid in 400 x 300 holds G {display:grid, margin-top:5%}, which holds
// R {aspect-ratio:1}:
// - the columns first: R asks for nothing, so G does not either; the column is stretched to 400;
// - the rows: G is 400 wide, its margin 5% of 400 = 20, R 400 x 400: the row and the grid are 420;
// - the columns again: G fills its 420 row (its percentage margin resolves against no column
//   yet), so its own row is 420 and R 420 wide: the column is 420;
// - the rows again, in the grid's 420: G's margin is 21 and R 420 high, so the row is 441;
// - placed: G at y 21, stretched to 441 - 21 = 420 high and 420 wide, R 420 x 420.
TEST(LayoutKinds, AGridItemHoldingARatioItemTakesItsWidthFromItsRowsHeight)
{
    CaseNode r;
    r.style.aspect_ratio = 1.0f;
    CaseNode g;
    g.style.display = Display::Grid;
    g.style.margin.top = relative(0.05f);
    g.children = {r};
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.children = {g};

    Boxes const expected{{{0, 0}, {400, 420}}, {{0, 21}, {420, 420}}, {{0, 21}, {420, 420}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"nested grid's width from its rows", {400, 300}, grid}), expected, 0.01f), "");
}

// So does a grid item that is a single-line flex row holding a ratio item: the row stretches the
// item to the height its grid row gives it, and the ratio carries that height to the width. A
// grid 300 wide with three minmax(min-content, 1fr) columns holds F {display:flex, grid-column:
// span 2}, which holds R {aspect-ratio:1} grown to fill F (flex-grow:1, or width:100%, which is no
// width of R's own while F's width is being found), and B {width:40, grid-column:2, grid-row:2}:
// - the columns first: F asks for nothing, B for 40 in the second column; every base (0, 40, 0)
//   is within the 1fr of 300 / 3 = 100, so each column is 100;
// - the rows: F is 200 wide and R 200 x 200; B is 0 high: the grid is 200 high;
// - the columns again: F, 200 high, stretches R to 200, which gives it 200 of width; the 200
//   F spans grows its two flexible columns by their flex factors, (200 - 40) / 2 = 80 each, to 80
//   and 120; 120 is more than 1fr of 100, so that column keeps it and the other two share the
//   rest: (300 - 120) / 2 = 90 each;
// - the rows again, in the grid's kept 200: F is 90 + 120 = 210 wide, R 210 x 210, so the first
//   row is 210; placed: B at x 90, y 210.
// A wrapping F sizes its line from its content, not from the height it is given, so R asks the
// columns for nothing again: they stay 100 each, F 200 wide and R 200 x 200, B at x 100, y 200.
TEST(LayoutKinds, AGridItemThatIsAFlexRowHoldingARatioItemTakesItsWidthFromItsRowsHeight)
{
    struct Case {
        char const* how;
        void (*fill)(Style&);
        FlexWrap wrap;
        float f;
        float b_x;
    } const cases[] = {
        {"grown", [](Style& s) { s.flex_grow = 1.0f; }, FlexWrap::NoWrap, 210, 90},
        {"percentage width", [](Style& s) { s.size.width = relative(1.0f); }, FlexWrap::NoWrap, 210, 90},
        {"grown in a wrapping row", [](Style& s) { s.flex_grow = 1.0f; }, FlexWrap::Wrap, 200, 100},
    };
    for (Case const& c : cases) {
        CaseNode r;
        r.style.display = Display::Flex;
        r.style.aspect_ratio = 1.0f;
        c.fill(r.style);
        CaseNode f;
        f.style.display = Display::Flex;
        f.style.flex_wrap = c.wrap;
        f.style.grid_location = GridLocation{{}, {GridPlacement::auto_(), GridPlacement::span(2)}};
        f.children = {r};
        CaseNode b;
        b.style.size.width = px(40);
        b.style.grid_location = GridLocation{{GridPlacement::line(2), GridPlacement::auto_()},
                                             {GridPlacement::line(2), GridPlacement::auto_()}};
        CaseNode grid;
        grid.style.display = Display::Grid;
        grid.style.size.width = px(300);
        grid.style.grid_cols = GridTemplate{3, GridTrackMinSize::MinContent};
        grid.children = {f, b};

        Boxes const expected{
            {{0, 0}, {300, 200}}, {{0, 0}, {c.f, c.f}}, {{0, 0}, {c.f, c.f}}, {{c.b_x, c.f}, {40, 0}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"flex row's width from its rows", {400, 300}, grid}), expected, 0.01f), "")
            << c.how;
    }
}

// So does a grid item holding a ratio child whose height is a percentage of the item's, at any
// depth of boxes stretched in turn. A grid in 400 x 300, 200 high, with one minmax(0, max-content)
// column, holds an item I (with its auto height, stretched in its row) holding R {height:25%,
// aspect-ratio:1.5}:
// - the columns first: I's height is not known, so R's 25% of it is auto: R asks for no width,
//   and the column is 0;
// - the rows: the one auto row is stretched to the grid's 200, and I with it;
// - the columns again, I 200 high: R's 25% is 50 high and 75 wide through its ratio (a percentage
//   padding of I's has no column to resolve against yet: 0); the column is 75;
// - placed: I fills the column and its row; a padding-top of 10% of the 75 column is 7.5, which
//   leaves R 25% of 192.5 = 48.125 high and 72.1875 wide.
// A min-height of 25% instead is a least width of 75 through the ratio once I is 200 high; R fills
// the 75 column and is 50 high.
TEST(LayoutKinds, AGridItemHoldingABoxWhoseWidthFollowsItsHeightTakesItsWidthFromItsRows)
{
    CaseNode percent_high;
    percent_high.style.size.height = relative(0.25f);
    percent_high.style.aspect_ratio = 1.5f;
    CaseNode least_high;
    least_high.style.min_size.height = relative(0.25f);
    least_high.style.aspect_ratio = 1.5f;
    auto item = [](Display display, CaseNode r) {
        CaseNode n;
        n.style.display = display;
        n.children = {std::move(r)};
        return n;
    };
    CaseNode padded = item(Display::Block, percent_high);
    padded.style.padding.top = relative(0.1f);
    struct Case {
        char const* name;
        CaseNode item;
        float column;
        Boxes inside;
    } const cases[] = {
        {"a block holding a percentage high ratio child", item(Display::Block, percent_high), 75, {{{0, 0}, {75, 50}}}},
        {"a flex row holding a percentage high ratio child", item(Display::Flex, percent_high), 75, {{{0, 0}, {75, 50}}}},
        {"a padded block holding a percentage high ratio child", padded, 75, {{{0, 7.5f}, {72.1875f, 48.125f}}}},
        {"a block holding a ratio child of a percentage least height", item(Display::Block, least_high), 75,
         {{{0, 0}, {75, 50}}}},
        {"a grid holding a block holding a percentage high ratio child",
         item(Display::Grid, item(Display::Block, percent_high)), 75, {{{0, 0}, {75, 200}}, {{0, 0}, {75, 50}}}},
    };
    for (Case const& c : cases) {
        CaseNode grid;
        grid.style.display = Display::Grid;
        grid.style.size.height = px(200);
        grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::MaxContent};
        grid.children = {c.item};

        Boxes expected{{{0, 0}, {400, 200}}, {{0, 0}, {c.column, 200}}};
        expected.insert(expected.end(), c.inside.begin(), c.inside.end());
        EXPECT_EQ(compare_boxes(layout_boxes({c.name, {400, 300}, grid}), expected, 0.01f), "") << c.name;
    }
}

// The height a grid sized from its content keeps is the room its rows are sized again in, once
// the columns were sized again from them: the rows follow the items' new widths and may overflow
// it. A grid in 400 x 300 with an implicit column and implicit rows holds
// I {height:100%, aspect-ratio:1, margin-bottom:4} and J {height:10}:
// - the columns first: I's 100% has no row to resolve against, so I asks for nothing; the column
//   is stretched to the grid's 400;
// - the rows: I is 400 wide, so 400 high through its ratio, and 404 with its margin; J's row is
//   10, and the grid 414 high;
// - the columns again: I's 100% of its 404 row gives it 404 through the ratio, so the column is 404;
// - the rows again, in the grid's 414: I is 404 wide, 404 + 4 = 408 with its margin, J 10;
// - placed: I is 100% of its 408 row, 408 x 408; J is 404 wide (its column) at y 408; the grid
//   keeps its 414.
TEST(LayoutKinds, AGridsKeptHeightIsTheRoomItsRowsAreSizedAgainIn)
{
    CaseNode i;
    i.style.size.height = relative(1.0f);
    i.style.aspect_ratio = 1.0f;
    i.style.margin.bottom = px(4);
    CaseNode j;
    j.style.size.height = px(10);
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.children = {i, j};

    Boxes const expected{{{0, 0}, {400, 414}}, {{0, 0}, {408, 408}}, {{0, 408}, {404, 10}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"rows sized again in the kept height", {400, 300}, grid}), expected, 0.01f), "");
}

// A grid whose height its content decides but its max-height bounds takes the bounded height
// first, and when it sizes its columns again from its rows (css-grid 12.1 step 4) it sizes the rows
// again within that height, as the browser does: a row that grew past the max-height the first
// time now grows only into the free space left (css-grid 12.6, against a definite height). A
// 424-wide grid {max-height:72} holds R {aspect-ratio:0.5, min-height:M, max-height:75%} in an
// auto row, maybe above B {height:30}:
// - first, R is stretched to 424 and 848 high (its 75% has no height to resolve against); its
//   set minimum gives its row a base of M, resolved as 0, so the rows grow to 848 (+ 30) and the
//   grid is held at 72;
// - again within 72: B's row keeps its 30, R's row grows from 0 into the 72 - 30 = 42 (or 72)
//   left; R's 75% of that row carried across its ratio narrows it: 31.5 high and 15.75 wide (54
//   and 27 alone).
// Without a ratio nothing is sized again, and a row grows past the max-height to its content: in a
// grid {max-height:3} of two minmax(0, max-content) rows, an item 15 high keeps its row 15.
TEST(LayoutKinds, AGridsRowsSizedAgainShareTheHeightItsMaxHeightHeld)
{
    CaseNode ratio;
    ratio.style.aspect_ratio = 0.5f;
    ratio.style.max_size.height = relative(0.75f);
    struct Case {
        Length min_height;
        bool below;
        Bounds<float> placed;
    } const cases[] = {
        {px(0), true, {{0, 0}, {15.75f, 31.5f}}},
        {relative(0.1f), false, {{0, 0}, {27, 54}}},
    };
    for (Case const& c : cases) {
        CaseNode item = ratio;
        item.style.min_size.height = c.min_height;
        CaseNode grid;
        grid.style.display = Display::Grid;
        grid.style.max_size.height = px(72);
        grid.children = {item};
        Boxes expected{{{0, 0}, {424, 72}}, c.placed};
        if (c.below) {
            CaseNode b;
            b.style.size.height = px(30);
            grid.children.push_back(b);
            expected.push_back({{0, 42}, {424, 30}});
        }
        EXPECT_EQ(compare_boxes(layout_boxes({"rows sized again under a max-height", {424, 370}, grid}), expected, 0.01f), "")
            << "below " << c.below;
    }

    CaseNode tall;
    tall.style.size.height = px(15);
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.style.max_size.height = px(3);
    grid.style.grid_rows = GridTemplate{2, GridTrackMinSize::MaxContent};
    grid.children = {tall, CaseNode{}};
    Boxes const expected{{{0, 0}, {333, 3}}, {{0, 0}, {333, 15}}, {{0, 15}, {333, 0}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"rows past a max-height", {333, 217}, grid}), expected, 0.01f), "");
}

// A wrapping flex column breaks its lines at the height its row gives it, so its width, and the
// width of a column sized by its content, waits for the rows as a ratio item's does (css-grid 12.1
// steps 3 and 4): the grid sizes its columns again, and its rows again within the height it took.
// A 472-wide grid {max-height:91} of two minmax(0, max-content) rows holds A {height:78} and
// F {display:flex, flex-direction:column, flex-wrap:W} holding a child 18 high:
// - first the rows grow to their items' 78 and 18, and the grid is held at 91;
// - sized again within 91, both rows grow from 0 in equal shares: F's row stops at its 18 and A's
//   row takes the 73 left, so F stands at y 73;
// - without wrapping, or in a minmax(0, 1fr) column whose size no content decides, nothing is
//   sized again and F stays at y 78 below A.
TEST(LayoutKinds, AWrappingColumnInAGridWaitsForItsRowsLikeARatioItem)
{
    struct Case {
        FlexWrap wrap;
        bool flexible_column;
        float f_y;
    } const cases[] = {{FlexWrap::Wrap, false, 73}, {FlexWrap::NoWrap, false, 78}, {FlexWrap::Wrap, true, 78}};
    for (Case const& c : cases) {
        CaseNode a;
        a.style.size.height = px(78);
        CaseNode child;
        child.style.size.height = px(18);
        CaseNode f;
        f.style.display = Display::Flex;
        f.style.flex_direction = FlexDirection::Column;
        f.style.flex_wrap = c.wrap;
        f.children = {child};
        CaseNode grid;
        grid.style.display = Display::Grid;
        grid.style.max_size.height = px(91);
        grid.style.grid_rows = GridTemplate{2, GridTrackMinSize::MaxContent};
        if (c.flexible_column) {
            grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::Zero};
        }
        grid.children = {a, f};

        Boxes const expected{{{0, 0}, {472, 91}}, {{0, 0}, {472, 78}}, {{0, c.f_y}, {472, 18}}, {{0, c.f_y}, {472, 18}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"wrapping column in a grid", {472, 449}, grid}), expected, 0.01f), "")
            << "wrap " << static_cast<int>(c.wrap) << " flexible column " << c.flexible_column;
    }
}

// A wrapping column without items has no lines to break at its row's height, so it does not wait
// for the rows: a 472-wide grid {max-height:91} of two minmax(0, max-content) rows holding
// A {height:100} and an empty F {display:flex, flex-direction:column, flex-wrap:wrap} sizes its
// rows once, 100 and 0, and is held at 91; F stands at y 100. (Sized again within 91, A's row
// would take all of it and F stand at 91.)
TEST(LayoutKinds, AnEmptyWrappingColumnInAGridDoesNotWaitForItsRows)
{
    CaseNode a;
    a.style.size.height = px(100);
    CaseNode f;
    f.style.display = Display::Flex;
    f.style.flex_direction = FlexDirection::Column;
    f.style.flex_wrap = FlexWrap::Wrap;
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.style.max_size.height = px(91);
    grid.style.grid_rows = GridTemplate{2, GridTrackMinSize::MaxContent};
    grid.children = {a, f};

    Boxes const expected{{{0, 0}, {472, 91}}, {{0, 0}, {472, 100}}, {{0, 100}, {472, 0}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"empty wrapping column in a grid", {472, 449}, grid}), expected, 0.01f), "");
}

// Flexible rows that would take a grid whose height its content decides past its max-height size
// every row again with that height as definite room (css-grid 12.7: the step is redone with the
// free space definite), as the browser does: the growth of an auto row to its limit is then shared
// within the height too (css-grid 12.6). A 200-wide grid {max-height:H} with one explicit
// minmax(0, 1fr) row holds A {grid-row:2, min-height:3} with a child 16 high, in an auto row, and
// B {grid-row:1, height:H'}:
// - with an indefinite height the 1fr row is B's 25 (or 5) and A's row 16: 41 (21) high;
// - past H = 30, again in 30: A's row grows from its minimum 3 to its 16, and the 1fr row takes
//   the 14 left: A is at y 14;
// - with B 5 high and H = 10: A's row grows from 3 into all 7 left, 10, and the 1fr row gets
//   nothing: A at y 0 is 10 high, its child overflowing.
TEST(LayoutKinds, FlexibleRowsPastAMaxHeightSizeEveryRowAgainWithinIt)
{
    struct Case {
        float max_height;
        float b_height;
        float a_y;
        float a_height;
    } const cases[] = {{30, 25, 14, 16}, {10, 5, 0, 10}};
    for (Case const& c : cases) {
        CaseNode a;
        a.style.min_size.height = px(3);
        a.style.grid_location = GridLocation{{GridPlacement::line(2), {}}, {}};
        CaseNode child;
        child.style.size.height = px(16);
        a.children = {child};
        CaseNode b;
        b.style.size.height = px(c.b_height);
        b.style.grid_location = GridLocation{{GridPlacement::line(1), {}}, {}};
        CaseNode grid;
        grid.style.display = Display::Grid;
        grid.style.max_size.height = px(c.max_height);
        grid.style.grid_rows = GridTemplate{1, GridTrackMinSize::Zero};
        grid.children = {a, b};

        Boxes const expected{{{0, 0}, {200, c.max_height}}, {{0, c.a_y}, {200, c.a_height}}, {{0, c.a_y}, {200, 16}},
                             {{0, 0}, {200, c.b_height}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"flexible rows past a max-height", {200, 300}, grid}), expected, 0.01f), "")
            << "max-height " << c.max_height;
    }
}

// Not so the rows a grid sizes its columns again from: those are the rows as its content asks for
// them, and only the rows sized again afterwards share the height the max-height held. A grid
// 300 wide {max-height:100} of one minmax(0, 1fr) column and two minmax(min-content, 1fr) rows
// holds R {aspect-ratio:1, grid-column:2, grid-row:1} in an implicit auto column and B
// {height:60, grid-column:1, grid-row:2}:
// - the columns first: R asks for nothing, so its column is 0 and the 1fr takes all 300;
// - the rows: R, 0 wide, is 0 high, B 60; the 1fr is the largest base, 60, so the rows are 60 and
//   60, and the grid is held at 100;
// - the columns again: R fills its 60 row, so it is 60 wide: its column 60, the first 240;
// - the rows again, within the 100: both bases are 60 now, more than the 1fr of 50, so the rows
//   stay 60 and 60 and overflow the grid: R at x 240, 60 x 60; B at y 60, 240 wide.
// (Had the first rows been sized within the 100, R's row would have been 40 and R 40 wide.)
TEST(LayoutKinds, TheRowsAGridSizesItsColumnsAgainFromAreNotYetHeldByItsMaxHeight)
{
    CaseNode r;
    r.style.aspect_ratio = 1.0f;
    r.style.grid_location = GridLocation{{GridPlacement::line(1), GridPlacement::auto_()},
                                         {GridPlacement::line(2), GridPlacement::auto_()}};
    CaseNode b;
    b.style.size.height = px(60);
    b.style.grid_location = GridLocation{{GridPlacement::line(2), GridPlacement::auto_()},
                                         {GridPlacement::line(1), GridPlacement::auto_()}};
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.style.max_size.height = px(100);
    grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::Zero};
    grid.style.grid_rows = GridTemplate{2, GridTrackMinSize::MinContent};
    grid.children = {r, b};

    Boxes const expected{{{0, 0}, {300, 100}}, {{240, 0}, {60, 60}}, {{0, 60}, {240, 60}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"rows for the columns again", {300, 300}, grid}), expected, 0.01f), "");
}

// Growing the tracks to their limits shares the free space among runs of tracks that no item's
// edge divides, each run taken whole, the run with the least room first: a run takes its tracks'
// share of what is left, up to the room of all of them (as the browser has it; track by track,
// each would end at its limit wherever the space covers them all). A grid W wide of three
// minmax(0, max-content) columns holds A {width:37} and D {min-width:M, grid-column:span 2}, which
// stretches to its area. The columns' bases are 0; A limits the first to 37 and D the other two,
// one run, to M together.
// - M = 72, W = 109: the first column's 37 is less than the run's 72, so it goes first and takes
//   its third of 109, 36.33, which is within its 37; the run takes the 72.67 left, up to its 72:
//   D at x 36.33, 72 wide, and 0.67 stays free;
// - M = 36, W = 73: the run's 36 goes first, its two thirds of 73 are more, so it takes 36, and
//   the first column the 37 left: D at 37;
// - M = 72, W = 109, with C {width:10, grid-column:2, grid-row:2} dividing the run: C limits the
//   second column to 10 and D puts its other 62 in the third; by least room the second takes 10,
//   the first its half of 99, up to 37, the third its 62: D at 37, C at 37, y 10.
TEST(LayoutKinds, AGridsFreeSpaceIsSharedAmongTheRunsOfTracksNoItemDivides)
{
    struct Case {
        float width;
        float d_min;
        bool divided;
        float d_x;
    } const cases[] = {{109, 72, false, 109.0f / 3.0f}, {73, 36, false, 37}, {109, 72, true, 37}};
    for (Case const& c : cases) {
        CaseNode a;
        a.style.size = {px(37), px(10)};
        CaseNode d;
        d.style.min_size.width = px(c.d_min);
        d.style.size.height = px(10);
        d.style.grid_location = GridLocation{{}, {GridPlacement::auto_(), GridPlacement::span(2)}};
        CaseNode grid;
        grid.style.display = Display::Grid;
        grid.style.size.width = px(c.width);
        grid.style.grid_cols = GridTemplate{3, GridTrackMinSize::MaxContent};
        grid.children = {a, d};
        Boxes expected{{{0, 0}, {c.width, c.divided ? 20.0f : 10.0f}}, {{0, 0}, {37, 10}}, {{c.d_x, 0}, {c.d_min, 10}}};
        if (c.divided) {
            CaseNode divider;
            divider.style.size = {px(10), px(10)};
            divider.style.grid_location = GridLocation{{GridPlacement::line(2), GridPlacement::auto_()},
                                                       {GridPlacement::line(2), GridPlacement::auto_()}};
            grid.children.push_back(divider);
            expected.push_back({{37, 10}, {10, 10}});
        }
        EXPECT_EQ(compare_boxes(layout_boxes({"free space shared by runs", {400, 300}, grid}), expected, 0.01f), "")
            << "width " << c.width << (c.divided ? ", divided" : "");
    }
}

// A grid's min-content width takes each auto column's base from its items' minimum contributions,
// as the browser has it, not from their min-content contributions: an item with a set min-width,
// or one that scrolls, narrower than its content gives its column only that minimum. G
// {display:grid} of one auto column holds B, which holds a 137 x 10 child:
// - in a 60-wide flex row, G's basis is its max-content width, 137, and it shrinks to the 60 of
//   the row unless its automatic minimum, its min-content width, holds it: with B {min-width:40}
//   that is 40 and with B {overflow:hidden} 0, so G and B are 60; a plain B's minimum is its
//   content, 137, so G stays 137;
// - as the item of a minmax(min-content, 1fr) column of a grid 200 wide whose second, auto column
//   holds C {width:100}: with B {min-width:40} the first column's base is 40, the second's 100,
//   and the 1fr takes the 100 left: G is 100 wide and C at x 100.
TEST(LayoutKinds, AGridsMinContentWidthTakesItsAutoColumnsItemsMinimumContributions)
{
    auto g_holding = [](void (*edit)(Style&)) {
        CaseNode b;
        edit(b.style);
        CaseNode child;
        child.style.size = {px(137), px(10)};
        b.children = {child};
        CaseNode g;
        g.style.display = Display::Grid;
        g.children = {b};
        return g;
    };
    struct Case {
        char const* b;
        void (*edit)(Style&);
        float g_width;
    } const cases[] = {
        {"a set min-width", [](Style& s) { s.min_size.width = px(40); }, 60},
        {"scrolling", [](Style& s) { s.overflow = {Overflow::Hidden, Overflow::Hidden}; }, 60},
        {"plain", [](Style&) {}, 137},
    };
    for (Case const& c : cases) {
        CaseNode row;
        row.style.display = Display::Flex;
        row.style.size.width = px(60);
        row.children = {g_holding(c.edit)};
        Boxes const expected{{{0, 0}, {60, 10}}, {{0, 0}, {c.g_width, 10}}, {{0, 0}, {c.g_width, 10}}, {{0, 0}, {137, 10}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"grid's min-content in a flex row", {400, 300}, row}), expected, 0.01f), "")
            << c.b;
    }

    CaseNode g = g_holding([](Style& s) { s.min_size.width = px(40); });
    CaseNode c;
    c.style.size = {px(100), px(10)};
    c.style.grid_location = GridLocation{{GridPlacement::line(1), GridPlacement::auto_()},
                                         {GridPlacement::line(2), GridPlacement::auto_()}};
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.style.size.width = px(200);
    grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::MinContent};
    grid.children = {g, c};
    Boxes const expected{{{0, 0}, {200, 10}}, {{0, 0}, {100, 10}}, {{0, 0}, {100, 10}}, {{0, 0}, {137, 10}},
                         {{100, 0}, {100, 10}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"grid's min-content in a grid column", {400, 300}, grid}), expected, 0.01f), "");
}

// A grid whose height its ratio gives from a known width has a definite height, even as a flex
// item whose height the row takes from its content (css-sizing 4: a size a ratio transfers from
// a definite size is definite), so its rows share that height. A 200-wide row with
// align-items:flex-start holds G {display:grid, aspect-ratio:1} of one minmax(0, 1fr) column and
// one minmax(0, 1fr) row, which holds I {min-width:40, min-height:50%, margin-bottom:20}. G fits
// its content, 40 wide, so it is 40 x 40 and its row 40: I's 50% is 20. Sized as under an auto
// height, the row would be I's margin, 20, and I 10 high.
TEST(LayoutKinds, AGridsRatioHeightIsOneItsRowsShareInAFlexRow)
{
    CaseNode item;
    item.style.min_size = {px(40), relative(0.5f)};
    item.style.margin.bottom = px(20);
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.style.aspect_ratio = 1.0f;
    grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::Zero};
    grid.style.grid_rows = GridTemplate{1, GridTrackMinSize::Zero};
    grid.children = {item};
    CaseNode row;
    row.style.display = Display::Flex;
    row.style.size.width = px(200);
    row.style.align_items = AlignItems::FlexStart;
    row.children = {grid};

    Boxes const expected{{{0, 0}, {200, 40}}, {{0, 0}, {40, 40}}, {{0, 0}, {40, 20}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"ratio grid in a flex row", {300, 200}, row}), expected, 0.01f), "");
}

// A grid item with a ratio and a percentage height limit gives the columns its width again once
// its rows are known (css-grid 12.1 step 3): the limit, a percentage of its row, is carried across
// the ratio (css-sizing 4). A 100-wide grid with one minmax(0, 1fr) column holds
// I {height:22, max-height:10%, aspect-ratio:1.5, grid-column:2 / auto} in an implicit auto column.
// At first 10% resolves against nothing, so I is 22 high and 33 wide, and the row 22. Sized again,
// I is held to 10% of 22 = 2.2 high and so 3.3 wide: the auto column is 3.3 and I stands at x 96.7.
TEST(LayoutKinds, AGridItemsPercentageHeightLimitIsCarriedAcrossItsRatioOnceTheRowsAreKnown)
{
    CaseNode item;
    item.style.size.height = px(22);
    item.style.max_size.height = relative(0.1f);
    item.style.aspect_ratio = 1.5f;
    item.style.grid_location = GridLocation{{}, {GridPlacement::line(2), {}}};
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.style.size.width = px(100);
    grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::Zero};
    grid.children = {item};

    Boxes const expected{{{0, 0}, {100, 22}}, {{96.7f, 0}, {3.3f, 2.2f}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"percentage height limit across a ratio", {300, 200}, grid}), expected, 0.01f), "");
}

// So does a ratio item whose percentage width is no size while the columns are unknown and whose
// percentage height resolves against its rows: the height gives its width through the ratio.
// - A grid 400 high of one minmax(0, max-content) column holds I {width:25%, height:50%,
//   aspect-ratio:1}. At first I asks for nothing; its implicit row is stretched to 400, where I is
//   200 high and so 200 wide: the column is 200, and I, 25% of it, is 50 x 200.
// - A grid 100 x 60 of two minmax(min-content, 1fr) columns and two minmax(0, 1fr) rows holds
//   I {width:25%, height:100%, aspect-ratio:1, margin-left:30}. Its row is 30, so I asks the first
//   column for 30 + 30 = 60, more than the 50 an fr is: the columns are 60 and 40, and I is 25% of
//   60 = 15 wide, 30 high, at x 30.
TEST(LayoutKinds, AGridItemsPercentageWidthAndHeightGiveItsColumnsTheWidthItsRowsCarry)
{
    struct Case {
        Size<float> grid;
        GridTemplate columns;
        std::optional<GridTemplate> rows;
        Length height;
        float margin_left;
        Bounds<float> placed;
    } const cases[] = {
        {{400, 400}, {1, GridTrackMinSize::MaxContent}, std::nullopt, relative(0.5f), 0, {{0, 0}, {50, 200}}},
        {{100, 60}, {2, GridTrackMinSize::MinContent}, GridTemplate{2, GridTrackMinSize::Zero}, relative(1.0f), 30,
         {{30, 0}, {15, 30}}},
    };
    for (Case const& c : cases) {
        CaseNode item;
        item.style.size = {relative(0.25f), c.height};
        item.style.aspect_ratio = 1.0f;
        item.style.margin.left = px(c.margin_left);
        CaseNode grid;
        grid.style.display = Display::Grid;
        grid.style.size = {px(c.grid.width), px(c.grid.height)};
        grid.style.grid_cols = c.columns;
        grid.style.grid_rows = c.rows;
        grid.children = {item};

        Boxes const expected{{{0, 0}, c.grid}, c.placed};
        EXPECT_EQ(compare_boxes(layout_boxes({"percentage sizes across a ratio", {400, 600}, grid}), expected, 0.01f), "")
            << "grid " << c.grid.width;
    }
}

// Where auto margins fit a grid item to its content, that content is measured again at the height
// the item is stretched to, which its children's percentages resolve against. A grid in 400 x 300
// holds I {margin-left:auto}, which holds C {height:50%, aspect-ratio:1.5, margin-bottom:18}:
// - the column: C's 50% has nothing to resolve against, so C is 0 x 0 and I asks for nothing; the
//   column is stretched to 400;
// - the row: I is 0 wide and 18 high (C's margin), so the row and the grid are 18;
// - placed, I is stretched to 18, where C is 9 high and 13.5 wide through its ratio: I is 13.5
//   wide, at x 400 - 13.5 = 386.5.
TEST(LayoutKinds, AGridItemFittedByAutoMarginsIsMeasuredAgainAtItsStretchedHeight)
{
    CaseNode c;
    c.style.size.height = relative(0.5f);
    c.style.aspect_ratio = 1.5f;
    c.style.margin.bottom = px(18);
    CaseNode i;
    i.style.margin.left = auto_length;
    i.children = {c};
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.children = {i};

    Boxes const expected{{{0, 0}, {400, 18}}, {{386.5f, 0}, {13.5f, 18}}, {{386.5f, 0}, {13.5f, 9}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"fitted item at its stretched height", {400, 300}, grid}), expected, 0.01f), "");
}

// A grid item with a ratio and neither size set fills its area's width and takes its height from
// it through the ratio, the block-axis `normal` then behaving as start (css-grid 6.6, css-align 3);
// where auto margins keep it from filling the width, it fills the area's height instead and the
// ratio gives the width from that. A 100 x 30 grid of one minmax(0, 1fr) column holds
// I {aspect-ratio:1}:
// - alone, I is 100 wide and 100 high, overflowing its 30-high row; so with align-self:stretch;
// - with margin-left:auto, I is 30 high, 30 wide, at x 100 - 30 = 70;
// - with max-width:20 too, the width the height gives is held to 20, and the ratio gives the
//   height back from it: 20 x 20 at x 80.
TEST(LayoutKinds, AGridItemsRatioTakesItsWidthFromTheAreasHeightWhereAutoMarginsFitIt)
{
    struct Case {
        bool auto_margin;
        bool stretch;
        std::optional<float> max_width;
        Bounds<float> item;
    } const cases[] = {{false, false, std::nullopt, {{0, 0}, {100, 100}}},
                       {false, true, std::nullopt, {{0, 0}, {100, 100}}},
                       {true, false, std::nullopt, {{70, 0}, {30, 30}}},
                       {true, false, 20.0f, {{80, 0}, {20, 20}}}};
    for (Case const& c : cases) {
        CaseNode item;
        item.style.aspect_ratio = 1.0f;
        if (c.auto_margin) {
            item.style.margin.left = auto_length;
        }
        if (c.max_width) {
            item.style.max_size.width = px(*c.max_width);
        }
        if (c.stretch) {
            item.style.align_self = AlignItems::Stretch;
        }
        CaseNode grid = sized(100, 30);
        grid.style.display = Display::Grid;
        grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::Zero};
        grid.children = {item};

        Boxes const expected{{{0, 0}, {100, 30}}, c.item};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item in a grid area", {300, 200}, grid}), expected, 0.01f), "")
            << (c.auto_margin ? "auto margin" : c.stretch ? "stretch" : "alone") << " max " << c.max_width.value_or(-1.0f);
    }
}

// A ratio item with neither size set that is asked to stretch in its row while its width fills
// its column takes the stretched height as its least height, carried across the ratio to its width
// (css-sizing 4: a minimum transfers through the ratio), as the browser does: it is as wide as the
// wider of its column and what that height gives, and no lower than its row where its width's
// limits hold it narrower.
// - A 12-wide grid of three minmax(0, max-content) columns holds A {margin:0 0 15 7} and
//   R {aspect-ratio:0.5, align-self:stretch}. The row is A's 15. R's width waits for the row: from
//   it R asks 7.5, so the first two columns (limits 7 and 7.5) share the 12 equally, 6 each. R
//   stretched to 15 is 7.5 wide, past its 6 column, at x 6.
// - A 490-wide grid of two minmax(min-content, 1fr) columns holds A {height:78} and
//   R {aspect-ratio:1.5, max-width:41, align-self:stretch}: R is held to 41 wide, which gives a
//   height of 27.3 through the ratio, but its stretched 78 holds: 41 x 78 at x 245.
TEST(LayoutKinds, AGridItemsRatioStretchedInItsRowTakesThatHeightAsItsLeast)
{
    CaseNode margined;
    margined.style.margin = {px(0), px(0), px(15), px(7)};
    CaseNode tall;
    tall.style.size.height = px(78);
    struct Case {
        float grid_width;
        GridTemplate columns;
        CaseNode first;
        float ratio;
        std::optional<float> max_width;
        Bounds<float> first_box;
        Bounds<float> ratio_box;
    } const cases[] = {
        {12, {3, GridTrackMinSize::MaxContent}, margined, 0.5f, std::nullopt, {{7, 0}, {0, 0}}, {{6, 0}, {7.5f, 15}}},
        {490, {2, GridTrackMinSize::MinContent}, tall, 1.5f, 41.0f, {{0, 0}, {245, 78}}, {{245, 0}, {41, 78}}},
    };
    for (Case const& c : cases) {
        CaseNode ratio;
        ratio.style.aspect_ratio = c.ratio;
        ratio.style.align_self = AlignItems::Stretch;
        if (c.max_width) {
            ratio.style.max_size.width = px(*c.max_width);
        }
        CaseNode grid;
        grid.style.display = Display::Grid;
        grid.style.size.width = px(c.grid_width);
        grid.style.grid_cols = c.columns;
        grid.children = {c.first, ratio};

        float const row = c.ratio_box.size.height;
        Boxes const expected{{{0, 0}, {c.grid_width, row}}, c.first_box, c.ratio_box};
        EXPECT_EQ(compare_boxes(layout_boxes({"stretched ratio item", {490, 436}, grid}), expected, 0.01f), "")
            << "grid " << c.grid_width;
    }
}

// An absolutely positioned grid child aligned between two set insets but taller than the room
// they leave in its area is moved only as far as keeps it within the grid's padding box, where it
// fits (css-position 3: the default overflow alignment keeps the box within its containing
// block), and the browser takes the grid's padding box for that, not the area. A 210-wide grid
// with border-top 3, border-bottom 4, padding-top 10 and padding-bottom 20 holds items 50, 10 and
// 36 high, so its rows run 13-63, 63-73 and 73-109 and its padding box 3-129, and
// A {position:absolute, top:0, bottom:0, padding-top:P, align-self:S} in one row:
// - P 40 at the start of the last row: 73-113 overflows the row but not the padding box: y 73;
// - P 70 there: 73-143 would pass 129, so A moves up to 129 - 70 = 59;
// - P 70 at the end of the first row: 63 - 70 = -7 would pass 3, so A moves down to 3.
TEST(LayoutKinds, AnAbsoluteGridChildOverflowingItsAreaIsKeptWithinThePaddingBox)
{
    struct Case {
        int row;
        float padding;
        AlignItems align;
        float y;
    } const cases[] = {{3, 40, AlignItems::Start, 73}, {3, 70, AlignItems::Start, 59}, {1, 70, AlignItems::End, 3}};
    for (Case const& c : cases) {
        CaseNode a;
        a.style.position = Position::Absolute;
        a.style.inset.top = px(0);
        a.style.inset.bottom = px(0);
        a.style.padding.top = px(c.padding);
        a.style.align_self = c.align;
        a.style.grid_location = GridLocation{{GridPlacement::line(static_cast<std::int16_t>(c.row)),
                                              GridPlacement::line(static_cast<std::int16_t>(c.row + 1))},
                                             {}};
        CaseNode grid;
        grid.style.display = Display::Grid;
        grid.style.padding.top = px(10);
        grid.style.padding.bottom = px(20);
        grid.style.border_widths.top = px(3);
        grid.style.border_widths.bottom = px(4);
        CaseNode rows[3];
        float const heights[] = {50, 10, 36};
        for (int i = 0; i < 3; ++i) {
            rows[i].style.size.height = px(heights[i]);
        }
        grid.children = {rows[0], rows[1], rows[2], a};

        Boxes const expected{{{0, 0}, {210, 133}}, {{0, 13}, {210, 50}}, {{0, 63}, {210, 10}},
                             {{0, 73}, {210, 36}}, {{0, c.y}, {0, c.padding}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"absolute child overflowing its area", {210, 373}, grid}), expected, 0.01f), "")
            << "row " << c.row << " padding " << c.padding;
    }
}

// An absolutely positioned box whose height its ratio gives, raised by its content, is laid out
// against the ratio's height: its children's percentage heights resolve against that height, not
// against how far the content reached (css-sizing 4: the content is measured against the ratio's
// height), as in block flow. R {position:absolute, aspect-ratio:Q} holds A and B {height:50%}:
// - R {width:100, aspect-ratio:1} with A 150 high: the ratio gives 100, so B is 50 high; R is
//   150 + 50 = 200 high;
// - R {aspect-ratio:0.5} with A {width:10, height:102}: R fits its content, 10 wide, the ratio
//   gives 20, so B is 10 high at y 102; R is 112 high;
// - R {top:5, bottom:50%, aspect-ratio:0.5} with A {height:102}: R is not stretched between its
//   insets (its alignment is `normal`): it fits its content, 0 wide, so the ratio gives 0, which A
//   raises to 102; B's 50% of 0 is 0, at y 5 + 102.
TEST(LayoutKinds, AnAbsoluteRatioBoxsChildrenResolvePercentagesAgainstTheRatiosHeight)
{
    struct Case {
        std::optional<float> width;
        bool insets;
        float ratio;
        Size<Length> a_size;
        Bounds<float> r_box;
        Bounds<float> b_box;
    } const cases[] = {
        {100.0f, false, 1.0f, {auto_length, px(150)}, {{0, 0}, {100, 200}}, {{0, 150}, {100, 50}}},
        {std::nullopt, false, 0.5f, {px(10), px(102)}, {{0, 0}, {10, 112}}, {{0, 102}, {10, 10}}},
        {std::nullopt, true, 0.5f, {auto_length, px(102)}, {{0, 5}, {0, 102}}, {{0, 107}, {0, 0}}},
    };
    for (Case const& c : cases) {
        CaseNode a;
        a.style.size = c.a_size;
        CaseNode b;
        b.style.size.height = relative(0.5f);
        CaseNode r;
        r.style.position = Position::Absolute;
        r.style.aspect_ratio = c.ratio;
        if (c.width) {
            r.style.size.width = px(*c.width);
        }
        if (c.insets) {
            r.style.inset.top = px(5);
            r.style.inset.bottom = relative(0.5f);
        }
        r.children = {a, b};
        CaseNode root;
        root.children = {r};

        float const top = c.r_box.origin.y;
        Boxes const expected{
            {{0, 0}, {514, 0}}, c.r_box, {{0, top}, {c.r_box.size.width, c.b_box.origin.y - top}}, c.b_box};
        EXPECT_EQ(compare_boxes(layout_boxes({"percentages in an absolute ratio box", {514, 318}, root}), expected, 0.01f), "")
            << "ratio " << c.ratio;
    }
}

// A grid with no rows still has its first row line, at the start of its content box (css-grid 7.1:
// the implicit grid has one line in an axis without tracks), and an absolutely positioned child
// placed on it starts there, not at the padding edge that a line the grid lacks would give
// (css-grid 9.3). A 100-wide grid with padding-top 13, one minmax(0, 1fr) column and no in-flow
// item holds A {position:absolute, grid-row:1 / auto, grid-column:auto / 2}: the grid is 13 high,
// and A, with nothing inside, is 0 x 0 at y 13.
TEST(LayoutKinds, AnAbsoluteChildOnTheOnlyLineOfAGridWithoutRowsStartsAtTheContent)
{
    CaseNode child;
    child.style.position = Position::Absolute;
    child.style.grid_location = GridLocation{{GridPlacement::line(1), {}}, {{}, GridPlacement::line(2)}};
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.style.size.width = px(100);
    grid.style.padding.top = px(13);
    grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::Zero};
    grid.children = {child};

    Boxes const expected{{{0, 0}, {100, 13}}, {{0, 13}, {0, 0}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"absolute child on a grid's only line", {300, 200}, grid}), expected, 0.01f), "");
}

// A wrapping column whose height its ratio gives breaks its lines at that height, though its
// content then raises its height past it (css-sizing 4: the ratio's automatic minimum is the
// content's height; css-flexbox 9.3 breaks lines at the container's main size). A column
// {width:8, aspect-ratio:2, flex-wrap:wrap} holds A, empty, and B {flex-basis:74}. The ratio gives
// 8 / 2 = 4: A fits a first line, B is alone on a second. The column is then as high as its
// longest line, 74, and its two lines share its width: A at x 0 and B at x 4, each 4 wide.
TEST(LayoutKinds, AWrappingColumnBreaksItsLinesAtItsRatiosHeight)
{
    CaseNode b;
    b.style.flex_basis = px(74);
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.flex_wrap = FlexWrap::Wrap;
    column.style.size.width = px(8);
    column.style.aspect_ratio = 2.0f;
    column.children = {CaseNode{}, b};

    Boxes const expected{{{0, 0}, {8, 74}}, {{0, 0}, {4, 0}}, {{4, 0}, {4, 74}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"wrapping column with a ratio", {300, 200}, column}), expected, 0.01f), "");
}

// A box with a ratio whose width is known has its height from the ratio, even where its width
// earlier came from its content with no height to go with it: measuring G for the columns found
// its width, and the rows then ask for its height at that width. A 200-wide grid of one
// minmax(0, 1fr) column holds G {display:grid, max-width:58, aspect-ratio:1} of one minmax(0, 1fr)
// column, which holds C {width:70}. G's content asks for 70, held to 58; at 58 wide its ratio makes
// it 58 high (not the 0 of its content), so the row and the grid are 58, and C is stretched to 58.
TEST(LayoutKinds, ARatioBoxsHeightFollowsAWidthItsContentFirstGave)
{
    CaseNode child;
    child.style.size.width = px(70);
    CaseNode inner;
    inner.style.display = Display::Grid;
    inner.style.max_size.width = px(58);
    inner.style.aspect_ratio = 1.0f;
    inner.style.grid_cols = GridTemplate{1, GridTrackMinSize::Zero};
    inner.children = {child};
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.style.size.width = px(200);
    grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::Zero};
    grid.children = {inner};

    Boxes const expected{{{0, 0}, {200, 58}}, {{0, 0}, {58, 58}}, {{0, 0}, {70, 58}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"ratio box at a width its content gave", {300, 200}, grid}), expected, 0.01f), "");
}

// A ratio item stretched in a row whose height is definite takes its width from that height
// (css-flexbox 9.8.1: the stretched size of an item of a single-line container with a definite
// cross size is definite), and that width is its min-content contribution too, scroll container
// or not. A block holds a row {height:80, aspect-ratio:1} holding I {aspect-ratio:2, overflow-x:
// hidden}. The row's width would be 80 from its ratio, but a ratio box that is not a scroll
// container is no narrower than its min-content width (css-sizing-4 5.1.1), which is I's
// contribution: 80 x 2 = 160. I's flex base size is 160 too, so it fills the row.
TEST(LayoutKinds, AStretchedRatioItemsWidthIsItsContributionEvenWhenItScrolls)
{
    CaseNode item;
    item.style.aspect_ratio = 2.0f;
    item.style.overflow.x = Overflow::Hidden;
    CaseNode row;
    row.style.display = Display::Flex;
    row.style.size.height = px(80);
    row.style.aspect_ratio = 1.0f;
    row.children = {item};
    CaseNode root;
    root.children = {row};

    Boxes const expected{{{0, 0}, {400, 80}}, {{0, 0}, {160, 80}}, {{0, 0}, {160, 80}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"scrolling ratio item in a row", {400, 300}, root}), expected, 0.01f), "");
}

// The row's height must be definite, not just known, for the stretched ratio item to take a width
// from it. A 96-wide column with align-items:start (which sizes its items' widths from their
// content) holds a row R holding I {aspect-ratio:2}; R is 50 high in every case:
// - with min-height:50, R's height comes from flexing in a column whose height is auto, which is
//   not definite (css-flexbox 9.8), so I's stretched height is not either: I's width is its
//   content's, 0, and so is R's;
// - with height:50 or flex-basis:50 (a definite basis) R's height is definite, I is 50 x 2 = 100
//   wide and R, sized from its content, is as wide.
TEST(LayoutKinds, AStretchedHeightGivesARatioItemItsWidthOnlyWhereTheRowsHeightIsDefinite)
{
    struct Case {
        char const* what;
        void (*style)(Style&);
        float width;
    } const cases[] = {
        {"min-height", [](Style& s) { s.min_size.height = px(50); }, 0.0f},
        {"height", [](Style& s) { s.size.height = px(50); }, 100.0f},
        {"flex-basis", [](Style& s) { s.flex_basis = px(50); }, 100.0f},
    };
    for (Case const& c : cases) {
        CaseNode item;
        item.style.aspect_ratio = 2.0f;
        CaseNode row;
        row.style.display = Display::Flex;
        c.style(row.style);
        row.children = {item};
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.align_items = AlignItems::Start;
        column.style.size.width = px(96);
        column.children = {row};

        Boxes const expected{{{0, 0}, {96, 50}}, {{0, 0}, {c.width, 50}}, {{0, 0}, {c.width, 50}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item in a row of a column", {400, 300}, column}), expected, 0.01f), "")
            << c.what;
    }
}

// A minimum width a ratio box carries across from its least height (with box-sizing:border-box,
// its vertical padding) bounds a width the content or the ratio gives, not one a column stretches
// it to (css-flexbox 9.4: a stretched item's used cross size is the line's, clamped by its own
// min and max widths). A 7-wide, 116-high column holds I {aspect-ratio:2, padding:5 13 13 5}:
// - stretched, I is as wide as the line, 7, but no narrower than its padding, 18; its flex base
//   size through the ratio is 9, no lower than its padding either: 18;
// - with align-items:start its width comes from its content, which the ratio and its 18 of
//   vertical padding make 36 wide; its height stays 18.
TEST(LayoutKinds, AColumnStretchesARatioItemPastTheWidthItsPaddingCarries)
{
    struct Case {
        std::optional<AlignItems> align;
        float width;
    } const cases[] = {{std::nullopt, 18.0f}, {AlignItems::Start, 36.0f}};
    for (Case const& c : cases) {
        CaseNode item;
        item.style.aspect_ratio = 2.0f;
        item.style.padding = {px(5), px(13), px(13), px(5)};
        CaseNode column = sized(7, 116);
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.align_items = c.align;
        column.children = {item};

        Boxes const expected{{{0, 0}, {7, 116}}, {{0, 0}, {c.width, 18}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"stretched ratio item of a column", {400, 300}, column}), expected, 0.01f), "")
            << "width " << c.width;
    }
}

// An absolutely positioned box with a set width, a ratio and both vertical insets: with
// align-self normal its height comes from the width through the ratio, but align-self:stretch
// asks for the stretch-fit height between the insets, and the ratio then gives nothing
// (css-position-3 5.1; css-sizing-4 5.1: the ratio only fills in an automatic size). In a 100 x
// 107 block, the box {top:25%, bottom:0, left:0, width:139, aspect-ratio:2} starts at 26.75:
// - normal: 139 / 2 = 69.5 high;
// - stretch: 107 - 26.75 = 80.25 high, still 139 wide.
TEST(LayoutKinds, AnAbsoluteRatioBoxStretchedBetweenItsInsetsTakesTheRoomsHeight)
{
    struct Case {
        std::optional<AlignItems> align;
        float height;
    } const cases[] = {{std::nullopt, 69.5f}, {AlignItems::Stretch, 80.25f}};
    for (Case const& c : cases) {
        CaseNode box;
        box.style.position = Position::Absolute;
        box.style.inset = {relative(0.25f), auto_length, px(0), px(0)};
        box.style.size.width = px(139);
        box.style.aspect_ratio = 2.0f;
        box.style.align_self = c.align;
        CaseNode root = sized(100, 107);
        root.children = {box};

        Boxes const expected{{{0, 0}, {100, 107}}, {{0, 26.75f}, {139, c.height}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"stretched absolute ratio box", {400, 300}, root}), expected, 0.01f), "")
            << "height " << c.height;
    }
}

// The automatic minimum height of a ratio item of a column whose width is not definite: the
// content size suggestion is the item's min-content height, which through the ratio is its
// content's narrowest width / ratio, capped by the height it sets (css-flexbox 4.5). A 124-wide
// column holds R {display:flex, height:97, aspect-ratio:0.5, flex-basis:45, align-self:start}
// holding a child W wide. R's flex base size is 45; its minimum is min(97, W / 0.5):
// - W 10: 20, so R stays 45 high, and the ratio makes it 22.5 wide;
// - W 30: 60 high, 30 wide;
// - W 136: 272 capped at 97, and 136 wide, as its content is.
TEST(LayoutKinds, AColumnRatioItemIsNoShorterThanItsContentsWidthThroughTheRatio)
{
    struct Case {
        float child_width;
        Size<float> item;
    } const cases[] = {{10, {22.5f, 45}}, {30, {30, 60}}, {136, {136, 97}}};
    for (Case const& c : cases) {
        CaseNode item;
        item.style.display = Display::Flex;
        item.style.size.height = px(97);
        item.style.aspect_ratio = 0.5f;
        item.style.flex_basis = px(45);
        item.style.align_self = AlignItems::Start;
        CaseNode child;
        child.style.size.width = px(c.child_width);
        item.children = {child};
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.size.width = px(124);
        column.children = {item};

        Boxes const expected{{{0, 0}, {124, c.item.height}}, {{0, 0}, c.item}, {{0, 0}, {c.child_width, c.item.height}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item of a column with content", {400, 300}, column}), expected, 0.01f), "")
            << "child " << c.child_width;
    }
}

// The flex base size of a ratio item sized by its content: with box-sizing:border-box the item is
// never shorter than its vertical padding and border (or its min-height), so through the ratio it
// is never narrower than that either, and its max-content width is at least that much
// (css-sizing-4 5.1, the transferred minimum). A 600-wide row holds A {aspect-ratio:1,
// flex-grow:2, and padding-top:60 or min-height:60} and B {flex-grow:1}. A's flex base size is
// 60, so the free space is 600 - 60 = 540: A grows to 60 + 360 = 420 and B to 180. The row is as
// high as A, 420 through the ratio, and B stretches to it.
TEST(LayoutKinds, ARatioItemsContentBasisIsNoLessThanItsLeastHeightThroughTheRatio)
{
    void (*const leasts[])(Style&) = {
        [](Style& s) { s.padding.top = px(60); },
        [](Style& s) { s.min_size.height = px(60); },
    };
    for (auto least : leasts) {
        CaseNode a;
        a.style.aspect_ratio = 1.0f;
        a.style.flex_grow = 2.0f;
        least(a.style);
        CaseNode b;
        b.style.flex_grow = 1.0f;
        CaseNode row;
        row.style.display = Display::Flex;
        row.children = {a, b};

        float const basis = 60.0f;
        float const a_width = basis + (600.0f - basis) * 2.0f / 3.0f;
        Boxes const expected{{{0, 0}, {600, a_width}}, {{0, 0}, {a_width, a_width}}, {{a_width, 0}, {600 - a_width, a_width}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item's basis from its least height", {600, 300}, row}), expected, 0.01f), "");
    }
}

// The other limit of the same rule: a max-height caps through the ratio the width the content
// asks for. A 600-wide row holds I {max-height:138, aspect-ratio:1, padding-left:13} holding a
// child {width:114, margin:0 9}: the content asks for 13 + 9 + 114 + 9 = 145, but I's flex base
// size is capped at 138 x 1 = 138, and I is 138 high through the ratio.
TEST(LayoutKinds, ARatioItemsContentBasisIsNoMoreThanItsMaximumHeightThroughTheRatio)
{
    CaseNode child;
    child.style.size.width = px(114);
    child.style.margin.left = px(9);
    child.style.margin.right = px(9);
    CaseNode item;
    item.style.max_size.height = px(138);
    item.style.aspect_ratio = 1.0f;
    item.style.padding.left = px(13);
    item.children = {child};
    CaseNode row;
    row.style.display = Display::Flex;
    row.children = {item};

    Boxes const expected{{{0, 0}, {600, 138}}, {{0, 0}, {138, 138}}, {{22, 0}, {114, 0}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"ratio item's basis under its maximum height", {600, 300}, row}), expected, 0.01f), "");
}

// Free space is reckoned from the flex basis, and a main size a ratio gives from a set cross size
// is that basis before the main axis's limits clamp it (css-flexbox 9.2.3 B, 9.7). A column 92
// high holds A {flex-grow:2} and B {width:3, min-height:44, aspect-ratio:2, flex-grow:2}. B's
// flex base size is 3 / 2 = 1.5 (its hypothetical size is 44), so the free space is 92 - 1.5 =
// 90.5 and each item grows by half of it: A to 45.25, B to 46.75, above its minimum.
TEST(LayoutKinds, ARatioItemsBasisFromItsSetWidthIsTakenBeforeItsMinimumHeight)
{
    CaseNode a;
    a.style.flex_grow = 2.0f;
    CaseNode b;
    b.style.size.width = px(3);
    b.style.min_size.height = px(44);
    b.style.aspect_ratio = 2.0f;
    b.style.flex_grow = 2.0f;
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.size.height = px(92);
    column.children = {a, b};

    float const b_basis = 3.0f / 2.0f;
    float const share = (92.0f - b_basis) / 2.0f;
    Boxes const expected{{{0, 0}, {400, 92}}, {{0, 0}, {400, share}}, {{0, share}, {3, b_basis + share}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"ratio basis before the minimum", {400, 300}, column}), expected, 0.01f), "");
}

// An item's flex basis bounds its contribution to the container's intrinsic width only when the
// basis is a size; a percentage of a width not known yet is `content` (css-flexbox 7.2.3), and
// so is the size a ratio then gives from the cross size. A block holds a row {height:43,
// aspect-ratio:0.5} holding I {width:125, aspect-ratio:0.5, flex-basis:25%}. The ratio would make
// the row 21.5 wide, but as a ratio box it is no narrower than its min-content width, I's
// contribution: its width, 125 (the 21.5 its ratio gives from the stretched 43 does not bound
// it). In the 125-wide row, I's basis resolves to 31.25, and I stretches to 43.
TEST(LayoutKinds, AContentBasisDoesNotBoundARowItemsContribution)
{
    CaseNode item;
    item.style.size.width = px(125);
    item.style.aspect_ratio = 0.5f;
    item.style.flex_basis = relative(0.25f);
    CaseNode row;
    row.style.display = Display::Flex;
    row.style.size.height = px(43);
    row.style.aspect_ratio = 0.5f;
    row.children = {item};
    CaseNode root;
    root.children = {row};

    Boxes const expected{{{0, 0}, {400, 43}}, {{0, 0}, {125, 43}}, {{0, 0}, {125 * 0.25f, 43}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"content basis and contribution", {400, 300}, root}), expected, 0.01f), "");
}

// A wrapping column whose height its ratio gives breaks its lines at that height, even where its
// content then makes it taller (css-sizing-4 5.1.1: the content raises a ratio box's automatic
// height; the lines were already broken at the height the ratio gave). A column {width:74,
// aspect-ratio:1, flex-wrap:wrap} holds A {height:81} and B: at 74 high, A fills a line of its
// own and B starts a second; the column is then 81 high, as its longest line, and its two lines
// share the 74 of width, 37 each.
TEST(LayoutKinds, AWrappingColumnBreaksItsLinesAtTheHeightItsRatioGives)
{
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.flex_wrap = FlexWrap::Wrap;
    column.style.size.width = px(74);
    column.style.aspect_ratio = 1.0f;
    CaseNode a;
    a.style.size.height = px(81);
    column.children = {a, CaseNode{}};
    CaseNode root;
    root.children = {column};

    Boxes const expected{{{0, 0}, {400, 81}}, {{0, 0}, {74, 81}}, {{0, 0}, {37, 81}}, {{37, 0}, {37, 0}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"wrapping column of a ratio", {400, 300}, root}), expected, 0.01f), "");
}

// A size measured for a ratio box does not serve a query that fixes the size its content gave:
// with the height fixed, the ratio gives the width from it. A column holds I {aspect-ratio:1.5,
// align-self:start} holding a child 6 high. Measured with nothing fixed, I is 0 wide (its
// content's width) and 6 high (its content raises the 0 its ratio gives). Its flexed height is
// then 6, and its width for that height comes through the ratio: 6 x 1.5 = 9 (css-flexbox 9.4,
// the hypothetical cross size from the used main size).
TEST(LayoutKinds, AColumnRatioItemTakesItsWidthFromTheHeightItsContentGave)
{
    CaseNode child;
    child.style.size.height = px(6);
    CaseNode item;
    item.style.aspect_ratio = 1.5f;
    item.style.align_self = AlignItems::Start;
    item.children = {child};
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.children = {item};

    Boxes const expected{{{0, 0}, {400, 6}}, {{0, 0}, {6 * 1.5f, 6}}, {{0, 0}, {6 * 1.5f, 6}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"ratio item's width from its content's height", {400, 300}, column}), expected, 0.01f), "");
}

// The width a ratio box carries across from its least height (a min-height, or its vertical
// padding under box-sizing:border-box) is part of its content's size, not a min-width: a row
// item shrinks below it where it has no automatic minimum, as a scroll container has none
// (css-flexbox 4.5). A 20-wide row holds I {aspect-ratio:1} and one of min-height:60 or
// padding-bottom:60; I is 60 high either way:
// - visible, its automatic minimum is its content's size through the ratio, 60, so it overflows
//   the row at 60 wide;
// - with overflow-x:hidden it shrinks to the row's 20.
TEST(LayoutKinds, ARowShrinksAScrollingRatioItemBelowTheWidthItsHeightCarries)
{
    struct Case {
        bool min_height;
        bool scrolls;
        float width;
    } const cases[] = {{true, false, 60}, {true, true, 20}, {false, true, 20}};
    for (Case const& c : cases) {
        CaseNode item;
        item.style.aspect_ratio = 1.0f;
        if (c.min_height) {
            item.style.min_size.height = px(60);
        } else {
            item.style.padding.bottom = px(60);
        }
        if (c.scrolls) {
            item.style.overflow.x = Overflow::Hidden;
        }
        CaseNode row;
        row.style.display = Display::Flex;
        row.style.size.width = px(20);
        row.children = {item};

        Boxes const expected{{{0, 0}, {20, 60}}, {{0, 0}, {c.width, 60}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"scrolling ratio item in a narrow row", {400, 300}, row}), expected, 0.01f), "")
            << "min-height " << c.min_height << " scrolls " << c.scrolls;
    }
}

// Which axis of a column's ratio item depends on the ratio decides whether its content can make
// it wider (css-sizing-4 5.1.1: the automatic minimum applies in the ratio-dependent axis). A
// column with align-items:start holds I {aspect-ratio:2, min-height:5} holding a child 40 wide,
// and I is 14 high:
// - from flex-basis:14 with its height auto, the height is the ratio-dependent axis: the width
//   is 14 x 2 = 28, and the child overflows it;
// - from height:14, the width is the ratio-dependent axis, no narrower than its content: 40.
TEST(LayoutKinds, AColumnRatioItemIsWidenedByItsContentOnlyWithAHeightOfItsOwn)
{
    struct Case {
        bool own_height;
        float width;
    } const cases[] = {{false, 28}, {true, 40}};
    for (Case const& c : cases) {
        CaseNode child;
        child.style.size.width = px(40);
        CaseNode item;
        item.style.aspect_ratio = 2.0f;
        item.style.min_size.height = px(5);
        (c.own_height ? item.style.size.height : item.style.flex_basis) = px(14);
        item.children = {child};
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.align_items = AlignItems::Start;
        column.children = {item};

        Boxes const expected{{{0, 0}, {400, 14}}, {{0, 0}, {c.width, 14}}, {{0, 0}, {40, 0}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item's width against its content", {400, 300}, column}), expected, 0.01f), "")
            << "own height " << c.own_height;
    }
}

// A wrapping flex item's automatic minimum holds even while it grows: its content basis (its
// max-content width) can be below its min-content width. A row holds W {display:flex,
// flex-wrap:wrap} holding I {width:145, height:10, flex-basis:24}. W's max-content width is I's
// contribution, bounded by I's basis since I cannot grow: 24. Its min-content width, wrapping,
// is I's own min-content contribution, its width 145 (css-flexbox 9.9.1), and that is W's
// automatic minimum (4.5): W is 145 wide, and I keeps its basis, 24, inside it.
TEST(LayoutKinds, AWrappingFlexItemIsNoNarrowerThanItsWidestItemEvenWhenItsBasisIs)
{
    CaseNode item;
    item.style.size = {px(145), px(10)};
    item.style.flex_basis = px(24);
    CaseNode wrapping;
    wrapping.style.display = Display::Flex;
    wrapping.style.flex_wrap = FlexWrap::Wrap;
    wrapping.children = {item};
    CaseNode row;
    row.style.display = Display::Flex;
    row.children = {wrapping};

    Boxes const expected{{{0, 0}, {400, 10}}, {{0, 0}, {145, 10}}, {{0, 0}, {24, 10}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"wrapping item's automatic minimum", {400, 300}, row}), expected, 0.01f), "");
}

// The automatic minimum of a row's ratio item whose height is not definite (its line wraps) is
// capped by its max-height through the ratio, as its content basis is: the content may overflow
// it (css-sizing-4 5.1.1: the automatic minimum is the min-content size capped by the maximum).
// A wrapping row 39 x 54 holds I {max-height:40, aspect-ratio:1} holding a child 84 wide: I is
// 40 x 40, not the child's 84.
TEST(LayoutKinds, AWrappedRatioItemsMinimumIsCappedByItsMaximumHeightThroughTheRatio)
{
    CaseNode child;
    child.style.size.width = px(84);
    CaseNode item;
    item.style.max_size.height = px(40);
    item.style.aspect_ratio = 1.0f;
    item.children = {child};
    CaseNode row = sized(39, 54);
    row.style.display = Display::Flex;
    row.style.flex_wrap = FlexWrap::Wrap;
    row.children = {item};

    Boxes const expected{{{0, 0}, {39, 54}}, {{0, 0}, {40, 40}}, {{0, 0}, {84, 0}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"wrapped ratio item under its maximum", {400, 300}, row}), expected, 0.01f), "");
}

// A wrapping column's width is settled before its height, so a height its content gives does not
// come back through its ratio as a width. A row holds a block holding C {display:flex,
// flex-direction:column, flex-wrap:wrap, aspect-ratio:1} holding a child 9 high. The block, and
// so C, is as wide as its content: 0. C's ratio gives it a height of 0, which its content raises
// to 9 (css-sizing-4 5.1.1); its width stays 0.
TEST(LayoutKinds, AWrappingColumnsContentHeightDoesNotWidenItThroughItsRatio)
{
    CaseNode child;
    child.style.size.height = px(9);
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.flex_wrap = FlexWrap::Wrap;
    column.style.aspect_ratio = 1.0f;
    column.children = {child};
    CaseNode block;
    block.children = {column};
    CaseNode row;
    row.style.display = Display::Flex;
    row.children = {block};

    Boxes const expected{{{0, 0}, {400, 9}}, {{0, 0}, {0, 9}}, {{0, 0}, {0, 9}}, {{0, 0}, {0, 9}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"wrapping column's content height and its ratio", {400, 300}, row}), expected, 0.01f), "");
}

// An absolutely positioned ratio box with both vertical insets and no size: its height is
// stretched between the insets, its width follows through the ratio, and where the width's limits
// move it the height follows the width back; that height, the axis the ratio then decides, is no
// shorter than the content (css-sizing-4 5.1.1).
// - In a 56 x 105 block, {top:5, bottom:50%, max-width:25%, aspect-ratio:0.5}: the room is 105 -
//   5 - 52.5 = 47.5 high, which makes it 23.75 wide, capped at 14; the height comes back as
//   14 / 0.5 = 28.
// - In a block 0 high, {top:0, bottom:0, aspect-ratio:1.5} holding a child 39 high: the room is 0
//   high and so is the width; the child makes the box 39 high, and it stays 0 wide.
TEST(LayoutKinds, AnAbsoluteRatioBoxsHeightFollowsTheWidthItsLimitsMoved)
{
    CaseNode capped;
    capped.style.position = Position::Absolute;
    capped.style.inset.top = px(5);
    capped.style.inset.bottom = relative(0.5f);
    capped.style.max_size.width = relative(0.25f);
    capped.style.aspect_ratio = 0.5f;
    CaseNode block = sized(56, 105);
    block.children = {capped};
    EXPECT_EQ(compare_boxes(layout_boxes({"absolute ratio box under a maximum width", {400, 300}, block}),
                            {{{0, 0}, {56, 105}}, {{0, 5}, {14, 28}}}, 0.01f),
              "");

    CaseNode child;
    child.style.size.height = px(39);
    CaseNode filled;
    filled.style.position = Position::Absolute;
    filled.style.inset.top = px(0);
    filled.style.inset.bottom = px(0);
    filled.style.aspect_ratio = 1.5f;
    filled.children = {child};
    CaseNode flat;
    flat.style.size.height = px(0);
    flat.children = {filled};
    EXPECT_EQ(compare_boxes(layout_boxes({"absolute ratio box with content", {400, 300}, flat}),
                            {{{0, 0}, {400, 0}}, {{0, 0}, {0, 39}}, {{0, 0}, {0, 39}}}, 0.01f),
              "");
}

// A row whose ratio gives its height stretches its items to that height, which is definite
// (css-flexbox 9.8.1), so the items' content does not make the row taller; an item with a height
// of its own still does, as the row's content (css-sizing-4 5.1.1). A block holds R
// {display:flex, width:60, aspect-ratio:1.5}, 40 high through the ratio, holding B:
// - B with a child 50 high: B is stretched to 40, the child overflows it, and R stays 40;
// - B {height:50}: R is raised to 50.
TEST(LayoutKinds, ARowsRatioHeightHoldsAgainstItsStretchedItemsContent)
{
    struct Case {
        bool own_height;
        float row_height;
    } const cases[] = {{false, 40}, {true, 50}};
    for (Case const& c : cases) {
        CaseNode item;
        if (c.own_height) {
            item.style.size.height = px(50);
        } else {
            CaseNode child;
            child.style.size.height = px(50);
            item.children = {child};
        }
        CaseNode row;
        row.style.display = Display::Flex;
        row.style.size.width = px(60);
        row.style.aspect_ratio = 1.5f;
        row.children = {item};
        CaseNode root;
        root.children = {row};

        Boxes expected{{{0, 0}, {400, c.row_height}}, {{0, 0}, {60, c.row_height}}, {{0, 0}, {0, c.row_height}}};
        if (!c.own_height) {
            expected.push_back({{0, 0}, {0, 50}});
        }
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio row against its items", {400, 300}, root}), expected, 0.01f), "")
            << "own height " << c.own_height;
    }
}

// A height stretched between the insets by align-self:stretch is fixed: neither the ratio nor the
// content gives it. A 400-wide block 0 high holds {top:50%, bottom:25%, width:25%,
// aspect-ratio:1, align-self:stretch} holding a child 1 high: the room is 0 high, so the box is
// 100 x 0 and the child overflows it.
TEST(LayoutKinds, AStretchedAbsoluteRatioBoxIsNotRaisedByItsContent)
{
    CaseNode child;
    child.style.padding.bottom = px(1);
    CaseNode box;
    box.style.position = Position::Absolute;
    box.style.inset.top = relative(0.5f);
    box.style.inset.bottom = relative(0.25f);
    box.style.size.width = relative(0.25f);
    box.style.aspect_ratio = 1.0f;
    box.style.align_self = AlignItems::Stretch;
    box.children = {child};
    CaseNode flat;
    flat.style.size.height = px(0);
    flat.children = {box};

    Boxes const expected{{{0, 0}, {400, 0}}, {{0, 0}, {100, 0}}, {{0, 0}, {100, 1}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"stretched absolute ratio box with content", {400, 300}, flat}), expected, 0.01f), "");
}

// A wrapping column item whose flex basis passes over its own height still breaks its lines at
// that height while its content is measured for the basis. A column holds C {display:flex,
// flex-direction:column, flex-wrap:wrap, height:98, flex-basis:25%} holding A {height:42} and
// B {height:200}. 25% of the column's auto height is `content` (css-flexbox 7.2.3): C's content
// breaks at 98, so A and B take a line each, and C is as high as the longer, 200. Its two lines
// share its 400 of width, 200 each.
TEST(LayoutKinds, AWrappingColumnSizedByItsContentBreaksItsLinesAtItsOwnHeight)
{
    CaseNode wrapping;
    wrapping.style.display = Display::Flex;
    wrapping.style.flex_direction = FlexDirection::Column;
    wrapping.style.flex_wrap = FlexWrap::Wrap;
    wrapping.style.size.height = px(98);
    wrapping.style.flex_basis = relative(0.25f);
    CaseNode a;
    a.style.size.height = px(42);
    CaseNode b;
    b.style.size.height = px(200);
    wrapping.children = {a, b};
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.children = {wrapping};

    Boxes const expected{{{0, 0}, {400, 200}}, {{0, 0}, {400, 200}}, {{0, 0}, {200, 42}}, {{200, 0}, {200, 200}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"wrapping column sized by its content", {400, 300}, column}), expected, 0.01f), "");
}

// A block's width from its content measures its children against the height it already has:
// their percentage heights resolve, and a ratio then gives a child's width (css-sizing 3 5.2.1
// counts a percentage as cyclic only where the height is not definite). A ratio box whose
// percentage width has nothing to resolve against is as wide as its content at least, as with an
// auto width (css-sizing 4: the automatic minimum of a box with a ratio).
// - In a 400-wide block, B {height:119, aspect-ratio:2} holds C {height:100%, aspect-ratio:2,
//   margin-left:10}. The ratio gives B 238, but B is no narrower than its content: C is 119 high,
//   238 wide through its ratio, 248 with its margin. So B is 248 x 119, C 238 x 119 at x 10.
// - B {height:20, aspect-ratio:0.5} holds C {width:25%, height:25%, aspect-ratio:0.5,
//   padding-left:4}, which holds D {padding-right:8}. Measured, C is 5 high, 2.5 wide through the
//   ratio, but its content is 4 + 8 = 12: B is 12 x 20 rather than the ratio's 10. C is then 25% of
//   12 = 3, held to its padding's 4, and 5 high; D 8 wide at x 4.
TEST(LayoutKinds, ABlocksContentWidthResolvesItsChildrensPercentageHeightsAgainstItsOwn)
{
    CaseNode c1;
    c1.style.size.height = relative(1.0f);
    c1.style.aspect_ratio = 2.0f;
    c1.style.margin.left = px(10);
    CaseNode b1;
    b1.style.size.height = px(119);
    b1.style.aspect_ratio = 2.0f;
    b1.children = {c1};

    CaseNode d2;
    d2.style.padding.right = px(8);
    CaseNode c2;
    c2.style.size = {relative(0.25f), relative(0.25f)};
    c2.style.aspect_ratio = 0.5f;
    c2.style.padding.left = px(4);
    c2.children = {d2};
    CaseNode b2;
    b2.style.size.height = px(20);
    b2.style.aspect_ratio = 0.5f;
    b2.children = {c2};

    struct Case {
        CaseNode b;
        Boxes expected;
    } const cases[] = {
        {b1, {{{0, 0}, {400, 119}}, {{0, 0}, {248, 119}}, {{10, 0}, {238, 119}}}},
        {b2, {{{0, 0}, {400, 20}}, {{0, 0}, {12, 20}}, {{0, 0}, {4, 5}}, {{4, 0}, {8, 0}}}},
    };
    for (Case const& c : cases) {
        CaseNode root;
        root.children = {c.b};
        EXPECT_EQ(compare_boxes(layout_boxes({"percentage heights in a content width", {400, 300}, root}), c.expected, 0.01f), "");
    }
}

// A wrapping row's max-content width is never less than its min-content width (css-sizing 3
// 5.1): its widest item at that item's own contribution, which a flex basis capping an item that
// cannot grow does not bound (the min-content rule of the wrapping row above). Each row sits in a
// 400-wide column with align-items:center, so it is as wide as its max-content width:
// - A {width:142, flex-basis:82} and B {width:10}: on one line A gives at most its basis, 82 + 10 =
//   92, but A alone asks for 142: the row is 142, at x 129; both fit its one line, A 82 wide.
// - A {width:60, flex-basis:20} and B {width:30}: 20 + 30 = 50 on one line, 60 for A alone: 60.
// - A {width:50} and B {width:60}: the line's 110 is the larger.
TEST(LayoutKinds, AWrappingRowsMaxContentWidthIsNoLessThanItsWidestItemsOwnContribution)
{
    struct Case {
        float a_width;
        std::optional<float> a_basis;
        float b_width;
        float row;
    } const cases[] = {{142, 82.0f, 10, 142}, {60, 20.0f, 30, 60}, {50, std::nullopt, 60, 110}};
    for (Case const& c : cases) {
        CaseNode a;
        a.style.size.width = px(c.a_width);
        if (c.a_basis) {
            a.style.flex_basis = px(*c.a_basis);
        }
        CaseNode b;
        b.style.size.width = px(c.b_width);
        CaseNode row;
        row.style.display = Display::Flex;
        row.style.flex_wrap = FlexWrap::Wrap;
        row.children = {a, b};
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.align_items = AlignItems::Center;
        column.children = {row};

        float const x = (400 - c.row) / 2;
        float const a_main = c.a_basis.value_or(c.a_width);
        Boxes const expected{{{0, 0}, {400, 0}}, {{x, 0}, {c.row, 0}}, {{x, 0}, {a_main, 0}}, {{x + a_main, 0}, {c.b_width, 0}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"wrapping row at its max-content width", {400, 300}, column}), expected, 0.01f), "")
            << "row " << c.row;
    }
}

// A flex column's width from its items measures them against the height it has, as a block's
// does: their percentage heights and minimums resolve, and a ratio gives an item's width.
// - A flex row holds W {display:flex, flex-direction:column, height:117}, which holds
//   C {height:100%, aspect-ratio:2}: C is 117 high and 234 wide, and so is W.
// - A column 400 high with align-items:start holds I {display:flex, flex-direction:column-reverse,
//   flex-grow:1}, which holds C {min-height:50%, aspect-ratio:2}. I is flexed to 400, a height its
//   items resolve against: C's minimum is 200, 400 wide through the ratio, so I is 400 wide and C,
//   at the end of I's reversed column, 400 x 200 at y 200.
TEST(LayoutKinds, AColumnsWidthFromItsItemsResolvesTheirPercentageHeightsAgainstItsOwn)
{
    CaseNode c1;
    c1.style.size.height = relative(1.0f);
    c1.style.aspect_ratio = 2.0f;
    CaseNode w;
    w.style.display = Display::Flex;
    w.style.flex_direction = FlexDirection::Column;
    w.style.size.height = px(117);
    w.children = {c1};
    CaseNode row;
    row.style.display = Display::Flex;
    row.children = {w};

    CaseNode c2;
    c2.style.min_size.height = relative(0.5f);
    c2.style.aspect_ratio = 2.0f;
    CaseNode i;
    i.style.display = Display::Flex;
    i.style.flex_direction = FlexDirection::ColumnReverse;
    i.style.flex_grow = 1;
    i.children = {c2};
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.align_items = AlignItems::Start;
    column.style.size.height = px(400);
    column.children = {i};

    struct Case {
        CaseNode root;
        Boxes expected;
    } const cases[] = {
        {row, {{{0, 0}, {400, 117}}, {{0, 0}, {234, 117}}, {{0, 0}, {234, 117}}}},
        {column, {{{0, 0}, {400, 400}}, {{0, 0}, {400, 400}}, {{0, 200}, {400, 200}}}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(compare_boxes(layout_boxes({"percentage heights in a column's width", {400, 300}, c.root}), c.expected, 0.01f), "");
    }
}

// The content size suggestion of a ratio item in a column is capped by its maximum width carried
// across the ratio (css-flexbox 4.5), also where its width is stretched to a definite one. A column
// 400 wide holds I {aspect-ratio:2} holding C {height:100}:
// - with max-width:86, I is stretched to 86 wide and 43 high through the ratio; its automatic
//   minimum, C's 100, is capped at 86 / 2 = 43, so C overflows it;
// - with width:86 and no maximum, nothing caps the minimum: I is 100 high.
TEST(LayoutKinds, AColumnRatioItemsContentMinimumIsCappedByItsMaximumWidthThroughTheRatio)
{
    struct Case {
        bool max_width;
        float height;
    } const cases[] = {{true, 43}, {false, 100}};
    for (Case const& c : cases) {
        CaseNode item;
        (c.max_width ? item.style.max_size.width : item.style.size.width) = px(86);
        item.style.aspect_ratio = 2.0f;
        CaseNode content;
        content.style.size.height = px(100);
        item.children = {content};
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.children = {item};

        Boxes const expected{{{0, 0}, {400, c.height}}, {{0, 0}, {86, c.height}}, {{0, 0}, {86, 100}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item's capped minimum", {400, 300}, column}), expected, 0.01f), "")
            << "height " << c.height;
    }
}

// A column ratio item whose height is a percentage of a height not known takes its height from
// its set width through the ratio, and its content does not raise it: only an auto height lets the
// content do that (css-sizing 4). A column whose height its content decides holds
// I {width:140, aspect-ratio:1} holding C {height:150}:
// - with height:25%, I is 140 x 140 and C overflows it;
// - with an auto height, the content raises I to 150.
TEST(LayoutKinds, AColumnRatioItemWithAPercentageHeightIsNotRaisedByItsContent)
{
    struct Case {
        Length height;
        float expected;
    } const cases[] = {{relative(0.25f), 140}, {auto_length, 150}};
    for (Case const& c : cases) {
        CaseNode item;
        item.style.size = {px(140), c.height};
        item.style.aspect_ratio = 1.0f;
        CaseNode content;
        content.style.size.height = px(150);
        item.children = {content};
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.children = {item};

        Boxes const expected{{{0, 0}, {400, c.expected}}, {{0, 0}, {140, c.expected}}, {{0, 0}, {140, 150}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item with a percentage height", {400, 300}, column}), expected, 0.01f), "")
            << "height " << c.expected;
    }
}

// A wrapping column's height measured at one width does not serve it at another: its items'
// lines break at the width it is laid out in. A grid in 400 x 300 holds
// F {display:flex, flex-direction:column, flex-wrap:wrap, max-width:41}, which holds
// R {display:flex, flex-wrap:wrap-reverse} of A {width:59, border-bottom:4} and
// B {min-width:27, margin-bottom:7}:
// - the column: F's max-content width is held to 41; measured so, R was 59 + 27 = 86 wide on
//   one line, 7 high;
// - the row: F laid out 41 wide fits R to that room, but no narrower than its widest item, 59:
//   A fills a line and B takes the next, which wrap-reverse puts on top. R is 7 + 4 = 11 high, and
//   so are F and the row. A is at y 7.
TEST(LayoutKinds, AWrappingColumnsHeightIsMeasuredAgainAtTheWidthItHas)
{
    CaseNode a;
    a.style.size.width = px(59);
    a.style.border_widths.bottom = px(4);
    CaseNode b;
    b.style.min_size.width = px(27);
    b.style.margin.bottom = px(7);
    CaseNode r;
    r.style.display = Display::Flex;
    r.style.flex_wrap = FlexWrap::WrapReverse;
    r.children = {a, b};
    CaseNode f;
    f.style.display = Display::Flex;
    f.style.flex_direction = FlexDirection::Column;
    f.style.flex_wrap = FlexWrap::Wrap;
    f.style.max_size.width = px(41);
    f.children = {r};
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.children = {f};

    Boxes const expected{{{0, 0}, {400, 11}}, {{0, 0}, {41, 11}}, {{0, 0}, {59, 11}}, {{0, 7}, {59, 4}}, {{0, 0}, {27, 0}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"wrapping column measured again", {400, 300}, grid}), expected, 0.01f), "");
}

// A least width a grid item's ratio carries from its padding is a floor under its automatic
// minimum, not a minimum of its own: in an auto column its content-based minimum still holds. A
// 400-wide grid of one minmax(min-content, 1fr) column holds A {aspect-ratio:1} and
// B {aspect-ratio:1, padding-top:9, grid-column:2}, in an implicit auto column:
// - the columns first: A asks for nothing; B's padding gives it a height of 9 and so a width of 9:
//   the auto column is 9, and the flexible one the remaining 391;
// - the rows: A is 391 x 391, so the row is 391;
// - the columns again: each fills the row's 391 and so asks for 391 through its ratio; B's minimum
//   is that, not the 9 its padding carried. The columns are 391 and 391, past the grid's width;
// - placed: A 391 x 391, B 391 x 391 at x 391.
TEST(LayoutKinds, AGridItemsMinimumCarriedFromItsPaddingIsAFloorUnderItsAutomaticMinimum)
{
    CaseNode a;
    a.style.aspect_ratio = 1.0f;
    CaseNode b;
    b.style.aspect_ratio = 1.0f;
    b.style.padding.top = px(9);
    b.style.grid_location = GridLocation{{}, {GridPlacement::line(2), {}}};
    CaseNode grid;
    grid.style.display = Display::Grid;
    grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::MinContent};
    grid.children = {a, b};

    Boxes const expected{{{0, 0}, {400, 391}}, {{0, 0}, {391, 391}}, {{391, 0}, {391, 391}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"minimum carried from padding", {400, 300}, grid}), expected, 0.01f), "");
}

// A block shrunk to fit whose height is already known lets its children's percentages of height
// resolve while its width is still being found (css-sizing 3: a definite height is definite for
// the children's intrinsic contributions too). An absolute box holds R {height:60, max-height:50%,
// aspect-ratio:2}; the ratio carries R's height limit to its width (css-sizing 4).
// - The box {height:40}: 50% is 20, so R is 40 x 20, and the box is as wide as R, 40.
// - The box of auto height: 50% has nothing to resolve against, R is 60 high and 120 wide.
TEST(LayoutKinds, APercentageHeightLimitInsideABoxShrunkToFitResolvesAgainstItsKnownHeight)
{
    struct Case {
        std::optional<float> height;
        Size<float> box;
        Size<float> ratio_child;
    } const cases[] = {{40.0f, {40, 40}, {40, 20}}, {std::nullopt, {120, 60}, {120, 60}}};
    for (Case const& c : cases) {
        CaseNode child;
        child.style.size.height = px(60);
        child.style.max_size.height = relative(0.5f);
        child.style.aspect_ratio = 2.0f;
        CaseNode box;
        box.style.position = Position::Absolute;
        if (c.height) {
            box.style.size.height = px(*c.height);
        }
        box.children = {child};
        CaseNode root;
        root.children = {box};

        Boxes const expected{{{0, 0}, {400, 0}}, {{0, 0}, c.box}, {{0, 0}, c.ratio_child}};
        EXPECT_EQ(compare_boxes(layout_boxes({"percentage limit in a box shrunk to fit", {400, 300}, root}), expected, 0.01f), "")
            << (c.height ? "known height" : "auto height");
    }
}

// A percentage width with nothing to resolve against counts as auto in a contribution, so a width
// the ratio gives is still no narrower than the content (css-sizing 4, the automatic minimum of a
// ratio box). An absolute box {height:20} holds R {width:25%, height:5, aspect-ratio:0.5} holding
// C {padding-right:8}: R contributes max(5 x 0.5, 8) = 8, so the box is 8 wide; then 25% of 8
// gives R a width of 2, which C overflows.
TEST(LayoutKinds, ARatioBoxsUnresolvedPercentageWidthContributesNoLessThanItsContent)
{
    CaseNode content;
    content.style.padding.right = px(8);
    CaseNode ratio_box;
    ratio_box.style.size = {relative(0.25f), px(5)};
    ratio_box.style.aspect_ratio = 0.5f;
    ratio_box.children = {content};
    CaseNode box;
    box.style.position = Position::Absolute;
    box.style.size.height = px(20);
    box.children = {ratio_box};
    CaseNode root;
    root.children = {box};

    Boxes const expected{{{0, 0}, {400, 0}}, {{0, 0}, {8, 20}}, {{0, 0}, {2, 5}}, {{0, 0}, {8, 0}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"unresolved percentage width of a ratio box", {400, 300}, root}), expected, 0.01f), "");
}

// A ratio item of a row whose height its content decides, stretched to no more than the height
// it already had, is not laid out again at a definite height: its children's percentages stay
// resolved against the height its ratio gave, as the browser has it. A row holds R {width:50,
// aspect-ratio:1} holding C {min-height:10%, margin-top:80}: the ratio gives R a height of 50,
// which C's margin raises to 85.
// - Alone in the row, R is stretched to its own 85: C's 10% is of 50, 5.
// - Beside a box 86 high, R is stretched to 86, now definite: C's 10% is 8.6.
// - Without the ratio R is 80 high from C's margin and its stretch to 80 is definite: 8.
TEST(LayoutKinds, ARatioItemStretchedToItsOwnHeightKeepsItsRatioHeightForPercentages)
{
    struct Case {
        bool ratio;
        std::optional<float> sibling_height;
        float row_height;
        float child_height;
    } const cases[] = {{true, std::nullopt, 85, 5}, {true, 86.0f, 86, 8.6f}, {false, std::nullopt, 80, 8}};
    for (Case const& c : cases) {
        CaseNode child;
        child.style.min_size.height = relative(0.1f);
        child.style.margin.top = px(80);
        CaseNode item;
        item.style.size.width = px(50);
        if (c.ratio) {
            item.style.aspect_ratio = 1.0f;
        }
        item.children = {child};
        CaseNode row;
        row.style.display = Display::Flex;
        row.children = {item};
        Boxes expected{{{0, 0}, {400, c.row_height}}, {{0, 0}, {50, c.row_height}}, {{0, 80}, {50, c.child_height}}};
        if (c.sibling_height) {
            row.children.push_back(sized(10, *c.sibling_height));
            expected.push_back({{50, 0}, {10, *c.sibling_height}});
        }

        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item stretched to its own height", {400, 300}, row}), expected, 0.01f), "")
            << "ratio " << c.ratio << ", sibling " << c.sibling_height.value_or(0.0f);
    }
}

// The same holds where the item is not stretched, and inside a row that is itself not stretched.
// - A row {align-items:flex-end} holds R {width:80, aspect-ratio:2} holding A {border-bottom:3}
//   and B {height:100%}: the ratio gives R 40, against which B is 40 high, so R's content reaches
//   43 and R is 80 x 43; B stays 40.
// - A row {align-items:flex-start} holds F {display:flex} holding R {display:flex, width:50,
//   aspect-ratio:1} holding C {min-height:10%, margin-top:80}: F's height is its content's, R is
//   stretched in F to its own 85, and C's 10% is of the ratio's 50: 5.
TEST(LayoutKinds, APercentageInsideARatioItemOfAContentHighRowResolvesAgainstTheRatiosHeight)
{
    {
        CaseNode a;
        a.style.border_widths.bottom = px(3);
        CaseNode b;
        b.style.size.height = relative(1.0f);
        CaseNode item;
        item.style.size.width = px(80);
        item.style.aspect_ratio = 2.0f;
        item.children = {a, b};
        CaseNode row;
        row.style.display = Display::Flex;
        row.style.align_items = AlignItems::FlexEnd;
        row.children = {item};

        Boxes const expected{{{0, 0}, {400, 43}}, {{0, 0}, {80, 43}}, {{0, 0}, {80, 3}}, {{0, 3}, {80, 40}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"unstretched ratio item", {400, 300}, row}), expected, 0.01f), "");
    }
    {
        CaseNode child;
        child.style.min_size.height = relative(0.1f);
        child.style.margin.top = px(80);
        CaseNode item;
        item.style.display = Display::Flex;
        item.style.size.width = px(50);
        item.style.aspect_ratio = 1.0f;
        item.children = {child};
        CaseNode inner_row;
        inner_row.style.display = Display::Flex;
        inner_row.children = {item};
        CaseNode row;
        row.style.display = Display::Flex;
        row.style.align_items = AlignItems::FlexStart;
        row.children = {inner_row};

        Boxes const expected{{{0, 0}, {400, 85}}, {{0, 0}, {50, 85}}, {{0, 0}, {50, 85}}, {{0, 80}, {0, 5}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item in an unstretched row", {400, 300}, row}), expected, 0.01f), "");
    }
}

// An absolutely positioned box whose height its ratio gives lays out its content against that
// height even where the content makes it taller, as a box in flow does.
// - {width:30, aspect-ratio:1.5} holding A {height:61} and B {height:50%}: the ratio gives 20, B's
//   50% of it is 10, and the content makes the box 71 high.
// - {display:flex, flex-direction:column-reverse, flex-wrap:wrap-reverse, aspect-ratio:1.5}
//   holding A {height:61} and an empty B: the items are 0 wide, so is the box, and its ratio
//   gives it a height of 0, at which its lines break: A and B take a line each, and the content
//   makes the box 61 high. B starts its own line at the bottom, y 61.
// - {display:flex, top:5, bottom:50%, aspect-ratio:0.5} in a block 0 high holding A {height:102}
//   and B {height:50%}: the insets leave no room, so the stretched height of 0 gives a width of 0,
//   and that width gives the height back through the ratio, 0, which A makes 102. B's 50% is of
//   the ratio's 0.
TEST(LayoutKinds, AnAbsoluteBoxsRatioHeightIsWhatItsContentIsLaidOutAgainst)
{
    {
        CaseNode a;
        a.style.size.height = px(61);
        CaseNode b;
        b.style.size.height = relative(0.5f);
        CaseNode box;
        box.style.position = Position::Absolute;
        box.style.size.width = px(30);
        box.style.aspect_ratio = 1.5f;
        box.children = {a, b};
        CaseNode root;
        root.children = {box};

        Boxes const expected{{{0, 0}, {400, 0}}, {{0, 0}, {30, 71}}, {{0, 0}, {30, 61}}, {{0, 61}, {30, 10}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"absolute ratio box with a percentage", {400, 300}, root}), expected, 0.01f), "");
    }
    {
        CaseNode a;
        a.style.size.height = px(61);
        CaseNode box;
        box.style.display = Display::Flex;
        box.style.position = Position::Absolute;
        box.style.flex_direction = FlexDirection::ColumnReverse;
        box.style.flex_wrap = FlexWrap::WrapReverse;
        box.style.aspect_ratio = 1.5f;
        box.children = {a, CaseNode{}};
        CaseNode root;
        root.children = {box};

        Boxes const expected{{{0, 0}, {400, 0}}, {{0, 0}, {0, 61}}, {{0, 0}, {0, 61}}, {{0, 61}, {0, 0}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"absolute wrapping ratio column", {400, 300}, root}), expected, 0.01f), "");
    }
    {
        CaseNode a;
        a.style.size.height = px(102);
        CaseNode b;
        b.style.size.height = relative(0.5f);
        CaseNode box;
        box.style.display = Display::Flex;
        box.style.position = Position::Absolute;
        box.style.inset.top = px(5);
        box.style.inset.bottom = relative(0.5f);
        box.style.aspect_ratio = 0.5f;
        box.children = {a, b};
        CaseNode root;
        root.children = {box};

        Boxes const expected{{{0, 0}, {400, 0}}, {{0, 5}, {0, 102}}, {{0, 5}, {0, 102}}, {{0, 5}, {0, 0}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"absolute ratio box between insets", {400, 300}, root}), expected, 0.01f), "");
    }
}

// A wrapping column's width is found at the height it was flexed to, not served from the
// measurement of its content that first gave that height: the height is now definite for its
// items' percentages, which can break its lines anew (css-flexbox 9.4 step 7 and 9.8). A column
// 284 x 284 {align-items:flex-start} holds N {display:flex, flex-direction:column,
// flex-wrap:wrap} holding A {height:100%, border-left:4} and B {padding-left:7, padding-bottom:12}.
// N's content basis: A's 100% of no height is auto, 0, so N is 12 high, one line, 7 wide. Flexed
// in a column of definite height, N's 12 is definite: A is 12 high too, the items no longer share
// a line of 12, and N is 4 + 7 = 11 wide.
TEST(LayoutKinds, AWrappingColumnsWidthIsFoundAtTheHeightItWasFlexedTo)
{
    CaseNode a;
    a.style.size.height = relative(1.0f);
    a.style.border_widths.left = px(4);
    CaseNode b;
    b.style.padding.left = px(7);
    b.style.padding.bottom = px(12);
    CaseNode wrapping;
    wrapping.style.display = Display::Flex;
    wrapping.style.flex_direction = FlexDirection::Column;
    wrapping.style.flex_wrap = FlexWrap::Wrap;
    wrapping.children = {a, b};
    CaseNode column = sized(284, 284);
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.align_items = AlignItems::FlexStart;
    column.children = {wrapping};

    Boxes const expected{{{0, 0}, {284, 284}}, {{0, 0}, {11, 12}}, {{0, 0}, {4, 12}}, {{4, 0}, {7, 12}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"wrapping column at its flexed height", {400, 300}, column}), expected, 0.01f), "");
}

// A wrapping row at its widest is no narrower than at its narrowest. At its widest every item is
// on one line at its max-content contribution, which an item that cannot grow caps at its flex
// basis; at its narrowest it is as wide as its widest item's own min-content contribution, which
// the basis does not cap (css-sizing 3: max-content is never below min-content). A row holds W
// {display:flex, flex-wrap:wrap}, whose flex basis is that widest size, holding:
// - I {width:140, flex-basis:38}: capped 38, narrowest 140: W is 140 wide, I 38 at 0.
// - A {margin-left:20} and I {width:40, flex-basis:26}: capped 20 + 26 = 46 over 40: W is 46.
// - I {width:145, flex-basis:24} and B {padding-left:7}: capped 31, narrowest 145: W is 145.
TEST(LayoutKinds, AWrappingRowsWidestSizeIsNoLessThanItsNarrowest)
{
    auto basis_item = [](float width, float basis) {
        CaseNode n;
        n.style.size.width = px(width);
        n.style.flex_basis = px(basis);
        return n;
    };
    CaseNode margin_only;
    margin_only.style.margin.left = px(20);
    CaseNode padding_only;
    padding_only.style.padding.left = px(7);
    struct Case {
        std::vector<CaseNode> items;
        float width;
        Boxes item_boxes;
    } const cases[] = {
        {{basis_item(140, 38)}, 140, {{{0, 0}, {38, 0}}}},
        {{margin_only, basis_item(40, 26)}, 46, {{{20, 0}, {0, 0}}, {{20, 0}, {26, 0}}}},
        {{basis_item(145, 24), padding_only}, 145, {{{0, 0}, {24, 0}}, {{24, 0}, {7, 0}}}},
    };
    for (Case const& c : cases) {
        CaseNode wrapping;
        wrapping.style.display = Display::Flex;
        wrapping.style.flex_wrap = FlexWrap::Wrap;
        wrapping.children = c.items;
        CaseNode row;
        row.style.display = Display::Flex;
        row.children = {wrapping};

        Boxes expected{{{0, 0}, {400, 0}}, {{0, 0}, {c.width, 0}}};
        expected.insert(expected.end(), c.item_boxes.begin(), c.item_boxes.end());
        EXPECT_EQ(compare_boxes(layout_boxes({"widest size of a wrapping row", {400, 300}, row}), expected, 0.01f), "")
            << "width " << c.width;
    }
}

// A ratio item of a column whose width its content decides, with a percentage width that has
// nothing to resolve against, counts that width as auto: the column is as wide as the item asked
// for before it was flexed, not as wide as the item's ratio makes its flexed height. A column
// {align-items:flex-start} holds N {display:flex, flex-direction:column-reverse,
// flex-wrap:wrap} holding R {display:flex, width:50%, aspect-ratio:0.5, flex-wrap:wrap} holding
// A {padding-left:11} and B {width:2}. R asks for its max-content width, 11 + 2 = 13, so N is 13
// wide; R's 50% is then 6.5 and its ratio makes it 13 high, which is N's height. At 6.5 R's items
// take a line each, stretched to share its 13: 6.5 each.
TEST(LayoutKinds, AColumnIsAsWideAsARatioItemsUnresolvedPercentageWidthAskedBeforeFlexing)
{
    CaseNode a;
    a.style.padding.left = px(11);
    CaseNode b;
    b.style.size.width = px(2);
    CaseNode ratio_row;
    ratio_row.style.display = Display::Flex;
    ratio_row.style.flex_wrap = FlexWrap::Wrap;
    ratio_row.style.size.width = relative(0.5f);
    ratio_row.style.aspect_ratio = 0.5f;
    ratio_row.children = {a, b};
    CaseNode wrapping;
    wrapping.style.display = Display::Flex;
    wrapping.style.flex_direction = FlexDirection::ColumnReverse;
    wrapping.style.flex_wrap = FlexWrap::Wrap;
    wrapping.children = {ratio_row};
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.align_items = AlignItems::FlexStart;
    column.children = {wrapping};

    Boxes const expected{{{0, 0}, {400, 13}}, {{0, 0}, {13, 13}}, {{0, 0}, {6.5f, 13}}, {{0, 0}, {11, 6.5f}},
                         {{0, 6.5f}, {2, 6.5f}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"column of a ratio item with a percentage width", {400, 300}, column}), expected,
                            0.01f),
              "");
}

// A column item whose flex basis passes over its own height (a percentage of the column's auto
// height counts as `content`, css-flexbox 7.2.3) takes its width as if that height were auto: the
// height is not one its items are stretched to. A column {align-items:flex-start} holds F
// {display:flex, height:98, flex-basis:25%} holding R {display:flex, aspect-ratio:0.5,
// flex-wrap:wrap} holding A {width:56} and B {width:2}. R is not stretched to 98 (which would
// give it a width of 49, raised to its content's narrowest, 56), so it asks for its content's
// 58: F is 58 wide, R 58 x 116 through its ratio, and F's content basis is that 116.
TEST(LayoutKinds, AColumnItemsWidthIgnoresAHeightItsFlexBasisPassesOver)
{
    CaseNode ratio_row;
    ratio_row.style.display = Display::Flex;
    ratio_row.style.flex_wrap = FlexWrap::Wrap;
    ratio_row.style.aspect_ratio = 0.5f;
    CaseNode a;
    a.style.size.width = px(56);
    CaseNode b;
    b.style.size.width = px(2);
    ratio_row.children = {a, b};
    CaseNode item;
    item.style.display = Display::Flex;
    item.style.size.height = px(98);
    item.style.flex_basis = relative(0.25f);
    item.children = {ratio_row};
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.align_items = AlignItems::FlexStart;
    column.children = {item};

    Boxes const expected{{{0, 0}, {400, 116}}, {{0, 0}, {58, 116}}, {{0, 0}, {58, 116}}, {{0, 0}, {56, 116}},
                         {{56, 0}, {2, 116}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"column item whose basis passes over its height", {400, 300}, column}), expected,
                            0.01f),
              "");
}

// A column ratio item whose flex basis passes over its own height does not carry that height
// across its ratio to its width either: its width is fitted to its content as if both its sizes
// were auto, and its flex base size is that width through the ratio (css-flexbox 9.2.3 B), not
// its content's height. Its automatic minimum is the smaller of its set height and its content's
// height (4.5). A column holds I {height:20, aspect-ratio:2, flex-basis:25%, align-self:center},
// centred in the column's 400:
// - holding {padding-bottom:30}: fitted to no width, the basis is 0, which the minimum
//   min(20, 30) = 20 raises: 20 high, 40 wide through the ratio;
// - holding {width:50}: the basis is 50 / 2 = 25, above its minimum min(20, 0) = 0: 50 x 25;
// - empty: basis and minimum are 0.
// The width the item asks of a column whose width its content decides still follows its own
// height: in a wrapping column W, itself in a column {align-items:flex-start}, I holding
// {padding-bottom:30} asks for 20 x 2 = 40 (its content's 0 is less), so W is 40 wide; I flexes
// as above to 20 high, 40 wide, and W is 20 high.
TEST(LayoutKinds, AColumnRatioItemWhoseBasisPassesOverItsHeightTakesItsBasisFromItsFittedWidth)
{
    CaseNode tall;
    tall.style.padding.bottom = px(30);
    CaseNode wide;
    wide.style.size.width = px(50);
    struct Case {
        std::vector<CaseNode> children;
        Size<float> item;
        Size<float> child;
    } const cases[] = {{{tall}, {40, 20}, {40, 30}}, {{wide}, {50, 25}, {50, 0}}, {{}, {0, 0}, {}}};
    for (Case const& c : cases) {
        CaseNode item;
        item.style.size.height = px(20);
        item.style.aspect_ratio = 2.0f;
        item.style.flex_basis = relative(0.25f);
        item.style.align_self = AlignSelf::Center;
        item.children = c.children;
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.children = {item};

        float const x = (400 - c.item.width) / 2;
        Boxes expected{{{0, 0}, {400, c.item.height}}, {{x, 0}, c.item}};
        if (!c.children.empty()) {
            expected.push_back({{x, 0}, c.child});
        }
        EXPECT_EQ(compare_boxes(layout_boxes({"column ratio item whose basis passes over its height", {400, 300}, column}),
                              expected, 0.01f),
                  "")
            << "item " << c.item.width << " x " << c.item.height;
    }
    {
        CaseNode item;
        item.style.size.height = px(20);
        item.style.aspect_ratio = 2.0f;
        item.style.flex_basis = relative(0.25f);
        item.style.align_self = AlignSelf::Center;
        item.children = {tall};
        CaseNode wrapping;
        wrapping.style.display = Display::Flex;
        wrapping.style.flex_direction = FlexDirection::Column;
        wrapping.style.flex_wrap = FlexWrap::Wrap;
        wrapping.children = {item};
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.align_items = AlignItems::FlexStart;
        column.children = {wrapping};

        Boxes const expected{{{0, 0}, {400, 20}}, {{0, 0}, {40, 20}}, {{0, 0}, {40, 20}}, {{0, 0}, {40, 30}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"wrapping column of a ratio item whose basis passes over its height",
                                              {400, 300}, column}),
                                expected, 0.01f),
                  "");
    }
}

// The automatic minimum of a column ratio item with a set height and no definite width: its
// content size suggestion (css-flexbox 4.5) is the content's height laid out at the width the
// content is fitted to, as if the item's height were auto (flexing may change that height), not
// at the width the set height gives through the ratio. A column 20 high holds I {height:89,
// aspect-ratio:4, align-self:flex-end} holding C and B {padding-bottom:100%}. I's basis is 89,
// shrunk towards 20 but held by min(89, the content's height):
// - C {width:30}: the content fits 30 wide, where B's padding is 30: I is 30 high, 120 wide
//   through the ratio (not held at 89 by the 356 its height gives), at x 400 - 120;
// - C a wrapping row of two {width:50}: the content fits its 100, not its narrowest 50: B's 100
//   holds I at 89, 356 wide, at x 44.
TEST(LayoutKinds, AColumnRatioItemsContentMinimumIsMeasuredAtItsContentsWidthNotItsHeightsThroughTheRatio)
{
    CaseNode narrow;
    narrow.style.size.width = px(30);
    CaseNode half;
    half.style.size.width = px(50);
    CaseNode wrapping_row;
    wrapping_row.style.display = Display::Flex;
    wrapping_row.style.flex_wrap = FlexWrap::Wrap;
    wrapping_row.children = {half, half};
    struct Case {
        CaseNode content;
        Boxes expected;
    } const cases[] = {
        {narrow, {{{0, 0}, {400, 20}}, {{280, 0}, {120, 30}}, {{280, 0}, {30, 0}}, {{280, 0}, {120, 120}}}},
        {wrapping_row,
         {{{0, 0}, {400, 20}}, {{44, 0}, {356, 89}}, {{44, 0}, {356, 0}}, {{44, 0}, {50, 0}}, {{94, 0}, {50, 0}},
          {{44, 0}, {356, 356}}}},
    };
    for (Case const& c : cases) {
        CaseNode padded;
        padded.style.padding.bottom = relative(1.0f);
        CaseNode item;
        item.style.size.height = px(89);
        item.style.aspect_ratio = 4.0f;
        item.style.align_self = AlignSelf::FlexEnd;
        item.children = {c.content, padded};
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.size.height = px(20);
        column.children = {item};

        EXPECT_EQ(compare_boxes(layout_boxes({"column ratio item's content minimum", {400, 300}, column}), c.expected, 0.01f),
                  "")
            << "content of " << c.content.children.size() << " children";
    }
}

// A ratio item's contribution to a row whose width its content decides is no less than its
// least cross size gives through the ratio (its padding and border, or a minimum height), as its
// flex basis is, also where a minimum width of its own leaves no automatic minimum to carry it. A
// flex row O holds a flex row R holding I {aspect-ratio:2, padding-bottom:15, min-width:M}; I's
// content asks for no width, but its 15 of padding carries 30 across the ratio, which neither M
// = 10 nor M = 33% (of R's width, which is not known while R asks I) lowers: R and I are 30 x 15.
TEST(LayoutKinds, ARatioItemsRowContributionIsNoLessThanItsLeastHeightThroughTheRatio)
{
    for (Length min_width : {Length(px(10)), Length(relative(0.33f))}) {
        CaseNode item;
        item.style.aspect_ratio = 2.0f;
        item.style.padding.bottom = px(15);
        item.style.min_size.width = min_width;
        CaseNode row = build::container(Display::Flex, {item});
        CaseNode outer = build::container(Display::Flex, {row});

        Boxes const expected{{{0, 0}, {400, 15}}, {{0, 0}, {30, 15}}, {{0, 0}, {30, 15}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item's row contribution", {400, 300}, outer}), expected, 0.01f), "")
            << (min_width == Length(px(10)) ? "min-width 10" : "min-width 33%");
    }
}

// A column ratio item with both sizes auto is no shorter than its ratio makes the width it is
// fitted to in the room, not just its content's narrowest width (css-flexbox 4.5: the content
// size suggestion is the min-content height, that of the box laid out at its width). A column
// {align-items:flex-start} holds R {display:flex, aspect-ratio:1.5, flex-basis:46} holding W
// {display:flex, flex-wrap:wrap} holding A {margin-left:20} and B {width:100}. R fits its
// content's 120 in the room; through the ratio its least height is 80 (its narrowest, 100, would
// give 66.7), which raises the basis of 46. W is stretched to R's 80, its items to one line's.
TEST(LayoutKinds, AColumnRatioItemIsNoShorterThanItsFittedWidthThroughTheRatio)
{
    CaseNode a;
    a.style.margin.left = px(20);
    CaseNode b;
    b.style.size.width = px(100);
    CaseNode wrapping;
    wrapping.style.display = Display::Flex;
    wrapping.style.flex_wrap = FlexWrap::Wrap;
    wrapping.children = {a, b};
    CaseNode item;
    item.style.display = Display::Flex;
    item.style.aspect_ratio = 1.5f;
    item.style.flex_basis = px(46);
    item.children = {wrapping};
    CaseNode column;
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.align_items = AlignItems::FlexStart;
    column.children = {item};

    Boxes const expected{{{0, 0}, {400, 80}}, {{0, 0}, {120, 80}}, {{0, 0}, {120, 80}}, {{20, 0}, {0, 80}},
                         {{20, 0}, {100, 80}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"column ratio item fitted to its room", {400, 300}, column}), expected, 0.01f), "");
}

// A column's width that its items give is found at its height where an item's ratio carries a
// percentage of that height across to a width. A column 200 x 200 {align-items:start} holds N
// {display:flex, flex-direction:column-reverse, flex-grow:1} holding R {display:flex,
// min-height:50%, aspect-ratio:2}. N grows to 200, definite since the outer column's height is
// (css-flexbox 9.8); R's min-height is 100, through the ratio a least width of 200, so N is 200
// wide. R sits at N's end, y 100.
TEST(LayoutKinds, AColumnsWidthFollowsAnItemsRatioFromAPercentageOfItsHeight)
{
    CaseNode item;
    item.style.display = Display::Flex;
    item.style.min_size.height = relative(0.5f);
    item.style.aspect_ratio = 2.0f;
    CaseNode inner;
    inner.style.display = Display::Flex;
    inner.style.flex_direction = FlexDirection::ColumnReverse;
    inner.style.flex_grow = 1.0f;
    inner.children = {item};
    CaseNode column = sized(200, 200);
    column.style.display = Display::Flex;
    column.style.flex_direction = FlexDirection::Column;
    column.style.align_items = AlignItems::Start;
    column.children = {inner};

    Boxes const expected{{{0, 0}, {200, 200}}, {{0, 0}, {200, 200}}, {{0, 100}, {200, 100}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"column width from an item's percentage height limit", {400, 300}, column}),
                            expected, 0.01f),
              "");
}

// An absolute ratio box whose width its ratio gives from a stretched height is no narrower than
// its content; a maximum width carried across the ratio from its maximum height does not cap that
// floor, and the height the width gives back through the ratio stays within the box's own height
// limits. A block 0 high holds {display:flex, top:50%, bottom:25%, max-height:50%,
// aspect-ratio:1.5} holding C {height:39, aspect-ratio:1}: the insets leave a height of 0, which
// gives a width of 0, raised to C's 39; 39 gives back 26, held at the max-height's 0.
TEST(LayoutKinds, AnAbsoluteRatioBoxsContentFloorIsNotCappedByALimitCarriedAcrossItsRatio)
{
    CaseNode content;
    content.style.size.height = px(39);
    content.style.aspect_ratio = 1.0f;
    CaseNode box;
    box.style.display = Display::Flex;
    box.style.position = Position::Absolute;
    box.style.inset.top = relative(0.5f);
    box.style.inset.bottom = relative(0.25f);
    box.style.max_size.height = relative(0.5f);
    box.style.aspect_ratio = 1.5f;
    box.children = {content};
    CaseNode root;
    root.children = {box};

    Boxes const expected{{{0, 0}, {400, 0}}, {{0, 0}, {39, 0}}, {{0, 0}, {39, 39}}};
    EXPECT_EQ(compare_boxes(layout_boxes({"absolute ratio box floored by its content", {400, 300}, root}), expected, 0.01f),
              "");
}

// A ratio item's automatic minimum from its content is capped by its maximum cross size carried
// across the ratio (css-flexbox 4.5) in a column even where its width is definite; in a row with
// a definite height the browser leaves it uncapped.
// - A column holds R {display:flex, max-width:65, aspect-ratio:1} holding C {height:111}: R is
//   stretched to 400, held at 65, and is 65 high; C's 111 is capped at 65 and overflows R.
// - A row 244 high holds R {max-height:96, aspect-ratio:0.5} holding C {width:73}: R is stretched
//   to 96, which gives 48, and its content raises it to 73.
TEST(LayoutKinds, ARatioItemsContentMinimumIsCappedThroughItsRatioInAColumnButNotInARowOfDefiniteHeight)
{
    {
        CaseNode content;
        content.style.size.height = px(111);
        CaseNode item;
        item.style.display = Display::Flex;
        item.style.max_size.width = px(65);
        item.style.aspect_ratio = 1.0f;
        item.children = {content};
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.children = {item};

        Boxes const expected{{{0, 0}, {400, 65}}, {{0, 0}, {65, 65}}, {{0, 0}, {0, 111}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"column ratio item under a maximum width", {400, 300}, column}), expected, 0.01f),
                  "");
    }
    {
        CaseNode content;
        content.style.size.width = px(73);
        CaseNode item;
        item.style.max_size.height = px(96);
        item.style.aspect_ratio = 0.5f;
        item.children = {content};
        CaseNode row;
        row.style.display = Display::Flex;
        row.style.size.height = px(244);
        row.children = {item};

        Boxes const expected{{{0, 0}, {400, 244}}, {{0, 0}, {73, 96}}, {{0, 0}, {73, 0}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"row ratio item under a maximum height", {400, 300}, row}), expected, 0.01f), "");
    }
}

// An absolute box with a set width whose height comes between two set vertical insets is no
// narrower than its content where that height is stretched between them, or where the ratio gives
// it under `normal` alignment without both horizontal insets; its height the ratio gives follows
// the width so raised. Aligned to a side or the centre, or under `normal` with both horizontal
// insets, the width stays as set. A block 0 high holds {display:flex, top:50%, bottom:25%,
// width:25%, aspect-ratio:1} holding C {width:118}; 25% is 100, and C shrinks to the box's width
// and stretches to its height:
// - `normal`: 100 is raised to C's 118 and the ratio makes the box 118 x 118;
// - `normal` with left:0 and right:25%: the box stays 100 x 100;
// - `stretch`, with or without those insets: the height is the room between the insets, 0, and
//   the width is raised to 118: 118 x 0;
// - `start` or `center`: the ratio gives the height from the width as set: 100 x 100.
TEST(LayoutKinds, AnAbsoluteRatioBoxWithASetWidthIsNoNarrowerThanItsContentBetweenVerticalInsets)
{
    struct Case {
        std::optional<AlignSelf> align;
        bool horizontal_insets;
        Size<float> size;
    } const cases[] = {{std::nullopt, false, {118, 118}},       {std::nullopt, true, {100, 100}},
                       {AlignSelf::Stretch, false, {118, 0}},   {AlignSelf::Stretch, true, {118, 0}},
                       {AlignSelf::Start, false, {100, 100}},   {AlignSelf::Center, false, {100, 100}}};
    for (Case const& c : cases) {
        CaseNode content;
        content.style.size.width = px(118);
        CaseNode box;
        box.style.display = Display::Flex;
        box.style.position = Position::Absolute;
        box.style.inset.top = relative(0.5f);
        box.style.inset.bottom = relative(0.25f);
        if (c.horizontal_insets) {
            box.style.inset.left = px(0);
            box.style.inset.right = relative(0.25f);
        }
        box.style.size.width = relative(0.25f);
        box.style.aspect_ratio = 1.0f;
        box.style.align_self = c.align;
        box.children = {content};
        CaseNode root;
        root.children = {box};

        Boxes const expected{{{0, 0}, {400, 0}}, {{0, 0}, c.size}, {{0, 0}, c.size}};
        EXPECT_EQ(compare_boxes(layout_boxes({"absolute ratio box with a set width", {400, 300}, root}), expected, 0.01f), "")
            << "align " << (c.align ? static_cast<int>(*c.align) : -1) << ", horizontal insets " << c.horizontal_insets;
    }
}

// A wrapping column with a ratio and no size of its own, as an item of a column, breaks its lines
// at the height the ratio gives from its width before flexing: the width it is stretched to, else
// the one its content is fitted to (as the browser has it). Its content's height there, its
// tallest line, is its automatic minimum; one line of all its items would make it far taller.
// In a 200-wide column, C {flex column, wrap, aspect-ratio:Q} holds A and B:
// - unstretched, A and B 111 and 119 high with no width: C is fitted to 0, which gives 0, so each
//   is a line of its own; C is 119 high, 119 wide from the ratio, its lines 59.5 wide each;
// - unstretched, A and B 30 wide, 50 and 40 high: fitted to 30, Q 1 gives 30, so two lines, C 50
//   square; with Q 0.25 it gives 120, one line of 90, and C is the ratio's 30 x 120;
// - in a wrapping column (a stretched width is not known before its lines), A 55 high and B of a
//   33 basis: C is 55 high, stretched to 200, its two lines 100 wide.
TEST(LayoutKinds, AWrappingRatioColumnBreaksItsLinesAtTheRatiosHeightBeforeFlexing)
{
    struct Case {
        FlexWrap outer_wrap;
        AlignItems align;
        float ratio;
        Size<Length> a;
        Size<Length> b;
        Boxes expected;
    } const cases[] = {
        {FlexWrap::NoWrap, AlignItems::FlexStart, 1.0f, {auto_length, px(111)}, {auto_length, px(119)},
         {{{0, 0}, {200, 119}}, {{0, 0}, {119, 119}}, {{0, 0}, {59.5f, 111}}, {{59.5f, 0}, {59.5f, 119}}}},
        {FlexWrap::NoWrap, AlignItems::FlexStart, 1.0f, {px(30), px(50)}, {px(30), px(40)},
         {{{0, 0}, {200, 50}}, {{0, 0}, {50, 50}}, {{0, 0}, {30, 50}}, {{30, 0}, {30, 40}}}},
        {FlexWrap::NoWrap, AlignItems::FlexStart, 0.25f, {px(30), px(50)}, {px(30), px(40)},
         {{{0, 0}, {200, 120}}, {{0, 0}, {30, 120}}, {{0, 0}, {30, 50}}, {{0, 50}, {30, 40}}}},
        {FlexWrap::Wrap, AlignItems::Stretch, 1.0f, {auto_length, px(55)}, {auto_length, auto_length},
         {{{0, 0}, {200, 55}}, {{0, 0}, {200, 55}}, {{0, 0}, {100, 55}}, {{100, 0}, {100, 33}}}},
    };
    for (Case const& c : cases) {
        CaseNode a;
        a.style.size = c.a;
        CaseNode b;
        b.style.size = c.b;
        if (c.outer_wrap == FlexWrap::Wrap) {
            b.style.flex_basis = px(33);
        }
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.flex_wrap = FlexWrap::Wrap;
        column.style.aspect_ratio = c.ratio;
        column.children = {a, b};
        CaseNode outer;
        outer.style.display = Display::Flex;
        outer.style.flex_direction = FlexDirection::Column;
        outer.style.flex_wrap = c.outer_wrap;
        outer.style.align_items = c.align;
        outer.style.size.width = px(200);
        outer.children = {column};
        EXPECT_EQ(compare_boxes(layout_boxes({"wrapping ratio column", {400, 300}, outer}), c.expected, 0.01f), "")
            << "ratio " << c.ratio << (c.outer_wrap == FlexWrap::Wrap ? " in a wrapping column" : "");
    }
}

// An item of a set height in a column, whose width follows its height (a grid or a row holding a
// ratio item), takes its automatic minimum from its content measured as if its height were auto,
// its width too: fitted at its own height it would be as wide as the ratio makes that height, and
// its content as tall again, so it would never shrink. In a 300 x 21 column, I {height:39} holds
// R {aspect-ratio:Q}; the browser shrinks I to 21 and R stretched to it gives the width:
// - I a grid fitted by an auto left margin, Q 1.5: I 31.5 x 21 at x 268.5;
// - I a flex row (the column aligns its items to the start), Q 2: I 42 x 21;
// - R a 10 x 30 box with no ratio in that row: its height is I's least, I 10 x 30.
TEST(LayoutKinds, ASetHeightItemWhoseWidthFollowsItsHeightShrinksFromItsContentAtAnAutoHeight)
{
    struct Case {
        Display display;
        float ratio;
        Size<Length> r;
        Bounds<float> i_box;
        Size<float> r_size;
    } const cases[] = {
        {Display::Grid, 1.5f, {auto_length, auto_length}, {{268.5f, 0}, {31.5f, 21}}, {31.5f, 21}},
        {Display::Flex, 2.0f, {auto_length, auto_length}, {{0, 0}, {42, 21}}, {42, 21}},
        {Display::Flex, 0.0f, {px(10), px(30)}, {{0, 0}, {10, 30}}, {10, 30}},
    };
    for (Case const& c : cases) {
        CaseNode r;
        r.style.size = c.r;
        if (c.ratio > 0.0f) {
            r.style.aspect_ratio = c.ratio;
        }
        CaseNode item;
        item.style.display = c.display;
        item.style.size.height = px(39);
        if (c.display == Display::Grid) {
            item.style.margin.left = auto_length;
        }
        item.children = {r};
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        if (c.display == Display::Flex) {
            column.style.align_items = AlignItems::FlexStart;
        }
        column.style.size = {px(300), px(21)};
        column.children = {item};

        Boxes const expected{{{0, 0}, {300, 21}}, c.i_box, {c.i_box.origin, c.r_size}};
        EXPECT_EQ(compare_boxes(layout_boxes({"set-height item whose width follows its height", {400, 300}, column}), expected, 0.01f), "")
            << (c.display == Display::Grid ? "grid" : "row") << " ratio " << c.ratio;
    }
}

// A ratio item growing in a wrapping column takes its flex basis from the ratio of the width its
// content is fitted to, where a percentage minimum height, a cycle while that width is fitted,
// carries no width across the ratio; a set minimum height does. In a 213-wide wrapping column
// 46 high, A {aspect-ratio:2, flex-grow:2, min-height:M} and B {flex-grow:1}:
// - M 50%: A's basis is 0, the 46 px are shared 2:1, A 30.67 high (above its 23 minimum);
// - M 23px: the minimum gives A a width of 46 and so a basis of 23; the 23 px left are shared,
//   A 23 + 15.33 high.
TEST(LayoutKinds, APercentageMinimumHeightCarriesNoWidthAcrossARatioToTheFlexBasis)
{
    struct Case {
        Length min_height;
        float a_height;
    } const cases[] = {{relative(0.5f), 30.671875f}, {px(23), 38.328125f}};
    for (Case const& c : cases) {
        CaseNode a;
        a.style.aspect_ratio = 2.0f;
        a.style.flex_grow = 2.0f;
        a.style.min_size.height = c.min_height;
        CaseNode b;
        b.style.flex_grow = 1.0f;
        CaseNode column;
        column.style.display = Display::Flex;
        column.style.flex_direction = FlexDirection::Column;
        column.style.flex_wrap = FlexWrap::Wrap;
        column.style.size = {px(213), px(46)};
        column.children = {a, b};

        Boxes const expected{{{0, 0}, {213, 46}}, {{0, 0}, {213, c.a_height}}, {{0, c.a_height}, {213, 46 - c.a_height}}};
        EXPECT_EQ(compare_boxes(layout_boxes({"ratio item with a minimum height growing", {400, 300}, column}), expected, 0.1f), "")
            << "A " << c.a_height << " high";
    }
}

}  // namespace
}  // namespace vorn::layout::conformance
