#include "vorn/layout/tests/case_builders.h"

// Hand-written trees for aspect ratios, percentage limits and margins, absolutely and relatively
// positioned boxes: each shows one way the layout once placed such a box apart from the browser.
namespace vorn::layout::conformance {

namespace {

using namespace build;

CaseNode ratio(CaseNode n, float value)
{
    n.style.aspect_ratio = value;
    return n;
}

CaseNode absolute(CaseNode n)
{
    n.style.position = Position::Absolute;
    return n;
}

CaseNode flex(std::vector<CaseNode> children, FlexDirection direction = FlexDirection::Row)
{
    CaseNode n = container(Display::Flex, std::move(children));
    n.style.flex_direction = direction;
    return n;
}

CaseNode block(std::vector<CaseNode> children) { return container(Display::Block, std::move(children)); }

CaseNode one_column_grid(std::vector<CaseNode> children)
{
    CaseNode n = container(Display::Grid, std::move(children));
    n.style.grid_cols = GridTemplate{1, GridTrackMinSize::Zero};
    return n;
}

CaseNode sized(CaseNode n, Length width, Length height)
{
    n.style.size = {width, height};
    return n;
}

// An absolute square between a top and a bottom inset of 0, holding a box of the width given.
CaseNode ratio_box_between_insets(float content_width, Overflow x, Overflow y)
{
    CaseNode n = absolute(ratio(block({box(content_width, 10)}), 1.0f));
    n.style.inset.top = px(0);
    n.style.inset.bottom = px(0);
    n.style.overflow = {x, y};
    return n;
}

}  // namespace

std::vector<LayoutCase> ratio_and_absolute_cases()
{
    std::vector<LayoutCase> cases;

    // A flex item's ratio gives its automatic minimum from its stretched cross size (567 wide,
    // not the 4 its padding and basis would give) or from a set cross minimum.
    cases.push_back(make("flex-ratio-minimum-from-stretched-cross",
                         sized(flex({ratio(with(CaseNode{},
                                                [](Style& s) {
                                                    s.flex_basis = px(2);
                                                    s.padding.bottom = px(4);
                                                }),
                                           1.0f)}),
                               px(579), px(567)),
                         {600, 600}));
    cases.push_back(make("flex-ratio-minimum-from-cross-minimum",
                         with(flex({ratio(with(CaseNode{},
                                               [](Style& s) {
                                                   s.flex_basis = px(2);
                                                   s.min_size.height = px(30);
                                               }),
                                          2.0f),
                                    with(CaseNode{}, [](Style& s) { s.flex_grow = 1; })}),
                              [](Style& s) {
                                  s.size.width = px(200);
                                  s.align_items = AlignItems::FlexStart;
                              })));
    // In a column the ratio gives the main size from the stretched width; a row whose height its
    // content decides reads a child's height from its ratio; percentages inside such an item
    // resolve against the ratio's height.
    cases.push_back(make("flex-ratio-main-size-and-container",
                         block({sized(flex({ratio(CaseNode{}, 2.0f), box(10, 10)}, FlexDirection::Column), px(120),
                                      auto_length),
                                flex({ratio(with(CaseNode{}, [](Style& s) { s.size.width = px(90); }), 3.0f), box(10, 10)}),
                                flex({ratio(with(block({with(box(10, 0), [](Style& s) { s.size.height = relative(0.5f); })}),
                                                 [](Style& s) { s.size.width = px(80); }),
                                            1.0f)},
                                     FlexDirection::Column)})));

    // An absolutely positioned box with a ratio and both sizes set is still no narrower than its
    // content, unless it clips.
    auto wide_child_in_ratio_box = [](std::optional<Overflow> overflow) {
        return absolute(ratio(with(block({box(109, 5)}),
                                   [&](Style& s) {
                                       s.size = {px(44), px(21)};
                                       if (overflow) {
                                           s.overflow = {*overflow, *overflow};
                                       }
                                   }),
                              1.0f));
    };
    cases.push_back(make("absolute-ratio-content-minimum",
                         block({wide_child_in_ratio_box(std::nullopt), wide_child_in_ratio_box(Overflow::Clip)})));
    // Its height comes from the ratio, not from stretching between the insets; a maximum height
    // carries across the ratio to the width; its shrink-to-fit width counts children whose ratio
    // gives their width.
    cases.push_back(make(
        "absolute-ratio-sizes",
        sized(block({absolute(ratio(with(CaseNode{},
                                         [](Style& s) {
                                             s.inset = {px(0), auto_length, px(0), px(0)};
                                             s.size.width = px(50);
                                         }),
                                    1.0f)),
                     absolute(ratio(with(block({box(100, 10)}),
                                         [](Style& s) {
                                             s.inset = {px(0), auto_length, auto_length, px(100)};
                                             s.max_size.height = px(20);
                                         }),
                                    2.0f)),
                     absolute(with(block({ratio(with(CaseNode{}, [](Style& s) { s.size.height = px(30); }), 2.0f)}),
                                   [](Style& s) { s.inset = {px(50), auto_length, auto_length, px(200)}; })),
                     absolute(ratio(with(CaseNode{}, [](Style& s) { s.inset = {px(100), px(250), px(10), px(50)}; }), 2.0f)),
                     absolute(ratio(with(CaseNode{},
                                         [](Style& s) {
                                             s.inset = {px(120), px(300), auto_length, px(0)};
                                             s.min_size.height = px(40);
                                         }),
                                    0.5f))}),
              auto_length, px(200))));

    // Absolute positioning: align-self with auto insets aligns around the static position; insets
    // that leave too little room put the box at the start or split negative auto margins;
    // percentage margins resolve against the containing block's padding box.
    cases.push_back(make("absolute-static-position-self-aligned",
                         block({absolute(with(CaseNode{},
                                              [](Style& s) {
                                                  s.align_self = AlignSelf::FlexEnd;
                                                  s.padding.top = px(9);
                                              })),
                                absolute(with(box(30, 20), [](Style& s) { s.align_self = AlignSelf::Center; }))})));
    cases.push_back(make("absolute-too-little-room",
                         sized(block({absolute(with(CaseNode{},
                                                    [](Style& s) {
                                                        s.size.height = relative(0.75f);
                                                        s.margin = {auto_length, px(0), auto_length, px(0)};
                                                        s.inset.top = px(5);
                                                        s.inset.bottom = relative(0.5f);
                                                    })),
                                      absolute(with(box(300, 10),
                                                    [](Style& s) {
                                                        s.margin.left = auto_length;
                                                        s.margin.right = auto_length;
                                                        s.inset.left = px(600);
                                                        s.inset.right = px(100);
                                                    }))}),
                               auto_length, px(292)),
                         {784, 292}));
    cases.push_back(make("absolute-percentage-margins",
                         with(block({absolute(with(CaseNode{}, [](Style& s) { s.margin.left = relative(0.1f); })),
                                     absolute(with(box(10, 10),
                                                   [](Style& s) {
                                                       s.margin.top = relative(0.1f);
                                                       s.inset.left = px(0);
                                                       s.inset.top = px(0);
                                                   }))}),
                              [](Style& s) {
                                  s.padding.left = px(10);
                                  s.border_widths.left = px(3);
                              }),
                         {781, 300}));

    // A grid item's ratio with a percentage maximum height; a block's minimum height carried
    // across the ratio to the width.
    cases.push_back(make("grid-ratio-percentage-maximum",
                         block({sized(one_column_grid({ratio(with(CaseNode{}, [](Style& s) { s.max_size.height = relative(0.25f); }),
                                                             1.0f)}),
                                      px(333), px(333)),
                                sized(one_column_grid({ratio(with(CaseNode{}, [](Style& s) { s.max_size.height = relative(0.25f); }),
                                                             1.0f)}),
                                      auto_length, px(333))}),
                         {400, 700}));
    cases.push_back(make("block-ratio-minimum-height",
                         block({ratio(with(CaseNode{}, [](Style& s) { s.min_size.height = px(250); }), 2.0f),
                                ratio(with(CaseNode{}, [](Style& s) { s.max_size.height = px(50); }), 2.0f),
                                ratio(with(CaseNode{},
                                           [](Style& s) {
                                               s.min_size.height = px(250);
                                               s.max_size.width = px(300);
                                           }),
                                      2.0f),
                                ratio(with(CaseNode{},
                                           [](Style& s) {
                                               s.size.width = px(20);
                                               s.min_size.height = px(50);
                                           }),
                                      1.0f)}),
                         {400, 300}));
    // Grid auto rows take a nested grid's flexible rows' content; a percentage minimum height
    // with nothing to resolve against is zero, not the automatic minimum.
    cases.push_back(make("grid-auto-row-nested-flexible-grid",
                         one_column_grid({with(one_column_grid({box(20, 40), box(20, 30)}),
                                               [](Style& s) { s.grid_rows = GridTemplate{2, GridTrackMinSize::Zero}; }),
                                          box(10, 10)})));
    cases.push_back(make("percentage-minimum-of-unknown-height",
                         block({flex({with(block({box(10, 111)}),
                                           [](Style& s) {
                                               s.min_size.height = relative(0.25f);
                                               s.flex_basis = px(48);
                                           })},
                                     FlexDirection::Column)})));
    return cases;
}

std::vector<LayoutCase> static_position_and_column_wrap_cases()
{
    std::vector<LayoutCase> cases;
    auto padded_left = [](CaseNode n) {
        n.style.padding.left = px(16);
        return n;
    };
    auto wrapping_row_of_three = [] {
        CaseNode n = flex({box(120, 10), box(120, 10), box(120, 10)});
        n.style.flex_wrap = FlexWrap::Wrap;
        return n;
    };
    auto three_columns = [](CaseNode child) {
        CaseNode n = container(Display::Grid, {std::move(child)});
        n.style.grid_cols = GridTemplate{3, GridTrackMinSize::Zero};
        return n;
    };
    // A shrink-to-fit box with auto insets has the room from its static position to the far side
    // of its containing block: from the padding of a block, from the content box's end in a
    // reversed row, and around the centre where a column centres it.
    cases.push_back(make("absolute-room-from-static-position",
                         padded_left(block({absolute(three_columns(with(CaseNode{}, [](Style& s) {
                                                s.min_size.width = px(120);
                                            }))),
                                            absolute(wrapping_row_of_three())})),
                         {320, 180}));
    cases.push_back(make("absolute-room-around-aligned-static-position",
                         block({with(flex({absolute(wrapping_row_of_three())}, FlexDirection::RowReverse),
                                     [](Style& s) { s.padding.right = px(30); }),
                                with(flex({absolute(wrapping_row_of_three())}, FlexDirection::Column),
                                     [](Style& s) {
                                         s.align_items = AlignItems::Center;
                                         s.padding.left = px(40);
                                     })}),
                         {320, 300}));

    // A box aligned between insets that leave it too little room is pulled back towards its
    // containing block, but no further than the room's own edge; a containing block that scrolls
    // does not pull it back from its end.
    auto aligned_between = [](float top, float bottom, float height, AlignItems align) {
        return absolute(with(CaseNode{}, [=](Style& s) {
            s.inset.top = px(top);
            s.inset.bottom = px(bottom);
            s.size = {px(10), px(height)};
            s.align_self = align;
        }));
    };
    auto short_block = [](float height, std::vector<CaseNode> children, Overflow overflow = Overflow::Visible) {
        return with(block(std::move(children)), [=](Style& s) {
            s.size.height = px(height);
            s.overflow = {overflow, overflow};
            s.margin.bottom = px(100);
        });
    };
    cases.push_back(make("absolute-aligned-pulled-back-no-further-than-its-room",
                         block({short_block(24, {aligned_between(35, 0, 6, AlignItems::Center),
                                                 aligned_between(35, 0, 6, AlignItems::Start),
                                                 aligned_between(35, 0, 6, AlignItems::End),
                                                 aligned_between(35, 0, 6, AlignItems::Stretch),
                                                 aligned_between(-12, 0, 70, AlignItems::End)}),
                                short_block(90, {aligned_between(20, 40, 66, AlignItems::FlexStart),
                                                 aligned_between(20, 40, 66, AlignItems::End)}),
                                short_block(90,
                                            {aligned_between(20, 40, 66, AlignItems::FlexStart),
                                             aligned_between(20, 40, 66, AlignItems::Center),
                                             aligned_between(-12, 40, 66, AlignItems::End)},
                                            Overflow::Hidden)}),
                         {300, 600}));

    // A wrapping column stretched to its grid rows breaks its lines at their height, and the
    // column it sits in is as wide as its lines together; a ratio item with a height of its own
    // asks a column whose width its content decides for the width that height gives, however far
    // flexing shrinks it.
    auto rows_grid = [](std::vector<CaseNode> children) {
        CaseNode n = container(Display::Grid, std::move(children));
        n.style.grid_cols = GridTemplate{1, GridTrackMinSize::MaxContent};
        n.style.grid_rows = GridTemplate{2, GridTrackMinSize::Zero};
        n.style.size.height = px(64);
        return n;
    };
    auto wrapping_column = [](std::vector<CaseNode> children) {
        CaseNode n = flex(std::move(children), FlexDirection::Column);
        n.style.flex_wrap = FlexWrap::Wrap;
        return n;
    };
    auto ratio_with_height = [&](float height) {
        return ratio(with(CaseNode{}, [=](Style& s) {
            s.size.height = px(height);
            s.min_size.height = px(0);
        }), 2.0f);
    };
    cases.push_back(make("column-wrap-lines-from-grid-rows",
                         block({rows_grid({wrapping_column({box(45, 25), box(45, 25), box(45, 25)}), box(20, 10)})})));
    cases.push_back(make("column-wrap-ratio-width-from-own-height",
                         block({absolute(with(wrapping_column({ratio_with_height(70)}),
                                              [](Style& s) {
                                                  s.size.height = px(44);
                                                  s.align_items = AlignItems::Center;
                                              })),
                                absolute(with(wrapping_column({ratio_with_height(70), ratio_with_height(30)}),
                                              [](Style& s) {
                                                  s.size.height = px(44);
                                                  s.inset.top = px(100);
                                              }))})));
    return cases;
}

std::vector<LayoutCase> measured_column_wrap_cases()
{
    std::vector<LayoutCase> cases;
    auto wrapping_column = [](auto edit) {
        CaseNode n = flex({box(50, 40), box(50, 40), box(50, 40)}, FlexDirection::Column);
        n.style.flex_wrap = FlexWrap::Wrap;
        edit(n.style);
        return n;
    };
    auto tall = [](CaseNode n) {
        n.style.size.height = px(400);
        return n;
    };
    // A column measures a wrapping column item's height with every item on one line whatever
    // percentage of the column's height limits it, then clamps the sum to that limit: the item is
    // as tall as its limit, not as its longest line. A limit in pixels breaks the lines while the
    // item is measured, and a block measures a percentage limit like one in pixels.
    cases.push_back(make("column-wrap-measured-past-percentage-max-height",
                         block({tall(flex({wrapping_column([](Style& s) { s.max_size.height = relative(0.25f); }),
                                           wrapping_column([](Style& s) {
                                               s.max_size.height = relative(0.25f);
                                               s.flex_basis = px(20);
                                           }),
                                           wrapping_column([](Style& s) { s.max_size.height = px(100); })},
                                          FlexDirection::Column)),
                                tall(block({wrapping_column([](Style& s) { s.max_size.height = relative(0.25f); })}))}),
                         {400, 900}));
    return cases;
}

std::vector<LayoutCase> relative_shift_cases()
{
    auto shifted = [](CaseNode n, auto edit) {
        edit(n.style.inset);
        return n;
    };
    CaseNode grid = container(Display::Grid, {shifted(box(30, 20), [](auto& i) { i.top = relative(0.25f); }),
                                              box(30, 20)});
    grid.style.grid_cols = GridTemplate{2, GridTrackMinSize::Zero};
    grid.style.size.height = px(80);
    // A relatively positioned box moves by its insets, the left one and the top one winning, in
    // shares of its containing block (for a grid item its area), and its siblings stay put.
    CaseNode root = block({
        shifted(box(40, 10), [](auto& i) { i.right = px(11); }),
        shifted(box(40, 10), [](auto& i) {
            i.left = px(6);
            i.right = px(30);
            i.bottom = px(5);
        }),
        box(40, 10),
        flex({shifted(box(40, 10), [](auto& i) { i.left = relative(0.1f); }), box(40, 10),
              shifted(box(40, 10), [](auto& i) { i.top = px(-3); })}),
        std::move(grid),
    });
    root.style.inset.left = px(7);
    return {make("relative-shift-in-block-flex-and-grid", std::move(root))};
}

std::vector<LayoutCase> clipped_ratio_cases()
{
    // An absolute box whose ratio gives its width from the height between its insets is no wider
    // than that where it clips its content across (without scrolling), and as wide as the content
    // where it lets it show or scrolls it.
    auto between_insets = [](Overflow x, Overflow y) { return ratio_box_between_insets(119, x, y); };
    auto holder = [](CaseNode child) { return sized(block({std::move(child)}), px(300), px(60)); };
    return {make("ratio-width-between-insets-clipped-across",
                 block({holder(between_insets(Overflow::Clip, Overflow::Visible)),
                        holder(between_insets(Overflow::Visible, Overflow::Visible)),
                        holder(between_insets(Overflow::Clip, Overflow::Clip)),
                        holder(between_insets(Overflow::Visible, Overflow::Clip))}))};
}

std::vector<LayoutCase> bounded_grid_cases()
{
    auto rows = [](CaseNode grid, std::uint16_t count, GridTrackMinSize kind) {
        grid.style.grid_rows = GridTemplate{count, kind};
        return grid;
    };
    // Flexible rows that leave a grid short of a min-height above its max-height take the height
    // the minimum gives (the minimum wins), and the auto row after them none of it.
    CaseNode min_over_max = rows(container(Display::Grid, {box(0, 27), block({})}), 1, GridTrackMinSize::MinContent);
    min_over_max.style.size.width = auto_length;
    min_over_max.style.min_size.height = px(46);
    min_over_max.style.max_size.height = px(23);
    // A wrapping column whose lines may follow its height (it holds a box, even only an absolute
    // one) makes the grid size its rows again within its max-height: the max-content row shares
    // what that height leaves. One holding only a hidden box does not.
    auto within_max_height = [&](CaseNode held) {
        CaseNode column = flex({std::move(held)}, FlexDirection::Column);
        column.style.flex_wrap = FlexWrap::WrapReverse;
        CaseNode grid = rows(container(Display::Grid, {with(CaseNode{}, [](Style& s) { s.size.height = px(60); }),
                                                       std::move(column),
                                                       with(CaseNode{}, [](Style& s) { s.margin.top = px(8); })}),
                             1, GridTrackMinSize::MaxContent);
        grid.style.max_size.height = px(66);
        return grid;
    };
    return {make("grid-flexible-rows-within-min-height-over-max-height", block({std::move(min_over_max)})),
            make("grid-rows-sized-again-within-max-height-for-a-wrapping-column",
                 block({within_max_height(absolute(CaseNode{})),
                        within_max_height(with(CaseNode{}, [](Style& s) { s.display = Display::None; }))}))};
}

std::vector<LayoutCase> column_from_rows_cases()
{
    // A wrapping column in a max-content column breaks its lines at the height its row gives it,
    // where an item's percentage basis resolves against that height: the second item moves to a
    // line of its own, and the grid's column is as wide as both lines and the gap between them.
    CaseNode column = flex({box(20, 0), with(box(30, 0), [](Style& s) {
                                s.size.height = auto_length;
                                s.margin.top = px(18);
                                s.flex_basis = relative(1.0f);
                            })},
                           FlexDirection::Column);
    column.style.flex_wrap = FlexWrap::Wrap;
    column.style.gap.width = px(2);
    CaseNode grid = container(Display::Grid, {std::move(column), with(CaseNode{}, [](Style& s) { s.size.width = px(50); })});
    grid.style.grid_cols = GridTemplate{2, GridTrackMinSize::MaxContent};
    return {make("grid-column-from-a-wrapping-column-broken-by-a-percentage-basis", std::move(grid))};
}

std::vector<LayoutCase> ratio_minimum_cases()
{
    // A column item whose ratio carries a width from its own height is at least as tall as the
    // ratio makes the width its content fits to in the room (a grid of flexible columns is as
    // wide as its items there, though at its narrowest it is no width at all), and no taller
    // than its own height.
    auto ratio_grid = [](std::vector<CaseNode> children, std::uint16_t columns) {
        CaseNode grid = ratio(container(Display::Grid, std::move(children)), 0.5f);
        grid.style.grid_cols = GridTemplate{columns, GridTrackMinSize::Zero};
        grid.style.size.height = px(116);
        grid.style.flex_basis = px(20);
        return grid;
    };
    CaseNode column = flex({ratio_grid({box(30, 0)}, 1), ratio_grid({box(200, 0), box(100, 0)}, 2)}, FlexDirection::Column);
    column.style.align_items = AlignItems::Center;
    return {make("column-ratio-minimum-from-the-content-fitted-width", std::move(column))};
}

std::vector<LayoutCase> clipped_beside_scrolling_cases()
{
    // An absolute box that clips across is no wider than its ratio gives from the height between
    // its insets also where its other axis hides or scrolls; one that hides across is that wide too.
    auto between_insets = [](Overflow x, Overflow y) {
        return sized(block({ratio_box_between_insets(150, x, y)}), px(300), px(60));
    };
    return {make("ratio-width-between-insets-clipped-across-beside-a-scrolling-axis",
                 block({between_insets(Overflow::Clip, Overflow::Scroll), between_insets(Overflow::Clip, Overflow::Hidden),
                        between_insets(Overflow::Hidden, Overflow::Clip)}))};
}

std::vector<LayoutCase> percentage_of_fitted_width_cases()
{
    // A flex row that auto margins fit to its content in a grid area is laid out at the width
    // it fits to, and its children's percentage margins and padding resolve against that width
    // (not as none, as while the width was being found).
    auto fitted = [](CaseNode child) {
        CaseNode row = flex({std::move(child)});
        row.style.margin.left = auto_length;
        return one_column_grid({std::move(row)});
    };
    return {make("percentages-of-a-width-fitted-in-a-grid-area",
                 block({fitted(with(CaseNode{},
                                    [](Style& s) {
                                        s.margin.right = px(12);
                                        s.margin.bottom = relative(0.1f);
                                    })),
                        fitted(with(box(40, 0), [](Style& s) { s.padding.top = relative(0.25f); }))}))};
}

std::vector<LayoutCase> ratio_rows_past_max_height_cases()
{
    // A grid whose columns wait for the height its rows give a ratio item, and whose max-height
    // cuts that height short, still lets the rows grow to what their items ask: the limit clamps
    // the grid, and the item beside the ratio stretches to the whole row. So does a clipped row
    // holding a ratio child, and an item beside them whose minimum is a percentage of its row.
    auto bounded = [](std::vector<CaseNode> children, float max_height) {
        CaseNode grid = container(Display::Grid, std::move(children));
        grid.style.grid_cols = GridTemplate{3, GridTrackMinSize::Zero};
        grid.style.grid_rows = GridTemplate{2, GridTrackMinSize::MaxContent};
        grid.style.max_size.height = px(max_height);
        grid.style.margin.bottom = px(150);
        return grid;
    };
    CaseNode clipped_row = flex({box(0, 12), ratio(CaseNode{}, 1.0f)});
    clipped_row.style.overflow.y = Overflow::Hidden;
    return {make("grid-rows-grow-past-max-height-for-a-ratio-item",
                 block({bounded({ratio(CaseNode{}, 1.0f), CaseNode{}}, 13),
                        bounded({std::move(clipped_row)}, 5),
                        bounded({ratio(CaseNode{}, 1.0f), with(CaseNode{}, [](Style& s) { s.min_size.height = relative(0.5f); })}, 13)}),
                 {400, 600})};
}

std::vector<LayoutCase> ratio_in_wrapping_row_cases()
{
    // A ratio item of a wrapping row that its content makes taller than its ratio gives is
    // stretched to a line no taller than itself and keeps its layout: its children's percentage
    // heights and minimums resolve against the ratio's height, whether the row has a height of its
    // own or is stretched by a row around it.
    auto wrapping = [](CaseNode item) {
        CaseNode row = flex({std::move(item)});
        row.style.flex_wrap = FlexWrap::Wrap;
        return row;
    };
    CaseNode own_height = wrapping(ratio(block({box(33, 40), with(CaseNode{}, [](Style& s) { s.size.height = relative(1.0f); })}), 1.0f));
    own_height.style.size.height = px(62);
    CaseNode stretched = flex({wrapping(ratio(block({box(20, 11), with(CaseNode{}, [](Style& s) { s.min_size.height = relative(0.25f); })}), 2.0f))});
    return {make("ratio-item-of-a-wrapping-row-keeps-its-percentage-basis", block({std::move(own_height), std::move(stretched)}))};
}

std::vector<LayoutCase> spanning_past_a_set_limit_cases()
{
    // A grid sized to its max-content width, whose `minmax(0, max-content)` column holds a 2 px
    // wide item, and an item spanning that column and an implicit auto one: the spanning item's
    // max-content width reaches the auto column through its growth limit, less what the first
    // column's limit already gives, so the grid is as wide as the spanning item. The spanning
    // item scrolls (its minimum is zero) or its max-content width is past its min-content width.
    auto grid_beside_bordered = [](CaseNode spanning) {
        spanning.style.grid_location = GridLocation{{GridPlacement::line(2), GridPlacement::auto_()},
                                                    {GridPlacement::auto_(), GridPlacement::span(2)}};
        CaseNode bordered;
        bordered.style.border_widths.right = px(2);
        CaseNode grid = container(Display::Grid, {std::move(spanning), std::move(bordered)});
        grid.style.grid_cols = GridTemplate{1, GridTrackMinSize::MaxContent};
        return flex({std::move(grid)});
    };
    CaseNode scrolling = block({with(CaseNode{}, [](Style& s) { s.min_size.width = px(45); })});
    scrolling.style.overflow.x = Overflow::Scroll;
    CaseNode wrapping = flex({box(30, 0), box(30, 0)});
    wrapping.style.flex_wrap = FlexWrap::Wrap;
    return {make("spanning-item-past-a-set-growth-limit",
                 block({grid_beside_bordered(std::move(scrolling)), grid_beside_bordered(std::move(wrapping))}))};
}

std::vector<LayoutCase> fitted_ratio_minimum_cases()
{
    // A ratio item that auto margins fit to its content, in a grid whose row only its bottom
    // margin sizes: its percentage min-height resolves against the row once it is sized, and the
    // ratio carries that minimum across to the width, pushed to the start or centred.
    auto fitted = [](float ratio_value, Length min_height, bool centred, float below) {
        CaseNode item = ratio(CaseNode{}, ratio_value);
        item.style.min_size.height = min_height;
        item.style.margin.right = auto_length;
        if (centred) {
            item.style.margin.left = auto_length;
        }
        item.style.margin.bottom = px(below);
        CaseNode grid = container(Display::Grid, {std::move(item)});
        grid.style.align_items = AlignItems::Start;
        return grid;
    };
    return {make("ratio-minimum-of-a-fitted-grid-item",
                 block({fitted(1.5f, relative(0.5f), false, 13), fitted(2.0f, relative(0.4f), true, 20)}))};
}

std::vector<LayoutCase> scrolling_ratio_item_cases()
{
    // A grid whose width its ratio gives from its height, holding a ratio item that scrolls or
    // hides its overflow, whose min-height its ratio carries to a minimum width wider than the
    // grid: the item is that wide, but the grid's own content floor does not take that minimum.
    auto grid_of = [](Overflow overflow) {
        CaseNode item = ratio(CaseNode{}, 0.5f);
        item.style.min_size.height = px(62);
        item.style.margin.right = px(18);
        item.style.overflow.x = overflow;
        CaseNode grid = ratio(container(Display::Grid, {std::move(item)}), 1.5f);
        grid.style.size.height = px(27);
        return grid;
    };
    return {make("ratio-item-scrolling-past-a-ratio-grid",
                 block({grid_of(Overflow::Scroll), grid_of(Overflow::Hidden)}))};
}

std::vector<LayoutCase> stretched_ratio_content_floor_cases()
{
    // A ratio item stretched down its row to its max-height, whose width the ratio then gives:
    // no narrower than its content, though its max-height carried across the ratio is narrower,
    // unless its content is narrower still or its minimum width is set.
    auto stretched = [](float content_width, bool zero_minimum) {
        CaseNode item = ratio(block({box(content_width, 0)}), 0.5f);
        item.style.max_size.height = px(200);
        if (zero_minimum) {
            item.style.min_size.width = px(0);
        }
        CaseNode grid = container(Display::Grid, {std::move(item)});
        grid.style.align_items = AlignItems::Stretch;
        return grid;
    };
    return {make("stretched-ratio-item-no-narrower-than-its-content",
                 block({stretched(147, false), stretched(80, false), stretched(147, true)}), {347.0f, 700.0f})};
}

std::vector<LayoutCase> ratio_item_across_flexible_columns_cases()
{
    // A ratio item spanning two `minmax(min-content, 1fr)` columns of a grid beside an item with a
    // left padding. Across flexible columns its automatic minimum is zero, and so is the minimum
    // its min-height carries across the ratio: what its width (which the rows' height gives it, or
    // its content where it is not stretched) needs past the padding is shared evenly. A min-width
    // of its own is a minimum there and is shared with the padding's.
    auto grid_of = [](void (*limit)(Style&)) {
        CaseNode padded;
        padded.style.padding.left = px(9);
        CaseNode spanning = ratio(CaseNode{}, 1.0f);
        limit(spanning.style);
        spanning.style.grid_location = GridLocation{{GridPlacement::auto_(), GridPlacement::span(1)},
                                                    {GridPlacement::span(2), GridPlacement::auto_()}};
        CaseNode grid = container(Display::Grid, {std::move(padded), std::move(spanning)});
        grid.style.grid_cols = GridTemplate{2, GridTrackMinSize::MinContent};
        return grid;
    };
    return {make("ratio-item-across-flexible-columns",
                 block({grid_of([](Style& s) { s.min_size.height = px(25); }),
                        grid_of([](Style& s) { s.min_size.width = px(25); }),
                        grid_of([](Style& s) {
                            s.min_size.height = px(100);
                            s.align_self = AlignItems::Start;
                        })}),
                 {592.0f, 1400.0f})};
}

std::vector<LayoutCase> stretched_ratio_column_wrap_cases()
{
    // A wrapping column with a ratio, stretched across a column: its ratio gives its height from
    // that width, and its items, one 1 px taller than that together, break into two lines there
    // rather than make it taller.
    CaseNode spaced = box(0, 25);
    spaced.style.size.width = auto_length;
    spaced.style.margin.top = px(19);
    spaced.style.margin.bottom = px(5);
    CaseNode based;
    based.style.flex_basis = px(102);
    based.style.margin.top = px(13);
    based.style.margin.bottom = px(17);
    CaseNode tall;
    tall.style.size.height = px(63);
    CaseNode wrapping = ratio(flex({std::move(tall), std::move(spaced), std::move(based)}, FlexDirection::Column), 1.0f);
    wrapping.style.flex_wrap = FlexWrap::Wrap;
    CaseNode column = flex({std::move(wrapping)}, FlexDirection::Column);
    column.style.padding.left = px(8);
    column.style.padding.right = px(8);
    return {make("ratio-column-wrap-stretched-across-a-column", column, {259.0f, 460.0f})};
}

std::vector<LayoutCase> stretched_ratio_item_beside_its_margin_cases()
{
    // A ratio item with a percentage top margin stretched down a `minmax(0, max-content)` row that
    // it sizes itself: the column its row's height gives it is wider than the width the ratio
    // gives from its height less the margin, and the item keeps to that narrower width.
    CaseNode item = ratio(CaseNode{}, 0.5f);
    item.style.margin.top = relative(0.1f);
    CaseNode grid = container(Display::Grid, {std::move(item)});
    grid.style.grid_rows = GridTemplate{3, GridTrackMinSize::MaxContent};
    grid.style.align_items = AlignItems::Stretch;
    return {make("stretched-ratio-item-narrower-than-its-column", block({std::move(grid)}), {435.0f, 337.0f})};
}

std::vector<LayoutCase> ratio_column_stretched_in_a_row_cases()
{
    // A ratio flex column stretched down the first of three flexible rows that share the grid's
    // height: the stretched height holds, and its item's 67 px basis shrinks to it, whether the
    // grid's ratio gives that height or it is set, and where the column's percentage max-width
    // holds it narrower than the width its ratio gives.
    auto grid_of = [](bool limited) {
        CaseNode based;
        based.style.flex_basis = px(67);
        CaseNode column = ratio(flex({std::move(based)}, FlexDirection::ColumnReverse), 2.0f);
        CaseNode grid = container(Display::Grid, {});
        if (limited) {
            column.style.max_size.width = relative(0.75f);
            grid.style.size.height = px(98);
            grid.style.max_size.width = px(40);
        } else {
            grid = ratio(std::move(grid), 2.0f);
        }
        grid.children.push_back(std::move(column));
        grid.style.grid_rows = GridTemplate{3, GridTrackMinSize::Zero};
        grid.style.align_items = AlignItems::Stretch;
        return grid;
    };
    return {make("ratio-column-keeps-its-stretched-height", block({grid_of(false), grid_of(true)}), {343.0f, 333.0f})};
}

}  // namespace vorn::layout::conformance

