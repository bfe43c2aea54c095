#include "vorn/layout/tests/case_builders.h"

// Hand-written trees for aspect ratios, percentage limits and margins, and absolutely positioned
// boxes: each shows one way the layout once placed such a box apart from the browser.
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

}  // namespace vorn::layout::conformance
