// The layout tree's caches and relayouts.

#include "vorn/layout/layout_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vorn/layout/to_layout_style.h"

namespace vorn::layout {
namespace {

// Three rows of three text-like leaves in a column: each leaf is as wide as its characters and
// wraps to the width it is given.
struct TextColumn {
    LayoutTree tree;
    NodeIndex root = no_node;
    std::vector<NodeIndex> rows;
    std::vector<NodeIndex> leaves;
    std::vector<int> characters;  // by node index
    std::vector<int> measured;    // measure calls by node index
    std::vector<int> measured_widths;  // those that leave the width to the leaf

    TextColumn() { build(); }

    // Builds the column anew in the same tree (which keeps its storage), as a window does each frame.
    void build()
    {
        tree.clear();
        rows.clear();
        leaves.clear();
        Style leaf;
        leaf.flex_grow = 1.0f;
        Style row;
        row.display = Display::Flex;
        row.gap = {px(4), px(0)};
        for (int r = 0; r < 3; ++r) {
            std::vector<NodeIndex> children;
            for (int c = 0; c < 3; ++c) {
                children.push_back(tree.add(to_layout_style(leaf, px(16), 1.0f), {}, true));
                leaves.push_back(children.back());
            }
            rows.push_back(tree.add(to_layout_style(row, px(16), 1.0f), children, false));
        }
        Style column;
        column.display = Display::Flex;
        column.flex_direction = FlexDirection::Column;
        column.padding = Edges<DefiniteLength>::all(px(3));
        root = tree.add(to_layout_style(column, px(16), 1.0f), rows, false);
        characters.assign(tree.size(), 0);
        measured.assign(tree.size(), 0);
        measured_widths.assign(tree.size(), 0);
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            characters[leaves[i]] = 4 + static_cast<int>(i) * 5;
        }
    }