namespace vorn::layout::conformance {

std::vector<LayoutCase> aligned_in_a_scroller_cases()
{
    // A box aligned between its insets that overflows the room they leave is pulled back inside
    // its containing block only where that block's overflow cannot be scrolled to: a scroller
    // lets it run past its end, and one that scrolls up from its bottom (a `column-reverse` or a
    // `wrap-reverse` row) past its start, but holds it at its end. A `clip` beside `hidden`
    // scrolls too.
    auto aligned = [](float top, AlignItems align) {
        CaseNode n = absolute(box(10, 50));
        n.style.inset.top = px(top);
        n.style.inset.bottom = px(0);
        n.style.align_self = align;
        return n;
    };
    auto scroller = [](CaseNode container, std::vector<CaseNode> children) {
        container.children = std::move(children);
        container.style.size = {px(100), px(20)};
        container.style.overflow = {Overflow::Hidden, Overflow::Visible};
        container.style.margin.top = px(60);
        return container;
    };
    CaseNode wrap_reverse = flex({});
    wrap_reverse.style.flex_wrap = FlexWrap::WrapReverse;
    CaseNode centred = absolute(with(CaseNode{}, [](Style& s) {
        s.inset.top = relative(0.5f);
        s.inset.bottom = px(5);
        s.padding.top = px(4);
        s.padding.bottom = px(12);
        s.align_self = AlignItems::Center;
    }));
    CaseNode clipped = block({std::move(centred), box(0, 17)});
    clipped.style.overflow = {Overflow::Hidden, Overflow::Clip};
    return {make("aligned-between-insets-past-a-scrollers-edge",
                 block({scroller(block({}), {aligned(30, AlignItems::Center), aligned(30, AlignItems::End)}),
                        scroller(flex({}, FlexDirection::ColumnReverse),
                                 {aligned(0, AlignItems::Start), aligned(30, AlignItems::Center)}),
                        scroller(std::move(wrap_reverse), {aligned(0, AlignItems::End), aligned(30, AlignItems::FlexStart)}),
                        std::move(clipped)}))};
}

std::vector<LayoutCase> ratio_row_under_max_height_cases()
{
    // A ratio item stretched down its row in a column its content sizes reads the height its
    // rows give it, as does a grid item holding one stretched to it: a max-height that cuts the
    // grid short cuts those rows short too, down to the items' minimums. Aligned to the start,
    // the item reads no height and its row grows past the limit.
    auto bounded = [](CaseNode item, float max_height, bool explicit_row) {
        CaseNode grid = container(Display::Grid, {std::move(item), CaseNode{}});
        if (explicit_row) {
            grid.style.grid_rows = GridTemplate{1, GridTrackMinSize::MaxContent};
        }
        grid.style.max_size.height = px(max_height);
        grid.style.margin.bottom = px(20);
        return grid;
    };
    auto with_minimum = [](float height) {
        return with(ratio(CaseNode{}, 0.5f), [=](Style& s) { s.min_size.height = px(height); });
    };
    return {make("ratio-row-cut-short-by-a-max-height",
                 block({bounded(ratio(CaseNode{}, 0.5f), 42, true), bounded(with_minimum(22), 1, false),
                        bounded(with_minimum(22), 42, false),
                        bounded(with(container(Display::Grid, {ratio(CaseNode{}, 0.5f)}),
                                     [](Style& s) { s.min_size.height = px(36); }),
                                77, false),
                        bounded(with(ratio(CaseNode{}, 0.5f), [](Style& s) { s.align_self = AlignItems::Start; }), 42, true)}),
                 {120, 300})};
}

}  // namespace vorn::layout::conformance

