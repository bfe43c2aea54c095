// Small trees for the kinds of layout where the browser once placed boxes differently from us,
// each with its expected boxes worked out by hand from the CSS algorithms (and checked against
// Chromium when the case was written).

#include <optional>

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
// rows it sized first, as the browser does. A 200-wide grid with one minmax(0, max-content) column
// holds I {padding-left:15, aspect-ratio:0.5, margin-bottom:10%}:
// - the columns first: I's max-content width is its padding, 15;
// - the rows: 15 wide, I is 30 high, and its margin 10% of 15 = 1.5, so the row and the grid are
//   31.5;
// - the columns again: from the row's 31.5 (no percentage margin resolves yet), I is 15.75 wide;
//   the row stays 31.5 rather than growing to I's new 31.5 + 1.575;
// - placed, I is 15.75 x 31.5 and its margin overflows the grid.
// So with I {width:50%, aspect-ratio:2, margin-left:13} in a 224-wide grid: the 50% counts as auto
// at first, so the column is the margin, 13; I is then 6.5 x 3.25, the row 3.25; from the row I
// asks for 3.25 x 2 + 13 = 19.5; placed, it is 50% of 19.5 = 9.75 wide and 4.875 high, the row
// still 3.25.
TEST(LayoutKinds, AGridSizingItsColumnsAgainFromItsRowsKeepsThoseRows)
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

}  // namespace
}  // namespace vorn::layout::conformance
