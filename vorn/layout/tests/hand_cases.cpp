/*
 * Builds a fixed list of small style trees, each under a name, whose boxes the conformance tests
 * compare with a browser's. Everything happens in one function: small lambdas make or edit a node,
 * the edited nodes are nested into a tree, and the named tree is appended to the result. The
 * lambdas take nodes by value and return them, so calls can be stacked and no tree shares state
 * with another. The outcome depends on nothing outside, so each run yields the same names in the
 * same order. Both matter, because the kept browser boxes are stored in the order of the cases and
 * looked up by name.
 */
#include "vorn/layout/tests/case_builders.h"

// Hand-written trees, a few per layout property, so that every property is checked on purpose and
// not only when the random trees happen to use it.
namespace vorn::layout::conformance {

namespace {

using namespace build;

// The widths add up to 150 and no two boxes share a width or a height, so an item that lands in
// another's place shows in the compared boxes. The tallest, 40, sets the height of a row made from
// them. A fresh vector comes back on each call, ready to be moved into a tree.
std::vector<CaseNode> three_boxes()
{
    return {box(50, 20), box(70, 30), box(30, 40)};
}

}  // namespace

// Returns the cases in the order they are appended, which is also their order on the browser's
// page and in the kept data. A case put in the middle moves those after it to another place on
// that page, where the browser may round their boxes differently. Names have to stay distinct,
// since the browser's output is matched to the cases by name.
std::vector<LayoutCase> hand_written_cases()
{
    std::vector<LayoutCase> cases;
    // Sets just the display, so a tree made with it keeps the style's defaults until an enclosing
    // edit changes them. Most of the cases below start from it, and an edit wrapped around it
    // applies to the container, not to its items.
    auto flex = [](std::vector<CaseNode> children) { return container(Display::Flex, std::move(children)); };

    // Direction.
    for (auto [name, direction] : {std::pair{"row", FlexDirection::Row}, {"column", FlexDirection::Column},
                                   {"row-reverse", FlexDirection::RowReverse},
                                   {"column-reverse", FlexDirection::ColumnReverse}}) {
        // The item sizes stay the same in the four cases, so a difference between them comes from
        // the direction alone. In a row the main extent is 50 + 70 + 30 = 150, in a column 20 + 30
        // + 40 = 90.
        cases.push_back(make(std::string("direction-") + name,
                             with(flex(three_boxes()), [&](Style& s) { s.flex_direction = direction; })));
    }
    // Wrap.
    for (auto [name, wrap] : {std::pair{"nowrap", FlexWrap::NoWrap}, {"wrap", FlexWrap::Wrap},
                              {"wrap-reverse", FlexWrap::WrapReverse}}) {
        // Two boxes of 80 fit in the width of 200 and a third would need 240, so a wrapping
        // container gets two lines of two. Their tallest boxes are 30 and 25, which leaves 120 -
        // 55 = 65 of the height for the lines to share. Without wrapping, the 320 of width has to
        // shrink into 200.
        cases.push_back(make(std::string("wrap-") + name, with(flex({box(80, 20), box(80, 30), box(80, 25), box(80, 10)}),
                                                               [&](Style& s) {
                                                                   s.flex_wrap = wrap;
                                                                   s.size.width = px(200);
                                                                   s.size.height = px(120);
                                                               })));
    }
    // A column whose height its content decides wraps only at its maximum height.
    for (bool capped : {false, true}) {
        // The three heights add up to 360. With no limit they stay in one column of that height;
        // with the cap of 250 the first two take 240 and the third starts a second column. The
        // name must carry the flag, or both cases would be filed under one name.
        cases.push_back(make(fmt::format("wrap-column-auto-height-{}", capped ? "capped" : "free"),
                             with(flex({box(40, 120), box(50, 120), box(30, 120)}), [&](Style& s) {
                                 s.flex_direction = FlexDirection::Column;
                                 s.flex_wrap = FlexWrap::Wrap;
                                 if (capped) {
                                     // A limit rather than a set height, so the height is still
                                     // found from the content and the cap comes in as the place to
                                     // break lines.
                                     s.max_size.height = px(250);
                                 }
                             })));
    }
    // Grow, shrink and basis.
    cases.push_back(make("grow", flex({with(box(50, 20), [](Style& s) { s.flex_grow = 1; }),
                                       with(box(50, 20), [](Style& s) { s.flex_grow = 3; }), box(50, 20)})));
    // The bases add up to 500 in a width of 300, so 200 must go. Shrinking is weighed by factor
    // times basis, 200 to 600, so the first item loses 50 and ends at 150, the second loses 150
    // and ends at 50, and the third keeps its 100.
    cases.push_back(make("shrink", with(flex({with(box(200, 20), [](Style& s) { s.flex_shrink = 1; }),
                                              with(box(200, 20), [](Style& s) { s.flex_shrink = 3; }),
                                              with(box(100, 20), [](Style& s) { s.flex_shrink = 0; })}),
                                        [](Style& s) { s.size.width = px(300); })));
    // An even shrink would take 75 from each item and leave 125, below the first one's minimum of
    // 150. That item is held at 150 and the rest is worked out again, so the second one ends at
    // 100.
    cases.push_back(make("shrink-to-min", with(flex({with(box(200, 20), [](Style& s) { s.min_size.width = px(150); }),
                                                     box(200, 20)}),
                                               [](Style& s) { s.size.width = px(250); })));
    // Both items grow alike until the first reaches 60. What it cannot take goes to the second, so
    // the free space has to be shared out again after an item is held at its limit.
    cases.push_back(make("grow-to-max", flex({with(box(20, 20), [](Style& s) {
                                                  s.flex_grow = 1;
                                                  s.max_size.width = px(60);
                                              }),
                                              with(box(20, 20), [](Style& s) { s.flex_grow = 1; })})));
    // The basis replaces the set width of 50 in all three items: the first starts from 100, the
    // second from a quarter of the container's width, the third from nothing. The third then grows
    // into whatever the other two leave.
    cases.push_back(make("basis", flex({with(box(50, 20), [](Style& s) { s.flex_basis = px(100); }),
                                        with(box(50, 20), [](Style& s) { s.flex_basis = relative(0.25f); }),
                                        with(box(50, 20), [](Style& s) {
                                            s.flex_basis = px(0);
                                            s.flex_grow = 1;
                                        })})));
    // The inner row has no width of its own and cannot go below its items' 120 + 80 = 200. An even
    // shrink of the 400 into 250 would leave it 125, so it is held at 200 and the plain box gives
    // up the whole 150, ending at 50.
    cases.push_back(make("automatic-minimum", with(flex({flex({box(120, 10), box(80, 10)}), box(200, 10)}),
                                                   [](Style& s) { s.size.width = px(250); })));
    // Justify content, every value.
    for (JustifyContent j : {JustifyContent::Start, JustifyContent::End, JustifyContent::FlexStart, JustifyContent::FlexEnd,
                             JustifyContent::Center, JustifyContent::SpaceBetween, JustifyContent::SpaceAround,
                             JustifyContent::SpaceEvenly, JustifyContent::Stretch}) {
        // Reversing the row swaps the ends that the flex-start and flex-end values name, while
        // start and end do not follow the flow. Running both directions tells the two kinds of
        // value apart.
        for (FlexDirection d : {FlexDirection::Row, FlexDirection::RowReverse}) {
            // The numeric values of the enumerators become part of the name. Reordering either
            // enum would rename these cases and part them from the boxes kept under the old names.
            // The same holds for the other names below that are formatted from an enum.
            cases.push_back(make(fmt::format("justify-{}-{}", static_cast<int>(j), static_cast<int>(d)),
                                 with(flex(three_boxes()), [&](Style& s) {
                                     s.justify_content = j;
                                     s.flex_direction = d;
                                 })));
        }
        // Overflowing: the spaced values keep the items at the container's start, not the flow's.
        auto rigid = [](CaseNode n) { return with(std::move(n), [](Style& s) { s.flex_shrink = 0; }); };
        // Only the reversed directions are tried here, because in them the start of the flow lies
        // at the far end of the container and the two starts can be told apart.
        for (FlexDirection d : {FlexDirection::RowReverse, FlexDirection::ColumnReverse}) {
            // The items take 150 across and 90 down against a container of 100 by 60, so they
            // overflow by 50 in the row and by 30 in the column. Their shrink factor of 0 is what
            // keeps the overflow: otherwise they would shrink to fit and leave nothing to
            // distribute.
            cases.push_back(make(fmt::format("justify-overflow-{}-{}", static_cast<int>(j), static_cast<int>(d)),
                                 with(flex({rigid(box(50, 20)), rigid(box(70, 30)), rigid(box(30, 40))}), [&](Style& s) {
                                     s.justify_content = j;
                                     s.flex_direction = d;
                                     s.size = {px(100), px(60)};
                                 })));
        }
    }
    // Align items and align self, every value.
    for (AlignItems a : {AlignItems::Start, AlignItems::End, AlignItems::FlexStart, AlignItems::FlexEnd,
                         AlignItems::Center, AlignItems::Stretch}) {
        // The line is as tall as the box of 60, which leaves the others room to move. The middle
        // box has no set height, so stretching makes it 60 high, while under the other values it
        // is 0 high and only its position shows. The first box keeps its 20 under every value.
        cases.push_back(make(fmt::format("align-items-{}", static_cast<int>(a)),
                             with(flex({box(40, 20), with(box(40, 20), [](Style& s) { s.size.height = auto_length; }),
                                        box(40, 60)}),
                                  [&](Style& s) { s.align_items = a; })));
        // The line is 80 tall, and with the reversed wrap its cross start is at the bottom. So
        // flex-start puts the 10 high item at 70 and flex-end at 0, while start and end give 0 and
        // 70, and center gives 35.
        cases.push_back(make(fmt::format("align-self-{}", static_cast<int>(a)),
                             with(flex({box(40, 80), with(box(40, 20), [&](Style& s) {
                                            s.align_self = a;
                                            s.size.height = auto_length;
                                            // With no set height and no content the item would be
                                            // 0 high wherever it is not stretched. The minimum
                                            // gives it a body to place and does not get in the way
                                            // of stretching to the line's 80.
                                            s.min_size.height = px(10);
                                        })}),
                                  [](Style& s) { s.flex_wrap = FlexWrap::WrapReverse; })));
    }
    // Align content, every value.
    for (AlignContent a : {AlignContent::Start, AlignContent::End, AlignContent::FlexStart, AlignContent::FlexEnd,
                           AlignContent::Center, AlignContent::Stretch, AlignContent::SpaceBetween,
                           AlignContent::SpaceAround, AlignContent::SpaceEvenly}) {
        cases.push_back(make(fmt::format("align-content-{}", static_cast<int>(a)),
                             with(flex({box(80, 20), box(80, 30), box(80, 25), with(box(80, 10), [](Style& s) {
                                            // The box with no set height shows how tall its line
                                            // became: it follows the line when the line is
                                            // stretched, where the boxes of a set height do not
                                            // change.
                                            s.size.height = auto_length;
                                        })}),
                                  [&](Style& s) {
                                      s.flex_wrap = FlexWrap::Wrap;
                                      s.align_content = a;
                                      s.size = {px(200), px(200)};
                                  })));
        // Reversed lines, with room to spare and overflowing: start and end stay physical.
        for (float height : {200.0f, 40.0f}) {
            // At a width of 100 each box has a line to itself, and the lines take 20 + 30 + 25 =
            // 75. A height of 200 leaves 125 to distribute, and a height of 40 is overflowed by
            // 35. The height is in the name to keep the two runs apart.
            cases.push_back(make(fmt::format("align-content-reverse-{}-{}", static_cast<int>(a), height),
                                 with(flex({box(80, 20), box(80, 30), box(80, 25)}), [&](Style& s) {
                                     s.flex_wrap = FlexWrap::WrapReverse;
                                     s.align_content = a;
                                     s.size = {px(100), px(height)};
                                 })));
        }
    }
    // Gaps.
    cases.push_back(make("gap", with(flex({box(80, 20), box(80, 30), box(80, 25), box(80, 10)}), [](Style& s) {
                             s.flex_wrap = FlexWrap::Wrap;
                             s.size.width = px(200);
                             // The two gaps differ, so swapping the axes would move boxes. With
                             // either value between the items, two boxes of 80 still fit in 200
                             // and a third does not, so the lines break after every second box.
                             s.gap = {px(12), px(7)};
                         })));
    // The set width gives the percentage something definite to resolve against: a tenth of 300 is
    // 30 between neighbours. The row then takes 150 + 60 = 210 and still fits, so no shrinking
    // blurs the result.
    cases.push_back(make("gap-percent", with(flex(three_boxes()), [](Style& s) {
                             s.size.width = px(300);
                             s.gap = {relative(0.1f), px(0)};
                         })));
    // Padding, borders and margins, auto margins included.
    cases.push_back(make("padding-border", with(flex(three_boxes()), [](Style& s) {
                             // The edges run top, right, bottom, left, and each has its own value,
                             // so two swapped sides show. The left padding is a percentage of the
                             // width of the box's container, not a fixed length like the others.
                             s.padding = {px(5), px(10), px(15), relative(0.05f)};
                             s.border_widths = {px(1), px(2), px(3), px(4)};
                         })));
    // The first box lands at 20, 5 and asks the line for 5 + 20 + 15 = 40 of height. Margins of
    // flex items do not collapse, so the distance between the two boxes is the first one's 10 plus
    // a tenth of the container's width.
    cases.push_back(make("margins", flex({with(box(50, 20), [](Style& s) { s.margin = {px(5), px(10), px(15), px(20)}; }),
                                          with(box(50, 20), [](Style& s) { s.margin.left = relative(0.1f); })})));
    // Three auto margins lie along the row, so each takes a third of the width the two boxes
    // leave. Across, the auto top margin takes all of 100 - 20 = 80 and pushes the first box to
    // the bottom; the second has no auto margin there and stays at the top.
    cases.push_back(make("auto-margins-flex", with(flex({with(box(50, 20), [](Style& s) {
                                                       s.margin.left = auto_length;
                                                       s.margin.top = auto_length;
                                                   }),
                                                   with(box(50, 20), [](Style& s) {
                                                       s.margin.left = auto_length;
                                                       s.margin.right = auto_length;
                                                   })}),
                                                   [](Style& s) { s.size.height = px(100); })));
    // In a block, two auto margins split the leftover width and centre the first box. A single
    // auto margin on the left takes all of it, so the second box ends at the right edge.
    cases.push_back(make("auto-margins-block",
                         container(Display::Block, {with(box(100, 20), [](Style& s) {
                                                        s.margin.left = auto_length;
                                                        s.margin.right = auto_length;
                                                    }),
                                                    with(box(100, 20), [](Style& s) { s.margin.left = auto_length; })})));
    // Between the first two boxes the larger margin, 20, stands alone instead of adding up to 30,
    // so the second box starts at 40. The third follows its bottom edge at 60 by a margin of 7, so
    // it starts at 67, and also 7 in from the left.
    cases.push_back(make("block-margins-collapse",
                         container(Display::Block, {with(box(100, 20), [](Style& s) { s.margin.bottom = px(20); }),
                                                    with(box(100, 20), [](Style& s) { s.margin.top = px(10); }),
                                                    with(box(100, 20), [](Style& s) { s.margin = Edges<Length>::all(px(7)); })})));
    // Min and max sizes, aspect ratio.
    cases.push_back(make("min-max", container(Display::Block, {with(box(50, 20), [](Style& s) { s.min_size.width = px(80); }),
                                                               with(box(300, 20), [](Style& s) { s.max_size.width = relative(0.5f); }),
                                                               with(box(50, 200), [](Style& s) { s.max_size.height = px(30); })})));
    // The ratio is width over height, tried from both sides: a width of 80 at ratio 2 gives a
    // height of 40, and a height of 40 at ratio 0.5 gives a width of 20.
    cases.push_back(make("aspect-ratio", flex({with(box(80, 0), [](Style& s) {
                                                   s.size.height = auto_length;
                                                   s.aspect_ratio = 2.0f;
                                                   // Without this the first item would be stretched,
                                                   // and its height would come from the line instead of
                                                   // from its ratio.
                                                   s.align_self = AlignSelf::FlexStart;
                                               }),
                                               with(box(0, 40), [](Style& s) {
                                                   s.size.width = auto_length;
                                                   s.aspect_ratio = 0.5f;
                                               })})));
    // Where the ratio decides a size, the box still holds its content, unless it scrolls.
    auto ratio_box = [](CaseNode n, float ratio) {
        // Touches the ratio alone. Which side it decides depends on the side the node leaves
        // unset, so the callers set a width, a height, a basis or none of them.
        n.style.aspect_ratio = ratio;
        return n;
    };
    // The first box would be 40 / 2 = 20 high by its ratio and is raised to its content's 60. The
    // second would be 20 * 2 = 40 wide and is raised to 100, so the rule is tried along both axes.
    cases.push_back(make("aspect-ratio-content-minimum",
                         container(Display::Block,
                                   {ratio_box(with(container(Display::Block, {box(30, 60)}),
                                                   [](Style& s) { s.size.width = px(40); }),
                                              2.0f),
                                    ratio_box(with(container(Display::Flex, {box(100, 10)}),
                                                   [](Style& s) { s.size.height = px(20); }),
                                              2.0f),
                                    ratio_box(with(container(Display::Block, {box(30, 60)}),
                                                   [](Style& s) {
                                                       s.size.width = px(40);
                                                       // The sizes are those of the first box, but this one
                                                       // hides its overflow, so it stays at 20 and the
                                                       // child of 60 sticks out. The pair shows that it is
                                                       // the overflow that turns the content minimum off.
                                                       s.overflow = {Overflow::Hidden, Overflow::Hidden};
                                                   }),
                                              2.0f),
                                    ratio_box(with(container(Display::Block, {box(30, 60)}),
                                                   [](Style& s) {
                                                       s.position = Position::Absolute;
                                                       // With both side insets set and no width, the box is
                                                       // as wide as the room less 300, and that width goes
                                                       // through the ratio for the height. The content's 60
                                                       // still holds as the least height.
                                                       s.inset.left = px(200);
                                                       s.inset.right = px(100);
                                                   }),
                                              2.0f)})));
    // A flex item's cross size from its ratio follows the main size it was flexed to, stretching
    // overrides it, and with a known cross size the ratio is the narrowest the item shrinks to.
    auto ratio_high = [&](float height, float ratio) {
        // Starts from a box of width 0 and then clears the width. The height stays set, so the
        // ratio is what is left to give the width: a height of 40 at ratio 1 asks for 40.
        return ratio_box(with(box(0, height), [](Style& s) { s.size.width = auto_length; }), ratio);
    };
    // In the first column the ratio alone would make the item 78 wide, but it is stretched to the
    // column's 62 and keeps its set height of 78.
    cases.push_back(make(
        "aspect-ratio-flex-items",
        container(Display::Block,
                  {with(flex({ratio_high(78, 1.0f)}),
                        [](Style& s) {
                            s.size.width = px(62);
                            s.flex_direction = FlexDirection::Column;
                        }),
                   with(flex({with(ratio_high(37, 2.0f), [](Style& s) { s.flex_basis = px(90); }),
                              with(ratio_high(20, 0.5f), [](Style& s) { s.flex_grow = 1; })}),
                        [](Style& s) {
                            // The first item's basis is 90 and the second's 20, so the second
                            // grows by the remaining 40 to 60. Through their ratios they become 90
                            // * 2 = 180 and 60 * 0.5 = 30 wide. Aligned to the end of a width of
                            // 34 they start at -146 and 4, so the wide one overflows on the left.
                            s.size = {px(34), px(150)};
                            s.flex_direction = FlexDirection::Column;
                            s.align_items = AlignItems::FlexEnd;
                        }),
                   with(flex({ratio_box(box(78, 104), 1.0f), ratio_high(40, 1.0f), box(100, 10)}),
                        [](Style& s) {
                            // The bases are 78, 40 and 100, in all 218 against a width of 60. So
                            // 158 would have to go, far enough for the items' minimums to matter.
                            // Aligning to the start keeps stretching from setting the heights.
                            s.size.width = px(60);
                            s.align_items = AlignItems::Start;
                        })})));
    // A main size the ratio gives from the cross size is no cap on the automatic minimum: the
    // item shrinks no further than its content.
    cases.push_back(make("aspect-ratio-flex-item-minimum",
                         container(Display::Block,
                                   {with(flex({ratio_box(with(container(Display::Block, {box(50, 10)}),
                                                              [](Style& s) { s.size.height = px(30); }),
                                                         1.0f),
                                               box(100, 10)}),
                                         [](Style& s) { s.size.width = px(60); }),
                                    with(flex({ratio_box(with(container(Display::Block, {box(10, 60)}),
                                                              [](Style& s) { s.size.width = px(50); }),
                                                         2.0f),
                                               box(10, 30)}),
                                         [](Style& s) {
                                             // A width of 50 at ratio 2 gives a height of 25, but
                                             // the content holds the item at 60, already more than
                                             // the column's 40. The other box has no content to
                                             // hold it, so it gives up its whole 30.
                                             s.size.height = px(40);
                                             s.flex_direction = FlexDirection::Column;
                                         })})));
    // A shrinking item with a ratio is no narrower than its padding and border across give
    // through the ratio.
    cases.push_back(make("aspect-ratio-flex-item-least-cross",
                         with(flex({with(CaseNode{},
                                         [](Style& s) {
                                             s.size.width = relative(0.5f);
                                             s.flex_basis = px(100);
                                             s.aspect_ratio = 1.0f;
                                             // The two borders add up to 9 down, and ratio 1 turns
                                             // that into a least width of 9. The item is certain
                                             // to meet this limit, because its rigid neighbour of
                                             // 40 alone is wider than the container's 20.
                                             s.border_widths.top = px(4);
                                             s.border_widths.bottom = px(5);
                                         }),
                                    with(box(40, 10), [](Style& s) { s.flex_shrink = 0; })}),
                              [](Style& s) {
                                  s.size.width = px(20);
                                  s.align_items = AlignItems::FlexEnd;
                              })));
    // With a ratio and neither size set, the least height (padding and border, or a set minimum)
    // holds the width through the ratio where the content alone would be narrower.
    auto ratio_only = [&](float ratio, auto&& edit) {
        // The node starts with neither size and no children, so the ratio has only what the edit
        // adds to work from. The edit is called with the node's own style and has to take it by
        // reference for its changes to stay.
        CaseNode n = ratio_box(CaseNode{}, ratio);
        edit(n.style);
        return n;
    };
    // The least heights are 3, 20 and 9, which the ratios turn into widths of 6, 10 and 18. The
    // third item sits in a column of its own, so the rule is tried with the height as the main
    // size as well. Aligning to the start keeps the row from stretching the items to another
    // height.
    cases.push_back(make("aspect-ratio-least-height",
                         with(flex({ratio_only(2.0f, [](Style& s) { s.padding.bottom = px(3); }),
                                    ratio_only(0.5f, [](Style& s) { s.min_size.height = px(20); }),
                                    with(flex({ratio_only(2.0f, [](Style& s) { s.border_widths.bottom = px(9); })}),
                                         [](Style& s) { s.flex_direction = FlexDirection::Column; })}),
                              [](Style& s) { s.align_items = AlignItems::FlexStart; })));
    // Absolute positioning.
    cases.push_back(make("absolute-insets", with(container(Display::Block, {with(box(50, 30), [](Style& s) {
                                                                                 s.position = Position::Absolute;
                                                                                 s.inset.right = px(10);
                                                                                 // Only the right and bottom insets are set, so this
                                                                                 // box is placed backwards from the far corner, and
                                                                                 // its own size enters into its position.
                                                                                 s.inset.bottom = px(20);
                                                                             }),
                                                                             with(box(0, 0), [](Style& s) {
                                                                                 s.position = Position::Absolute;
                                                                                 // The size goes back to auto so that the four insets
                                                                                 // decide it. Left at 0 by 0, the box would have a
                                                                                 // set size and the insets would only place it.
                                                                                 s.size = {auto_length, auto_length};
                                                                                 s.inset = Edges<Length>::all(px(15));
                                                                             })}),
                                                 [](Style& s) {
                                                     s.size.height = px(150);
                                                     // Insets are measured from the inner edge of the
                                                     // border and pass over the padding. The second box,
                                                     // 15 in from that edge, starts at 3 + 15 = 18 on
                                                     // both axes; counting the padding of 9 too would put
                                                     // it at 27.
                                                     s.border_widths = Edges<AbsoluteLength>::all(px(3));
                                                     s.padding = Edges<DefiniteLength>::all(px(9));
                                                 })));
    // In a block, a child with auto insets sits where the next box in flow would start.
    auto unplaced = [](CaseNode n) { return with(std::move(n), [](Style& s) { s.position = Position::Absolute; }); };
    // The first box ends at 5 + 10 = 15. Its bottom margin of 20 swallows the next flowing box's
    // top margin of 7, so that box starts at 35 and ends at 45, where the last absolute box sits.
    // The absolute boxes add nothing to the flow, and their margins do not join in the collapsing.
    cases.push_back(make("absolute-static-in-block",
                         with(container(Display::Block,
                                        {with(box(190, 10), [](Style& s) { s.margin.bottom = px(20); }),
                                         unplaced(with(box(10, 10), [](Style& s) { s.margin.top = px(3); })),
                                         with(box(190, 10), [](Style& s) { s.margin.top = px(7); }), unplaced(box(10, 10))}),
                              [](Style& s) { s.padding = Edges<DefiniteLength>::all(px(5)); })));
    // The absolute child is aligned as if it were the container's sole item: centred across the
    // width, and with its bottom at the container's bottom, so its top is at 100 - 40 = 60.
    cases.push_back(make("absolute-static-in-flex", with(flex({with(box(40, 40), [](Style& s) { s.position = Position::Absolute; })}),
                                                         [](Style& s) {
                                                             s.size.height = px(100);
                                                             s.justify_content = JustifyContent::Center;
                                                             s.align_items = AlignItems::FlexEnd;
                                                         })));
    for (JustifyContent j : {JustifyContent::SpaceAround, JustifyContent::SpaceEvenly, JustifyContent::SpaceBetween}) {
        // Each child is placed as if it were alone, not spaced against the other. The first, 99
        // high in 53, overflows down the column by 46, and the second, 150 wide in 100, overflows
        // across it by 50. The second leaves 33 of the height free, so space-around and
        // space-evenly put it at 16.5.
        cases.push_back(make(fmt::format("absolute-static-spaced-{}", static_cast<int>(j)),
                             with(flex({with(box(40, 99), [](Style& s) { s.position = Position::Absolute; }),
                                        with(box(150, 20), [](Style& s) { s.position = Position::Absolute; })}),
                                  [&](Style& s) {
                                      s.size = {px(100), px(53)};
                                      s.justify_content = j;
                                      s.flex_direction = FlexDirection::ColumnReverse;
                                  })));
    }
    // The percentages are taken per axis, from the container's own width and height. Down, a
    // quarter of 200 gives a height of 50 and a fifth gives a top of 40, which needs the
    // container's height to be set.
    cases.push_back(make("absolute-percent", with(container(Display::Block, {with(box(0, 0), [](Style& s) {
                                                                                  s.position = Position::Absolute;
                                                                                  s.size = {relative(0.5f), relative(0.25f)};
                                                                                  s.inset.left = relative(0.1f);
                                                                                  s.inset.top = relative(0.2f);
                                                                              })}),
                                                  [](Style& s) { s.size.height = px(200); })));
    // Insets that overlap leave no room for auto margins to take back: the start inset holds.
    cases.push_back(make("absolute-overlapping-insets",
                         with(container(Display::Block,
                                        {with(CaseNode{}, [](Style& s) {
                                             s.position = Position::Absolute;
                                             // The insets add up to 18 in a width of 10, so the
                                             // box is 0 wide. It stays at 16: were the auto margin
                                             // to take the shortfall of 8, the box would be pulled
                                             // back to 8.
                                             s.inset.left = px(16);
                                             s.inset.right = px(2);
                                             s.margin.left = auto_length;
                                         }),
                                         with(box(4, 5), [](Style& s) {
                                             s.position = Position::Absolute;
                                             // Down, 30 + 30 leaves nothing of the height of 40,
                                             // so the auto top margin counts as 0 and the box
                                             // starts at 30. Across, 3 + 2 leaves 5 for a box of
                                             // 4, so there the auto right margin does have 1 to
                                             // take.
                                             s.inset = {px(30), px(2), px(30), px(3)};
                                             s.margin.top = auto_length;
                                             s.margin.right = auto_length;
                                         })}),
                              [](Style& s) { s.size = {px(10), px(40)}; })));
    // Overflow: a scroller may shrink below its content.
    cases.push_back(make("overflow-hidden-shrinks", with(flex({with(flex({box(300, 10)}), [](Style& s) {
                                                                  // Both items hold content 300 wide in a row of 200.
                                                                  // This one has no automatic minimum because it hides
                                                                  // its overflow, so it shrinks to 0, while its twin
                                                                  // is held at 300.
                                                                  s.overflow = {Overflow::Hidden, Overflow::Hidden};
                                                              }),
                                                              flex({box(300, 10)})}),
                                                         [](Style& s) { s.size.width = px(200); })));
    // Along each axis a box scrolls when that axis hides or scrolls, or stays visible beside one
    // that does; clip never scrolls.
    for (auto [name, overflow] : {std::pair{"hidden-visible", Point<Overflow>{Overflow::Hidden, Overflow::Visible}},
                                  {"visible-hidden", {Overflow::Visible, Overflow::Hidden}},
                                  {"clip-hidden", {Overflow::Clip, Overflow::Hidden}},
                                  {"scroll-clip", {Overflow::Scroll, Overflow::Clip}}}) {
        // Wraps the content in a block with the pair of overflow values under test. That block is
        // the flex item below, so its automatic minimum is what the pair switches on or off.
        auto scroller = [&](CaseNode content) {
            return with(container(Display::Block, {std::move(content)}), [&](Style& s) { s.overflow = overflow; });
        };
        // The pair is tried along both axes: a content of 96 in a row 60 wide, then in a column 40
        // high. An item that scrolls along the main axis shrinks to the container, and one that
        // does not is held at 96. With hidden beside visible both axes scroll, giving 60 and 40.
        cases.push_back(make(std::string("overflow-axes-") + name,
                             container(Display::Block,
                                       {with(flex({scroller(box(96, 10))}), [](Style& s) { s.size.width = px(60); }),
                                        with(flex({scroller(box(10, 96))}), [](Style& s) {
                                            s.size.height = px(40);
                                            s.flex_direction = FlexDirection::Column;
                                        })})));
    }
    // Display none takes no space.
    cases.push_back(make("display-none", flex({box(50, 20), with(box(50, 20), [](Style& s) { s.display = Display::None; }),
                                               box(50, 20)})));
    // Percent sizes against a definite parent.
    cases.push_back(make("percent-sizes", with(container(Display::Block, {with(box(0, 0), [](Style& s) {
                                                                               // The container's height is set to 100 below, so
                                                                               // half of it is 50. With an auto height there the
                                                                               // percentage would have nothing to resolve against.
                                                                               s.size = {relative(0.5f), relative(0.5f)};
                                                                           })}),
                                               [](Style& s) { s.size.height = px(100); })));
    // Percent heights inside flex items: a stretched item's height is one they resolve against; an
    // unstretched item's, or a flexed one in a column of auto height, only the content decided.
    auto half_high = [] { return with(box(10, 0), [](Style& s) { s.size.height = relative(0.5f); }); };
    // The first item is as tall as its content, and its half high child counts for nothing in
    // that, so the item is 40 and the child 0. The second is stretched to the container's 100,
    // which its child can use, so that child is 50 high.
    cases.push_back(make("percent-in-flex-items",
                         with(flex({with(container(Display::Block, {half_high(), box(20, 40)}),
                                         [](Style& s) { s.align_self = AlignSelf::FlexStart; }),
                                    with(container(Display::Block, {half_high()}), [](Style& s) { s.size.width = px(30); })}),
                              [](Style& s) { s.size.height = px(100); })));
    cases.push_back(make("percent-in-auto-column", with(flex({with(container(Display::Block, {half_high(), box(20, 40)}),
                                                                   [](Style& s) { s.flex_grow = 1; }),
                                                              box(20, 30)}),
                                                         [](Style& s) {
                                                             s.flex_direction = FlexDirection::Column;
                                                             // A minimum, not a height, so there is space to grow
                                                             // into while the column's height stays auto. The
                                                             // items ask for 40 and 30, and the 50 left makes the
                                                             // first 90 high. Its half high child still stays at
                                                             // 0 and does not become 45.
                                                             s.min_size.height = px(120);
                                                         })));
    // There, an item whose flex basis is definite has a height they resolve against.
    auto based = [&](Length basis, float grow) {
        // The percentage child comes first, so its height also shows in where the box below it
        // starts: at 0 when the percentage does not resolve, further down when it does.
        return with(container(Display::Block, {half_high(), box(20, 30)}), [&](Style& s) {
            s.flex_basis = basis;
            s.flex_grow = grow;
        });
    };
    // The third basis is a percentage of an unknown height, so that item falls back to its
    // content's 30. The first then grows from 0 to 160 - 40 - 30 = 90, and its half high child is
    // 45. The second stays at 40 with a child of 20, and the third's child stays at 0.
    cases.push_back(make("percent-in-definite-basis-column",
                         with(flex({based(px(0), 1), based(px(40), 0), based(relative(0.5f), 0)}), [](Style& s) {
                             s.flex_direction = FlexDirection::Column;
                             s.min_size.height = px(160);
                         })));
    cases.push_back(make("percent-basis-in-content-column",
                         with(flex({with(flex({with(box(20, 0), [](Style& s) {
                                                   s.size.height = auto_length;
                                                   // The column's height comes from its content, so
                                                   // this basis has nothing to be a half of and falls
                                                   // back to the item's content, which is 0. The column
                                                   // is then 60 high from the other box and has no free
                                                   // space for this item to grow into.
                                                   s.flex_basis = relative(0.5f);
                                                   s.flex_grow = 1;
                                               }),
                                               box(20, 60)}),
                                         [](Style& s) { s.flex_direction = FlexDirection::Column; })}),
                              [](Style& s) {
                                  s.size.height = px(100);
                                  s.align_items = AlignItems::FlexStart;
                              })));
    // A row whose width its content decides: each item asks for its own width, no more than a
    // definite basis when it cannot grow and no less when it cannot shrink (a percentage of the
    // unknown width is no such basis); a wrapping row fits between its widest item and all items
    // on one line.
    auto basis = [](CaseNode n, float basis, float grow, float shrink) {
        // The arguments go in the order basis, grow, shrink. They are set after whatever width the
        // node has, so a box of 30 given a basis of 10 keeps both, and the two can disagree.
        n.style.flex_basis = px(basis);
        n.style.flex_grow = grow;
        n.style.flex_shrink = shrink;
        return n;
    };
    // Only the height is set, so the node has no width to ask for and its width along a row comes
    // from the flex rules.
    auto leaf = [](float height) {
        CaseNode n;
        n.style.size.height = px(height);
        return n;
    };
    // In the first row the leaf cannot grow and asks for 0, not its basis of 118, so the row is 20
    // wide. In the second the rigid leaf asks for 50 and the others for their own 30 and 40,
    // giving 120. The wrapping row wants 220 and gets the 150 there is, breaking after its first
    // box. The last row is 93 wide, since its percentage basis is no basis yet.
    cases.push_back(make("flex-intrinsic-width",
                         with(flex({flex({basis(leaf(10), 118, 0, 1), box(20, 10)}),
                                    flex({basis(leaf(10), 50, 0, 0), basis(box(30, 10), 10, 1, 1),
                                          basis(box(40, 10), 90, 1, 1)}),
                                    with(flex({box(80, 10), box(80, 10), box(60, 10)}),
                                         [](Style& s) { s.flex_wrap = FlexWrap::Wrap; }),
                                    flex({with(box(93, 10), [](Style& s) { s.flex_basis = relative(1.0f); })})}),
                              [](Style& s) {
                                  s.flex_direction = FlexDirection::Column;
                                  s.align_items = AlignItems::FlexStart;
                                  s.size.width = px(150);
                              })));
    // A column's width is settled before its height: a column its content sizes is as wide as its
    // widest item (at its narrowest even when it wraps), and an unstretched item of a column is
    // fitted to the room before its height is measured, its content's percentages resolving
    // against that width.
    auto padded_top = [] {
        // The top padding is a tenth of the width of the box around it, so its height tells which
        // width was used. The left padding of 30 gives the node a width although it has no
        // content.
        return with(CaseNode{}, [](Style& s) {
            s.padding.top = relative(0.1f);
            s.padding.left = px(30);
        });
    };
    auto column = [&](std::vector<CaseNode> children) {
        return with(flex(std::move(children)), [](Style& s) { s.flex_direction = FlexDirection::Column; });
    };
    // Puts one node in a row of its own, so that a percentage on the node resolves against that
    // row's width and not against the column around it.
    auto row = [&](CaseNode child) { return flex({std::move(child)}); };
    // The first column is 60 wide from its box, so the leaf's half is 30. In the third, at its set
    // width of 200, the stretched row gives a top padding of 20, while the centred row is fitted
    // to its 30 and gives 3.
    cases.push_back(make("column-width-first",
                         with(flex({column({box(60, 10), with(leaf(10), [](Style& s) { s.size.width = relative(0.5f); })}),
                                    with(column({box(30, 40), box(20, 40)}),
                                         [](Style& s) {
                                             s.flex_wrap = FlexWrap::Wrap;
                                             // The two boxes take 80 of a height of 60, so the
                                             // column breaks into two lines that need 50 across.
                                             // It is still held at 30, the width of its widest
                                             // item, when its basis of 10 would make it narrower.
                                             s.size.height = px(60);
                                             s.flex_basis = px(10);
                                         }),
                                    with(column({row(padded_top()), with(row(padded_top()), [](Style& s) {
                                                     s.align_self = AlignSelf::Center;
                                                 })}),
                                         [](Style& s) {
                                             s.flex_wrap = FlexWrap::Wrap;
                                             s.size.width = px(200);
                                         })}),
                              [](Style& s) { s.align_items = AlignItems::FlexStart; })));
    // Nested rows and columns.
    cases.push_back(make("nested", flex({with(flex({box(30, 30), box(30, 50)}), [](Style& s) {
                                             s.flex_direction = FlexDirection::Column;
                                             // The column starts from 30 and the row beside it
                                             // from 40, and the rest of the width is split between
                                             // them one to two. Inside the row only the second box
                                             // can grow, so it takes all that the row gains.
                                             s.flex_grow = 1;
                                         }),
                                         with(flex({box(20, 20), with(box(20, 20), [](Style& s) { s.flex_grow = 1; })}),
                                              [](Style& s) { s.flex_grow = 2; })})));
    // Grid: each track sizing, placement by line, span and auto, implicit rows, gaps, alignment.
    auto grid = [](std::vector<CaseNode> children, std::uint16_t columns, GridTrackMinSize sizing) {
        // The template is a count and a single minimum shared by all its columns. Rows are left to
        // the grid to add, unless a case sets a row template in an edit around this.
        CaseNode n = container(Display::Grid, std::move(children));
        n.style.grid_cols = GridTemplate{columns, sizing};
        return n;
    };
    auto auto_box = [](float height) {
        CaseNode n;
        n.style.size.height = px(height);
        return n;
    };
    auto placed = [](CaseNode n, GridPlacement row_start, GridPlacement row_end, GridPlacement column_start,
                     GridPlacement column_end) {
        // Rows come before columns in the arguments, and start before end within each pair. All
        // four are passed every time, so an end that is not wanted has to be given as auto.
        n.style.grid_location = GridLocation{{row_start, row_end}, {column_start, column_end}};
        return n;
    };
    for (auto [name, sizing] : {std::pair{"zero", GridTrackMinSize::Zero}, {"min-content", GridTrackMinSize::MinContent},
                                {"max-content", GridTrackMinSize::MaxContent}}) {
        // With three columns the fourth and fifth items fall into a second row. The content then
        // asks the columns for 150, 250 and 40 and the rows for 30 and 20, so the widest item is
        // not in the first row, and a column sized from its first item alone would come out
        // different.
        cases.push_back(make(std::string("grid-tracks-") + name,
                             grid({box(150, 20), auto_box(30), box(40, 10), auto_box(20), box(250, 5)}, 3, sizing)));
        // Content asking for 150 and 40 meets a width of 120, where an even split is 40 per
        // column. This shows which minimums give way to the room and which make the columns
        // overflow it.
        cases.push_back(make(std::string("grid-narrow-") + name,
                             with(grid({box(150, 20), auto_box(30), box(40, 10)}, 3, sizing),
                                  [](Style& s) { s.size.width = px(120); })));
    }
    // The first item covers columns one and two of rows two and three, and the second goes to row
    // one, column three. Placement then goes forward only: the third item needs two free columns
    // and finds them in row four, the fourth follows it in column three, and the fifth starts row
    // five. The free cells of row one stay empty.
    cases.push_back(make("grid-placement",
                         grid({placed(auto_box(20), GridPlacement::line(2), GridPlacement::span(2), GridPlacement::line(1),
                                      GridPlacement::line(3)),
                               placed(auto_box(30), GridPlacement::auto_(), GridPlacement::auto_(), GridPlacement::line(3),
                                      GridPlacement::auto_()),
                               placed(auto_box(10), GridPlacement::auto_(), GridPlacement::auto_(), GridPlacement::span(2),
                                      GridPlacement::auto_()),
                               auto_box(15), auto_box(25)},
                              3, GridTrackMinSize::Zero)));
    // A placement reaching before the first line adds implicit tracks before the explicit grid.
    cases.push_back(make("grid-before-explicit",
                         grid({placed(box(90, 20), GridPlacement::auto_(), GridPlacement::auto_(), GridPlacement::span(3),
                                      GridPlacement::line(2)),
                               placed(auto_box(30), GridPlacement::auto_(), GridPlacement::auto_(), GridPlacement::line(1),
                                      GridPlacement::auto_()),
                               auto_box(15)},
                              2, GridTrackMinSize::MaxContent)));
    // Both rows are flexible, so the gap between them comes off the 150 first and the two share
    // the rest evenly, whatever their items' heights. Centring then shows in each item's distance
    // from the top of its row.
    cases.push_back(make("grid-rows-gap-align", with(grid({auto_box(20), box(30, 40), auto_box(10), box(20, 5)}, 2,
                                                         GridTrackMinSize::Zero),
                                                    [](Style& s) {
                                                        s.grid_rows = GridTemplate{2, GridTrackMinSize::Zero};
                                                        s.size.height = px(150);
                                                        s.gap = {px(8), px(6)};
                                                        s.align_items = AlignItems::Center;
                                                    })));
    // These values move whole tracks within the grid, while aligning items moves a box within its
    // track. The set height leaves room above the single row for the alignment to the end to use.
    cases.push_back(make("grid-content-distribution", with(grid({box(30, 20), box(30, 20)}, 2, GridTrackMinSize::MaxContent),
                                                          [](Style& s) {
                                                              s.justify_content = JustifyContent::SpaceBetween;
                                                              s.size.height = px(100);
                                                              s.align_content = AlignContent::End;
                                                              s.grid_rows = GridTemplate{1, GridTrackMinSize::MaxContent};
                                                          })));
    // An empty grid keeps its tracks and the gaps between them.
    cases.push_back(make("grid-empty", flex({with(grid({}, 4, GridTrackMinSize::Zero), [](Style& s) {
                                                 // There are no items, so the size comes from the
                                                 // tracks and gaps alone: three gaps between the four
                                                 // columns and two between the three rows. Aligning
                                                 // to the start keeps the row around it from
                                                 // stretching the grid and hiding its own height.
                                                 s.grid_rows = GridTemplate{3, GridTrackMinSize::MaxContent};
                                                 s.gap = {px(10), px(5)};
                                                 s.align_self = AlignSelf::Start;
                                             })})));
    // Items spanning several auto rows grow the rows that have room below their limits first;
    // items locked to a row take columns past each other, adding implicit ones.
    cases.push_back(make("grid-spanning-and-row-locked",
                         grid({placed(box(30, 53), GridPlacement::line(1), GridPlacement::span(2), GridPlacement::auto_(),
                                      GridPlacement::auto_()),
                               auto_box(4),
                               placed(box(40, 10), GridPlacement::line(1), GridPlacement::auto_(), GridPlacement::auto_(),
                                      GridPlacement::auto_()),
                               placed(box(20, 30), GridPlacement::auto_(), GridPlacement::line(3), GridPlacement::auto_(),
                                      GridPlacement::span(2)),
                               auto_box(12)},
                              2, GridTrackMinSize::MaxContent)));
    // An item with a set height asks its rows for all of it even when it scrolls; one whose
    // height its content decides asks a scroller's nothing. Flexible rows of a grid whose height
    // the content decides stay within its maximum height.
    auto scroller = [](CaseNode n) {
        // Hides the overflow on both axes, so the result does not hang on how one axis affects the
        // other.
        n.style.overflow = {Overflow::Hidden, Overflow::Hidden};
        return n;
    };
    // In the first grid the rows ask for 96, 0 and 20, in all 116, and so overflow the height of
    // 50. The scroller without a set height takes no room for its content of 60, while the one
    // with a set height keeps its 96.
    cases.push_back(make("grid-row-minimums",
                         container(Display::Block,
                                   {with(grid({scroller(box(40, 96)), scroller(container(Display::Block, {box(40, 60)})),
                                               auto_box(20)},
                                              1, GridTrackMinSize::Zero),
                                         [](Style& s) { s.size.height = px(50); }),
                                    with(grid({container(Display::Block, {box(40, 200)}), auto_box(20),
                                               placed(auto_box(31), GridPlacement::line(3), GridPlacement::auto_(),
                                                      GridPlacement::auto_(), GridPlacement::auto_())},
                                              1, GridTrackMinSize::Zero),
                                         [](Style& s) {
                                             s.grid_rows = GridTemplate{2, GridTrackMinSize::Zero};
                                             // The third row lies past the two in the template and
                                             // is sized by its item, 31. That and the two gaps
                                             // come off the 107, and the two flexible rows share
                                             // what is left evenly, although the first one's item
                                             // holds 200 of content.
                                             s.max_size.height = px(107);
                                             s.gap = {px(2), px(5)};
                                         })})));
    // A grid item's height from its ratio is its own, raised by its content, and stretched only
    // when stretching is asked for.
    auto ratio_grid = [&](std::optional<AlignItems> align) {
        // The alignment is optional because leaving it unset differs from asking for stretch.
        // Unset, the first item's ratio gives 140 / 2 = 70, its content raises that to 20 + 62 =
        // 82, and the second item is 30 high from its width of 30. Asked to stretch, both are
        // taken to the row's 120.
        return with(grid({with(container(Display::Block, {with(box(10, 62), [](Style& s) {
                                                                       s.margin.top = px(20);
                                                                   })}),
                                         [](Style& s) {
                                             s.size.width = px(140);
                                             s.aspect_ratio = 2.0f;
                                         }),
                                    with(box(30, 0), [](Style& s) {
                                        s.size.height = auto_length;
                                        s.aspect_ratio = 1.0f;
                                    }),
                                    box(20, 120)},
                                   3, GridTrackMinSize::MaxContent),
                              [&](Style& s) { s.align_items = align; });
    };
    cases.push_back(make("grid-aspect-ratio-items",
                         container(Display::Block, {ratio_grid(std::nullopt), ratio_grid(AlignItems::Stretch)})));
    // A height that resolves against the item's area gives its width through the ratio.
    cases.push_back(make("grid-aspect-ratio-width-from-area-height",
                         with(grid({with(CaseNode{},
                                         [](Style& s) {
                                             // The grid's one row takes the whole height of 100,
                                             // so the item is 50 high and its ratio makes it 100
                                             // wide. The height is known only once the row is
                                             // sized, which is after the columns were.
                                             s.size.height = relative(0.5f);
                                             s.aspect_ratio = 2.0f;
                                         }),
                                    box(10, 10)},
                                   2, GridTrackMinSize::Zero),
                              [](Style& s) { s.size.height = px(100); })));
    // A grid item's width from its ratio and its height is raised by its content too.
    cases.push_back(make("grid-aspect-ratio-width-holds-content",
                         grid({with(container(Display::Block, {box(50, 5)}),
                                    [](Style& s) {
                                        // The ratio gives a width of 10, and the child of 50
                                        // raises it to 50.
                                        s.size.height = px(10);
                                        s.aspect_ratio = 1.0f;
                                    }),
                               with(container(Display::Block, {box(5, 5)}),
                                    [](Style& s) {
                                        // Here the ratio gives 20 and the child is only 5 wide, so
                                        // the ratio's width stands. The two items together show
                                        // that the content is a least width and not a replacement.
                                        s.size.height = px(10);
                                        s.aspect_ratio = 2.0f;
                                    })},
                              2, GridTrackMinSize::Zero)));
    // A box whose height its ratio gives and its content raises: the content is laid out against
    // the ratio's height (its percentages, a grid's flexible rows), and the box reaches as far as
    // the content does.
    auto share = [](CaseNode n, float fraction) {
        // Only the height becomes a percentage. A set height the node already had is overwritten,
        // which is why the callers can pass a box of height 0.
        n.style.size.height = relative(fraction);
        return n;
    };
    auto ratio_width = [&](CaseNode n, float width) {
        // The ratio is fixed at 2, so the height the ratio gives is half of the width passed in:
        // 40 gives 20 and 60 gives 30.
        n.style.size.width = px(width);
        return ratio_box(std::move(n), 2.0f);
    };
    auto with_direction = [](CaseNode n, FlexDirection direction, FlexWrap wrap) {
        n.style.flex_direction = direction;
        n.style.flex_wrap = wrap;
        return n;
    };
    // The first box has a ratio height of 20. Its full high child takes that 20 below the box of
    // 60, so the content reaches 80 and the box with it. Resolving the child against the raised
    // height instead would go round in a circle. In the last box the ratio height of 30 is less
    // than the third row's 50, which leaves the two flexible rows nothing.
    cases.push_back(make(
        "aspect-ratio-content-past-ratio-height",
        container(Display::Block,
                  {ratio_width(container(Display::Block, {box(30, 60), share(box(10, 0), 1.0f)}), 40),
                   ratio_width(with_direction(flex({share(box(40, 0), 0.5f), box(40, 60)}), FlexDirection::Row,
                                              FlexWrap::Wrap),
                               50),
                   ratio_width(flex({box(10, 72), with(box(10, 0), [](Style& s) { s.size.height = auto_length; }),
                                     share(box(10, 0), 0.5f)}),
                               60),
                   ratio_width(with_direction(flex({share(box(10, 0), 0.5f), box(10, 40)}), FlexDirection::Column,
                                              FlexWrap::NoWrap),
                               60),
                   // A wrapping column breaks its lines at the ratio's height: here its content
                   // does not pass it.
                   ratio_width(with_direction(flex({box(10, 20), box(10, 20),
                                                    with(box(10, 0), [](Style& s) {
                                                        s.size.height = auto_length;
                                                        // Half of the ratio's height of 30 is 15. A line
                                                        // already holding 20 has no room for it, just as it
                                                        // has none for another 20, so the three items stand
                                                        // in three lines, none higher than 30.
                                                        s.flex_basis = relative(0.5f);
                                                    })}),
                                              FlexDirection::Column, FlexWrap::Wrap),
                               60),
                   ratio_width(with(grid({container(Display::Block, {box(10, 20)}),
                                          placed(auto_box(50), GridPlacement::line(3), GridPlacement::auto_(),
                                                 GridPlacement::auto_(), GridPlacement::auto_())},
                                         1, GridTrackMinSize::Zero),
                                    [](Style& s) { s.grid_rows = GridTemplate{2, GridTrackMinSize::Zero}; }),
                               60)})));
    // A percentage height with nothing to resolve against leaves the height to the ratio, but the
    // content no longer raises it: it overflows.
    cases.push_back(make("aspect-ratio-unresolved-percentage-height",
                         container(Display::Block,
                                   {share(ratio_width(container(Display::Block, {box(30, 60)}), 40), 0.25f),
                                    share(ratio_width(with_direction(flex({box(10, 40), box(10, 40)}),
                                                                     FlexDirection::Column, FlexWrap::NoWrap),
                                                      60),
                                          0.25f)})));
    // Such a box as a flex item: the column measures its content for the item's size with no
    // height to resolve against (not the content as measured against the ratio's height when the
    // box was sized alone), and a height the container took from the content is still the ratio's
    // for the item's children.
    auto ratio_item = [&] {
        // The ratio gives this item a height of 30 and its first child takes 50. Measured with no
        // height to resolve against, the full high child adds nothing and the content is 50. Laid
        // out afterwards, that child is still 30 high from the ratio, so it reaches past the item.
        return ratio_width(container(Display::Block, {box(10, 50), share(box(10, 0), 1.0f)}), 60);
    };
    cases.push_back(make("aspect-ratio-column-item-past-ratio-height",
                         container(Display::Block,
                                   {with(with_direction(flex({ratio_item()}), FlexDirection::Column, FlexWrap::NoWrap),
                                         [](Style& s) {
                                             s.size.width = px(60);
                                             // Start alignment here, and the default in the next
                                             // column, try the same item unstretched and
                                             // stretched. Its width is set to 60, the width of the
                                             // column, so stretching should make no difference.
                                             s.align_items = AlignItems::FlexStart;
                                         }),
                                    with(with_direction(flex({ratio_item()}), FlexDirection::Column, FlexWrap::NoWrap),
                                         [](Style& s) { s.size.width = px(60); }),
                                    with(with_direction(flex({ratio_box(container(Display::Block,
                                                                                  {box(60, 50), share(box(10, 0), 1.0f)}),
                                                                        2.0f)}),
                                                        FlexDirection::Column, FlexWrap::NoWrap),
                                         [](Style& s) {
                                             // This item has no width of its own: it is fitted to
                                             // its child of 60, and the ratio works from that. The
                                             // item in the row after it gets its 60 from the flex
                                             // basis, so the same width is reached in three ways.
                                             s.size.width = px(60);
                                             s.align_items = AlignItems::FlexStart;
                                         }),
                                    with(flex({with(ratio_box(container(Display::Block,
                                                                        {box(10, 50), share(box(10, 0), 1.0f)}),
                                                              2.0f),
                                                    [](Style& s) { s.flex_basis = px(60); })}),
                                         [](Style& s) { s.align_items = AlignItems::FlexStart; })})));
    // An absolutely positioned child sits in the area its placement names; an auto line, a lone
    // span or a line the grid does not have stands for the padding edge. Between set insets it
    // is aligned by its own align-self; with auto insets, by the grid's align-items.
    auto absolute = [](CaseNode n, Edges<Length> inset) {
        // Replaces all four insets at once, so an edge a case does not want must be passed as
        // auto. An edit of the alignment can be wrapped around the call, since the position and
        // the insets are the only things it sets.
        n.style.position = Position::Absolute;
        n.style.inset = inset;
        return n;
    };
    // The edges run top, right, bottom, left, so this sets the top and left and leaves the other
    // two auto. The distances differ, 3 down and 4 across, so mixed up axes show.
    Edges<Length> top_left{px(3), auto_length, auto_length, px(4)};
    Edges<Length> bottom_right{auto_length, px(4), px(3), auto_length};
    cases.push_back(make(
        "grid-absolute-areas",
        with(grid({auto_box(20), box(30, 40), auto_box(10), box(20, 5),
                   placed(absolute(box(10, 10), top_left), GridPlacement::line(2), GridPlacement::auto_(),
                          GridPlacement::line(2), GridPlacement::auto_()),
                   placed(absolute(box(10, 10), bottom_right), GridPlacement::span(1), GridPlacement::line(3),
                          GridPlacement::auto_(), GridPlacement::line(3)),
                   placed(absolute(box(10, 10), bottom_right), GridPlacement::line(2), GridPlacement::span(4),
                          GridPlacement::span(2), GridPlacement::auto_()),
                   placed(absolute(with(auto_box(0), [](Style& s) { s.size = {relative(0.5f), relative(0.5f)}; }), top_left),
                          GridPlacement::line(-2), GridPlacement::line(-1), GridPlacement::line(1), GridPlacement::line(2)),
                   placed(with(absolute(box(10, 10), Edges<Length>::all(px(0))),
                               [](Style& s) { s.align_self = AlignSelf::Center; }),
                          GridPlacement::line(1), GridPlacement::line(3), GridPlacement::line(3), GridPlacement::line(4)),
                   placed(absolute(box(10, 10), Edges<Length>::all(auto_length)), GridPlacement::line(1),
                          GridPlacement::line(2), GridPlacement::line(3), GridPlacement::line(4))},
                  3, GridTrackMinSize::MaxContent),
             [](Style& s) {
                 s.grid_rows = GridTemplate{2, GridTrackMinSize::Zero};
                 s.size.height = px(150);
                 s.gap = {px(8), px(6)};
                 // Padding and border differ on each side. A line that falls back to the padding
                 // edge then gives another position than the grid's first or last line, which lies
                 // inside the padding.
                 s.padding = {px(5), px(7), px(9), px(11)};
                 s.border_widths = {px(1), px(2), px(3), px(4)};
                 s.align_items = AlignItems::End;
             })));
    // A set main size is the flex basis as set, not clamped by the item's min or max: growing
    // shares the free space left by the bases (211.75 and 63.25 here), shrinking weighs the bases
    // (25.406 and 51.594).
    cases.push_back(make("flex-basis-from-unclamped-size",
                         container(Display::Block,
                                   {with(flex({with(box(22, 20),
                                                    [](Style& s) {
                                                        // The minimum is 137.5, but the item starts from 22.
                                                        // That leaves 253 free, of which it takes three
                                                        // quarters, 189.75, and so reaches 211.75. Starting
                                                        // from the clamped 137.5 would give 240.625 instead.
                                                        s.min_size.width = relative(0.5f);
                                                        s.flex_grow = 3;
                                                    }),
                                               with(CaseNode{}, [](Style& s) { s.flex_grow = 1; })}),
                                         [](Style& s) { s.size.width = px(275); }),
                                    with(flex({with(box(20, 116), [](Style& s) { s.max_size.height = relative(0.33f); }),
                                               box(20, 81)}),
                                         [](Style& s) {
                                             // The bases are 116 and 81 and 120 has to go. By
                                             // weight the first item would come to about 45.3,
                                             // above its maximum of about a third of 77, so it is
                                             // held there and the second takes the rest of the
                                             // height.
                                             s.flex_direction = FlexDirection::ColumnReverse;
                                             s.size.height = px(77);
                                         })})));
    // An item whose ratio gives its width from a height that resolves against its row widens its
    // column once the rows are known.
    cases.push_back(make("grid-aspect-ratio-width-from-row-height",
                         with(grid({with(CaseNode{},
                                         [](Style& s) {
                                             // The height is a percentage of the item's row, so
                                             // the width the ratio makes from it is unknown while
                                             // the column is first sized. The column has to be
                                             // sized again after the rows, and the other items
                                             // must then be laid out in the wider column.
                                             s.size.height = relative(1.0f);
                                             s.aspect_ratio = 1.0f;
                                             // The side paddings alone take 22 and the upper and
                                             // lower ones 2, while the widest other item is 40. So
                                             // the item widens the column only when the height
                                             // from its row passes 40.
                                             s.padding = {px(1), px(12), px(1), px(10)};
                                         }),
                                    box(30, 80), box(40, 20)},
                                   1, GridTrackMinSize::MaxContent),
                              [](Style& s) {
                                  // The template covers two rows and the column holds three items,
                                  // so the third row is one the grid adds itself.
                                  s.grid_rows = GridTemplate{2, GridTrackMinSize::MinContent};
                                  s.align_items = AlignItems::Start;
                              })));
    return cases;
}

}  // namespace vorn::layout::conformance