namespace vorn::layout::conformance {

std::vector<LayoutCase> aligned_block_content_cases()
{
    // A block taller than its content moves the content down as one by its `align-content`:
    // to the end, or to the centre for the distributions that fall back to it; its absolute
    // children's static positions move with it. Content that overflows stays at the top.
    auto aligned = [](AlignContent align, std::vector<CaseNode> children, float height = 66) {
        CaseNode n = block(std::move(children));
        n.style.align_content = align;
        n.style.size.height = px(height);
        return n;
    };
    auto two = [] { return std::vector<CaseNode>{box(30, 10), with(box(30, 6), [](Style& s) { s.margin.top = px(4); })}; };
    CaseNode at_least = aligned(AlignContent::FlexEnd, {box(30, 10)});
    at_least.style.size.height = auto_length;
    at_least.style.min_size.height = px(40);
    return {make("block-content-aligned-by-align-content",
                 block({aligned(AlignContent::End, two()), aligned(AlignContent::Center, two()),
                        aligned(AlignContent::SpaceEvenly, two()), aligned(AlignContent::SpaceBetween, two()),
                        aligned(AlignContent::End, {box(30, 10), absolute(box(5, 5))}), std::move(at_least),
                        aligned(AlignContent::Center, {box(30, 30)}, 10)}),
                 {200, 500})};
}

}  // namespace vorn::layout::conformance

