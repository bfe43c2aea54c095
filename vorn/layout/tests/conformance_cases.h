#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vorn/geometry/geometry.h"
#include "vorn/style/style.h"

// Layout cases shared by the conformance tests: random style trees drawn from a seed, hand-written
// trees per property, the same trees written as HTML with the same CSS for a browser, our own
// layout of them, and the browser's boxes kept as data.
namespace vorn::layout::conformance {

struct CaseNode {
    Style style;
    std::vector<CaseNode> children;
};

struct LayoutCase {
    std::string name;
    // The room the root has: the browser's containing box.
    Size<float> viewport{};
    CaseNode root;
};

// Every node's box relative to the case's containing box, in document order.
using Boxes = std::vector<Bounds<float>>;

LayoutCase generated_case(std::uint64_t seed);
// A tree from the wider generator: ratios without a set size, percentage limits and margins, and
// more absolutely positioned boxes.
LayoutCase widened_case(std::uint64_t seed);
std::vector<LayoutCase> hand_written_cases();
std::vector<LayoutCase> ratio_and_absolute_cases();
// Hand-written trees of absolutely positioned boxes' room and alignment, and of wrapping columns.
std::vector<LayoutCase> static_position_and_column_wrap_cases();
// Hand-written trees of wrapping columns measured as items of a column.
std::vector<LayoutCase> measured_column_wrap_cases();
// A hand-written tree of relatively positioned boxes shifted by their insets.
std::vector<LayoutCase> relative_shift_cases();
// A hand-written tree of absolute boxes whose ratio gives their width, clipping their content or not.
std::vector<LayoutCase> clipped_ratio_cases();
// Hand-written trees of grids whose rows are sized within their min and max heights.
std::vector<LayoutCase> bounded_grid_cases();
// A hand-written tree of a grid column sized from a wrapping column at its row's height.
std::vector<LayoutCase> column_from_rows_cases();
// A hand-written tree of column items whose automatic minimum their ratio gives.
std::vector<LayoutCase> ratio_minimum_cases();
// A hand-written tree of absolute ratio boxes that clip across beside an axis that scrolls.
std::vector<LayoutCase> clipped_beside_scrolling_cases();
// A hand-written tree of percentages of a width fitted to the content in a grid area.
std::vector<LayoutCase> percentage_of_fitted_width_cases();
// A hand-written tree of grid rows that grow past the grid's max-height for a ratio item.
std::vector<LayoutCase> ratio_rows_past_max_height_cases();
// A hand-written tree of ratio items of wrapping rows whose children's heights are percentages.
std::vector<LayoutCase> ratio_in_wrapping_row_cases();
// A hand-written tree of grid items spanning a column whose growth limit is set and an auto one.
std::vector<LayoutCase> spanning_past_a_set_limit_cases();
// A hand-written tree of ratio grid items fitted by auto margins whose minimum height is a percentage.
std::vector<LayoutCase> fitted_ratio_minimum_cases();
// A hand-written tree of scrolling ratio items whose ratio carries a minimum past a ratio grid's width.
std::vector<LayoutCase> scrolling_ratio_item_cases();
// A hand-written tree of stretched ratio grid items capped by a max-height, beside their content.
std::vector<LayoutCase> stretched_ratio_content_floor_cases();
// A hand-written tree of a ratio item spanning flexible columns beside a padded item.
std::vector<LayoutCase> ratio_item_across_flexible_columns_cases();
// A hand-written tree of a wrapping ratio column stretched across a column.
std::vector<LayoutCase> stretched_ratio_column_wrap_cases();
// A hand-written tree of a stretched ratio grid item with a percentage top margin.
std::vector<LayoutCase> stretched_ratio_item_beside_its_margin_cases();
// A hand-written tree of a ratio flex column stretched down a flexible grid row.
std::vector<LayoutCase> ratio_column_stretched_in_a_row_cases();
// A hand-written tree of absolute boxes aligned between insets past the edges of scrollers.
std::vector<LayoutCase> aligned_in_a_scroller_cases();
// A hand-written tree of grid rows a max-height cuts short for a stretched ratio item.
std::vector<LayoutCase> ratio_row_under_max_height_cases();
// A hand-written tree of blocks whose content their `align-content` moves down.
std::vector<LayoutCase> aligned_block_content_cases();
// A hand-written tree of an item of a set height widening the wrapping column it shrinks in.
std::vector<LayoutCase> set_height_in_a_wrapping_column_cases();
// A hand-written tree of grids sizing their rows within the height a wrapping column gives them.
std::vector<LayoutCase> grid_in_a_wrapping_column_cases();

// The browser's boxes are kept as data for the first seeds and for the later seeds of the peer
// run that once differed from it; the peer run checks every seed up to `peer_seed_count`.
inline constexpr std::size_t generated_case_count = 600;
inline constexpr std::size_t peer_seed_count = 3000;
std::vector<std::uint64_t> const& kept_later_seeds();
// The wider generator's seeds up to `peer_seed_count` kept as data: those that once differed.
std::vector<std::uint64_t> const& kept_widened_seeds();
// The cases kept as data, in the data's order: the first seeds, the hand-written cases, the later
// kept seeds, the hand-written cases of ratios, percentage limits and absolute boxes, the kept
// seeds of the wider generator, the hand-written cases of static positions and wrapping columns,
// the trees of later surveys that differed, the hand-written cases of measured wrapping columns, of
// relative shifts, of clipped ratio boxes, of bounded grids, of a column sized from its rows, of
// ratio minimums, of ratio boxes clipped beside a scrolling axis, of percentages of a fitted width,
// of grid rows grown past a max-height, of ratio items of wrapping rows, of items spanning past a set
// growth limit, of fitted ratio items with a percentage minimum and of scrolling ratio items in a
// ratio grid of stretched ratio items beside their content, of a ratio item
// spanning flexible columns of a wrapping ratio column stretched across a column, of a
// stretched ratio item with a percentage top margin, of a ratio column stretched down a row, of
// absolute boxes aligned past a scroller's edge, of ratio rows a max-height cuts short, of
// blocks whose content their `align-content` moves, of an item of a set height widening a
// wrapping column and of grids sizing their rows in a wrapping column.
// Each keeps its place on the browser's page, so the browser rounds its boxes alike every time.
std::vector<LayoutCase> kept_cases();
// The rest of the peer run's seeds of both generators, checked against the browser without being kept.
std::vector<LayoutCase> unkept_peer_cases();

Boxes layout_boxes(LayoutCase const& layout_case);
// The boxes of `then` laid out in the tree of `first` (a tree of the same shape) once that was laid
// out: its nodes whose styles differ restyled, and laid out again in `then`'s room, as a window
// lays out its tree again after a change.
Boxes relaid_boxes(LayoutCase const& first, LayoutCase const& then);

// One HTML page with every case; its script writes each case's boxes between markers.
std::string cases_html(std::vector<LayoutCase> const& cases);
// The boxes the page wrote, by case name, in the order of `cases`.
std::vector<Boxes> parse_browser_output(std::string const& dumped_dom, std::vector<LayoutCase> const& cases);

// The browser's boxes of one case, and whether our layout agreed with them when they were kept.
struct KeptCase {
    std::string name;
    bool agrees = true;
    Boxes boxes;
};

// The kept data: one "case <name> <count> agrees|differs" line, then one "x y width height" (or
// "hidden") line per box. Cases that differ are the layout's open divergences from the browser;
// every case that agrees must go on agreeing.
std::string write_expected(std::vector<LayoutCase> const& cases, std::vector<Boxes> const& boxes);
std::vector<KeptCase> read_expected(std::string const& text);

// The first box that differs by more than the tolerance, described; empty when all agree.
std::string compare_boxes(Boxes const& ours, Boxes const& expected, float tolerance);

// A debug text of a case's tree with its CSS, for failure messages.
std::string describe_case(LayoutCase const& layout_case);

}  // namespace vorn::layout::conformance
