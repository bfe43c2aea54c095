// The layout facility over a window-sized tree of 10,000 nodes: nested rows and columns whose
// leaves measure like text (a run of characters that wraps to the width it is given). Cold lays
// out a fresh tree; warm lays out again after one leaf's text changed, with every other subtree
// answered from its measurement cache.
#include <benchmark/benchmark.h>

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

// Rows of columns of rows ... down to text leaves: 10 x 10 x 10 x 10 leaves plus their parents.
NodeIndex build(TextTree& t, int depth, int& counter)
{
    if (depth == 4) {
        Style leaf;
        leaf.flex_grow = 1.0f;
        leaf.flex_shrink = 1.0f;
        NodeIndex index = t.tree.add(to_layout_style(leaf, px(16), 1.0f), {}, true);
        t.characters.resize(index + 1);
        t.characters[index] = 5 + (counter++ * 7) % 60;
        t.leaves.push_back(index);
        return index;
    }
    std::vector<NodeIndex> children;
    for (int i = 0; i < 10; ++i) {
        children.push_back(build(t, depth + 1, counter));
    }
    Style style;
    style.display = Display::Flex;
    style.flex_direction = depth % 2 == 0 ? FlexDirection::Row : FlexDirection::Column;
    style.gap = {px(4), px(2)};
    style.padding = Edges<DefiniteLength>::all(px(2));
    style.flex_grow = 1.0f;
    NodeIndex index = t.tree.add(to_layout_style(style, px(16), 1.0f), children, false);
    t.characters.resize(index + 1);
    return index;
}

void build_tree(TextTree& t)
{
    t.tree.clear();
    t.leaves.clear();
    t.characters.clear();
    int counter = 0;
    t.root = build(t, 0, counter);
}

void lay_out(TextTree& t)
{
    auto measure = [&](NodeIndex node, KnownSize const& known, Size<Space> available) {
        return measure_text(t.characters[node], known, available);
    };
    compute_root_layout(t.tree, t.root, {Space::definite(1600.0f), Space::definite(1000.0f)}, measure);
}

void BM_LayoutCold(benchmark::State& state)
{
    TextTree t;
    for (auto _ : state) {
        build_tree(t);
        lay_out(t);
        benchmark::DoNotOptimize(t.tree.layout(t.root).size);
    }
    state.counters["nodes"] = static_cast<double>(t.tree.size());
}
BENCHMARK(BM_LayoutCold)->Unit(benchmark::kMillisecond);

void BM_LayoutWarmAfterOneLeafChanged(benchmark::State& state)
{
    TextTree t;
    build_tree(t);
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
BENCHMARK(BM_LayoutWarmAfterOneLeafChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
