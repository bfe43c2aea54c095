// The layout facility over a window-sized tree of 10,000 nodes: nested rows and columns whose
// leaves measure like text (a run of characters that wraps to the width it is given). Cold lays
// out a fresh tree; warm lays out again after one leaf's text changed, with every other subtree
// answered from its measurement cache, in the tree of 11,111 nodes and in one ten times larger
// (a level more), whose figure should grow with the levels, not with the nodes. Grid lays out a
// column of card grids, as the library shows its projects: tracks sized from the cards' text,
// each card a title over a description.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "vorn/layout/layout_tree.h"
#include "vorn/layout/to_layout_style.h"

namespace {

using namespace vorn;
using namespace vorn::layout;

constexpr float char_width = 7.0f;
constexpr float line_height = 18.0f;

struct TextTree {
    LayoutTree tree;
    NodeIndex root = no_node;
    std::vector<NodeIndex> leaves;
    // The number of characters of each measured node, by node index.
    std::vector<int> characters;
};

Size<float> measure_text(int characters, KnownSize const& known, Size<Space> available)
{
    float natural = static_cast<float>(characters) * char_width;
    float width = natural;
    if (known.width) {
        width = *known.width;
    } else if (available.width.is_definite()) {
        width = std::min(natural, available.width.amount);
    } else if (available.width.kind == Space::Kind::MinContent) {
        width = 8.0f * char_width;  // the longest word
    }
    float lines = std::max(1.0f, std::ceil(natural / std::max(width, char_width)));
    return {width, lines * line_height};
}

// The styles of the generated tree, made once: building a framework `Style` is the element's work,
// not the layout's, while converting one and adding the node are the layout's and stay per node.
struct TreeStyles {
    Style leaf;
    Style parents[2];  // a row, then a column

    TreeStyles()
    {
        leaf.flex_grow = 1.0f;
        leaf.flex_shrink = 1.0f;
        for (int i = 0; i < 2; ++i) {
            parents[i].display = Display::Flex;
            parents[i].flex_direction = i == 0 ? FlexDirection::Row : FlexDirection::Column;
            parents[i].gap = {px(4), px(2)};
            parents[i].padding = Edges<DefiniteLength>::all(px(2));
            parents[i].flex_grow = 1.0f;
        }
    }
};

// Rows of columns of rows ... down to text leaves: 10 per parent, `levels` deep (four levels
// give 10 x 10 x 10 x 10 leaves plus their parents).
NodeIndex build(TextTree& t, TreeStyles const& styles, int depth, int levels, int& counter)
{
    if (depth == levels) {
        NodeIndex index = t.tree.add(to_layout_style(styles.leaf, px(16), 1.0f), {}, true);
        t.characters[index] = 5 + (counter++ * 7) % 60;
        t.leaves.push_back(index);
        return index;
    }
    std::array<NodeIndex, 10> children;
    for (NodeIndex& child : children) {
        child = build(t, styles, depth + 1, levels, counter);
    }
    return t.tree.add(to_layout_style(styles.parents[depth % 2], px(16), 1.0f), children, false);
}

void build_tree(TextTree& t, int levels = 4)
{
    static TreeStyles const styles;
    t.tree.clear();
    t.leaves.clear();
    // One count per node, sized up front: ten to a level, and a parent over each ten.
    std::size_t nodes = 0;
    for (int level = 0, width = 1; level <= levels; ++level, width *= 10) {
        nodes += static_cast<std::size_t>(width);
    }
    t.characters.assign(nodes, 0);
    int counter = 0;
    t.root = build(t, styles, 0, levels, counter);
}

void lay_out(TextTree& t)
{
    auto measure = [&](NodeIndex node, KnownSize const& known, Size<Space> available) {
        return measure_text(t.characters[node], known, available);
    };
    compute_root_layout(t.tree, t.root, {Space::definite(1600.0f), Space::definite(1000.0f)}, measure);
}

// Lays out a tree that `build` makes anew on every iteration.
void lay_out_cold(benchmark::State& state, void (*build)(TextTree&))
{
    TextTree t;
    for (auto _ : state) {
        build(t);
        lay_out(t);
        benchmark::DoNotOptimize(t.tree.layout(t.root).size);
    }
    state.counters["nodes"] = static_cast<double>(t.tree.size());
}

void BM_LayoutCold(benchmark::State& state)
{
    lay_out_cold(state, [](TextTree& t) { build_tree(t); });
}
BENCHMARK(BM_LayoutCold)->Unit(benchmark::kMillisecond);

void BM_LayoutWarmAfterOneLeafChanged(benchmark::State& state)
{
    TextTree t;
    build_tree(t, static_cast<int>(state.range(0)));
    lay_out(t);
    std::size_t next = 0;
    for (auto _ : state) {
        NodeIndex leaf = t.leaves[next++ % t.leaves.size()];
        t.characters[leaf] += 3;
        t.tree.mark_dirty(leaf);
        lay_out(t);
        benchmark::DoNotOptimize(t.tree.layout(leaf).size);
    }
    state.counters["nodes"] = static_cast<double>(t.tree.size());
}
// What one change costs depends on the text the leaves have reached (once a column's rows overflow
// it, a row that grows moves no other), so both trees take the same changes from the cold tree:
// left to pick the iterations, the framework ran ten times more in the smaller tree, whose leaves
// then grew past where the larger tree's had.
BENCHMARK(BM_LayoutWarmAfterOneLeafChanged)->Arg(4)->Arg(5)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

// A column of 20 grids of 48 cards each, four columns of minmax(min-content, 1fr).
void build_card_grids(TextTree& t)
{
    t.tree.clear();
    t.leaves.clear();
    t.characters.clear();
    int counter = 0;
    auto text = [&](int characters) {
        NodeIndex index = t.tree.add(to_layout_style(Style{}, px(16), 1.0f), {}, true);
        t.characters.resize(index + 1);
        t.characters[index] = characters;
        t.leaves.push_back(index);
        return index;
    };
    auto parent = [&](Style const& style, std::vector<NodeIndex> const& children) {
        NodeIndex index = t.tree.add(to_layout_style(style, px(16), 1.0f), children, false);
        t.characters.resize(index + 1);
        return index;
    };
    Style card;
    card.display = Display::Flex;
    card.flex_direction = FlexDirection::Column;
    card.gap = {px(0), px(4)};
    card.padding = Edges<DefiniteLength>::all(px(8));
    Style grid;
    grid.display = Display::Grid;
    grid.grid_cols = GridTemplate{4, GridTrackMinSize::MinContent};
    grid.gap = {px(12), px(12)};
    std::vector<NodeIndex> grids;
    for (int g = 0; g < 20; ++g) {
        std::vector<NodeIndex> cards;
        for (int c = 0; c < 48; ++c) {
            int const n = counter++;
            cards.push_back(parent(card, {text(8 + (n * 5) % 30), text(20 + (n * 13) % 140)}));
        }
        grids.push_back(parent(grid, cards));
    }
    Style page;
    page.display = Display::Flex;
    page.flex_direction = FlexDirection::Column;
    page.gap = {px(0), px(24)};
    page.padding = Edges<DefiniteLength>::all(px(16));
    t.root = parent(page, grids);
}

void BM_GridLayoutCold(benchmark::State& state) { lay_out_cold(state, build_card_grids); }
BENCHMARK(BM_GridLayoutCold)->Unit(benchmark::kMillisecond);