    void lay_out()
    {
        auto measure = [&](NodeIndex node, KnownSize known, Size<Space> available) {
            ++measured[node];
            measured_widths[node] += known.width ? 0 : 1;
            float natural = static_cast<float>(characters[node]) * 7.0f;
            float width = known.width            ? *known.width
                          : available.width.is_definite() ? std::min(natural, available.width.amount)
                          : available.width.kind == Space::Kind::MinContent ? 21.0f
                                                                            : natural;
            return Size<float>{width, std::ceil(natural / std::max(width, 7.0f)) * 18.0f};
        };
        compute_root_layout(tree, root, {Space::definite(160.0f), Space::max_content()}, measure);
    }
};

// After one leaf's content changes, the layout is what a cold layout of the changed tree gives,
// and the rows the change did not reach are answered from their caches without measuring again.
TEST(LayoutTreeTest, RelayoutAfterOneLeafChangedMatchesAColdLayoutAndSparesOtherRows)
{
    for (std::size_t changed = 0; changed < 9; ++changed) {
        TextColumn warm;
        warm.lay_out();
        NodeIndex leaf = warm.leaves[changed];
        warm.characters[leaf] += 9;
        warm.tree.mark_dirty(leaf);
        warm.measured.assign(warm.tree.size(), 0);
        warm.lay_out();

        TextColumn cold;
        cold.characters = warm.characters;
        cold.lay_out();
        for (NodeIndex node = 0; node < warm.tree.size(); ++node) {
            EXPECT_EQ(warm.tree.layout(node).location, cold.tree.layout(node).location) << changed << " " << node;
            EXPECT_EQ(warm.tree.layout(node).size, cold.tree.layout(node).size) << changed << " " << node;
        }
        for (std::size_t other = 0; other < 9; ++other) {
            if (other / 3 != changed / 3) {
                EXPECT_EQ(warm.measured[warm.leaves[other]], 0) << "leaf " << other << " after leaf " << changed;
            }
        }
        EXPECT_GT(warm.measured[leaf], 0);
    }
}

// A leaf's width never follows its height: a row given a height of its own finds its leaves'
// widths remembered from when its content decided its height, measuring none of them for their
// width again, and lays out as a cold layout of the same tree does.
TEST(LayoutTreeTest, ARowGivenAHeightFindsItsLeavesWidthsRemembered)
{
    Style tall;
    tall.display = Display::Flex;
    tall.gap = {px(4), px(0)};
    tall.size.height = px(90);
    TextColumn warm;
    warm.lay_out();
    warm.tree.set_style(warm.rows[1], to_layout_style(tall, px(16), 1.0f));
    warm.measured_widths.assign(warm.tree.size(), 0);
    warm.lay_out();

    TextColumn cold;
    cold.tree.set_style(cold.rows[1], to_layout_style(tall, px(16), 1.0f));
    cold.lay_out();
    for (NodeIndex node = 0; node < warm.tree.size(); ++node) {
        EXPECT_EQ(warm.tree.layout(node).location, cold.tree.layout(node).location) << node;
        EXPECT_EQ(warm.tree.layout(node).size, cold.tree.layout(node).size) << node;
    }
    EXPECT_EQ(warm.tree.layout(warm.leaves[4]).size.height, 90.0f);
    for (NodeIndex leaf : warm.leaves) {
        EXPECT_EQ(warm.measured_widths[leaf], 0) << leaf;
    }
}

// A tree cleared and built again reuses its nodes' storage, its results' slabs and its working
// memory: what it lays out is what a fresh tree gives.
TEST(LayoutTreeTest, ATreeBuiltAgainInItsOwnStorageLaysOutAsAFreshOne)
{
    TextColumn reused;
    reused.lay_out();
    reused.build();
    for (std::size_t i = 0; i < reused.leaves.size(); ++i) {
        reused.characters[reused.leaves[i]] = 30 - static_cast<int>(i) * 3;
    }
    reused.lay_out();

    TextColumn fresh;
    fresh.characters = reused.characters;
    fresh.lay_out();
    for (NodeIndex node = 0; node < fresh.tree.size(); ++node) {
        EXPECT_EQ(reused.tree.layout(node).location, fresh.tree.layout(node).location) << node;
        EXPECT_EQ(reused.tree.layout(node).size, fresh.tree.layout(node).size) << node;
    }
}

// A node keeps its latest results up to its capacity, each one findable; results forgotten on
// one node free their storage for another without the two nodes' results mixing.
TEST(LayoutTreeTest, RemembersTheLatestResultsAndReusesForgottenStorage)
{
    LayoutTree tree;
    NodeIndex a = tree.add({}, {}, true);
    NodeIndex b = tree.add({}, {}, true);
    auto result = [](float width) {
        CacheEntry entry{};
        entry.size = {width, 1.0f};
        return entry;
    };
    auto finds = [&](NodeIndex node, float width) {
        return tree.find_sizing(
                   node, [](std::uint8_t) { return true; },
                   [&](CacheEntry const& e) { return e.size.width == width; }) != nullptr;
    };
    int const stored = static_cast<int>(LayoutTree::sizing_capacity) + 5;
    for (int k = 0; k < stored; ++k) {
        tree.store_sizing(a, result(static_cast<float>(k)), 0);
    }
    for (int k = 0; k < stored; ++k) {
        EXPECT_EQ(finds(a, static_cast<float>(k)), k >= 5) << k;
    }

    tree.mark_dirty(a);
    for (int k = 0; k < 7; ++k) {
        tree.store_sizing(b, result(100.0f + static_cast<float>(k)), 0);
        tree.store_sizing(a, result(200.0f + static_cast<float>(k)), 0);
    }
    for (int k = 0; k < 7; ++k) {
        EXPECT_TRUE(finds(b, 100.0f + static_cast<float>(k))) << k;
        EXPECT_TRUE(finds(a, 200.0f + static_cast<float>(k))) << k;
        EXPECT_FALSE(finds(a, 100.0f + static_cast<float>(k))) << k;
        EXPECT_FALSE(finds(b, 200.0f + static_cast<float>(k))) << k;
    }
    EXPECT_FALSE(finds(a, 10.0f));
}

// Whether a child's height reads its parent's is kept as children are added and their styles
// change: a stale answer would let a remembered size serve a query whose percentages now resolve.
TEST(LayoutTreeTest, KnowsWhetherAChildsHeightIsAPercentageAsItsChildrenChange)
{
    auto height = [](Dimension h, Dimension max = Dimension::auto_()) {
        LayoutStyle style;
        style.size.height = h;
        style.max_size.height = max;
        return style;
    };
    LayoutTree tree;
    NodeIndex set = tree.add(height(Dimension::length(10)), {}, true);
    NodeIndex share = tree.add(height(Dimension::percent(0.5f)), {}, true);
    NodeIndex parent = tree.add({}, std::vector{set, share}, false);
    NodeIndex grandparent = tree.add({}, std::vector{parent}, false);
    EXPECT_TRUE(tree.children_read_height(parent));
    EXPECT_FALSE(tree.children_read_height(grandparent));
    EXPECT_FALSE(tree.children_read_height(set));

    tree.set_style(share, height(Dimension::auto_()));
    EXPECT_FALSE(tree.children_read_height(parent));
    tree.set_style(set, height(Dimension::length(10), Dimension::percent(1.0f)));
    EXPECT_TRUE(tree.children_read_height(parent));
    EXPECT_FALSE(tree.children_read_height(grandparent));
}

}  // namespace
}  // namespace vorn::layout