namespace vorn::layout::conformance {

std::vector<LayoutCase> set_height_in_a_wrapping_column_cases()
{
    // An item of a set height in a wrapping column whose width its content decides asks for the
    // width it has at that height, not at the height the column shrinks it to: a row 117 px high
    // holding a ratio child stretched to it asks for 175.5 px, and the column is that wide in a
    // line of its own width.
    auto column = [](FlexWrap wrap) {
        CaseNode row = flex({ratio(CaseNode{}, 1.5f)});
        row.style.size.height = px(117);
        CaseNode inner = flex({std::move(row)}, FlexDirection::Column);
        inner.style.flex_wrap = wrap;
        inner.style.size.height = px(46);
        CaseNode outer = flex({std::move(inner)}, FlexDirection::Column);
        outer.style.flex_wrap = FlexWrap::Wrap;
        outer.style.align_content = AlignContent::Start;
        outer.style.margin.bottom = px(10);
        return outer;
    };
    return {make("set-height-item-widens-a-wrapping-column",
                 block({column(FlexWrap::Wrap), column(FlexWrap::WrapReverse)}), {339.0f, 333.0f})};
}

}  // namespace vorn::layout::conformance

namespace vorn::layout::conformance {

std::vector<LayoutCase> grid_in_a_wrapping_column_cases()
{
    // A grid in a wrapping column measures its height at the width it has before its line
    // stretches it, and sizes its rows within that height: a scrolling ratio item with a
    // percentage max-height is as tall (and, through its ratio, as wide) as its row, 0 here; an
    // item with a percentage top margin in flexible rows fills no more than they share.
    auto wrapping = [](CaseNode grid, FlexWrap wrap) {
        CaseNode column = flex({std::move(grid)}, FlexDirection::ColumnReverse);
        column.style.flex_wrap = wrap;
        column.style.margin.bottom = px(20);
        return column;
    };
    CaseNode scrolling = ratio(CaseNode{}, 1.5f);
    scrolling.style.max_size.height = relative(0.1f);
    scrolling.style.overflow = {Overflow::Hidden, Overflow::Visible};
    CaseNode margined = block({with(CaseNode{}, [](Style& s) { s.margin.top = px(1); })});
    margined.style.margin.top = relative(0.05f);
    CaseNode shared = container(Display::Grid, {std::move(margined)});
    shared.style.grid_rows = GridTemplate{2, GridTrackMinSize::Zero};
    return {make("grid-rows-sized-within-a-wrapping-column",
                 block({wrapping(container(Display::Grid, {std::move(scrolling)}), FlexWrap::Wrap),
                        wrapping(std::move(shared), FlexWrap::WrapReverse)}),
                 {533.0f, 457.0f})};
}

}  // namespace vorn::layout::conformance
