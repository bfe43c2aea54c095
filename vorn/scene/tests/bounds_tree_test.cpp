#include "vorn/scene/bounds_tree.h"

#include <random>

#include <gtest/gtest.h>

namespace vorn {
namespace {

Bounds<ScaledPixels> rect(float x, float y, float w, float h)
{
    return {{ScaledPixels(x), ScaledPixels(y)}, {ScaledPixels(w), ScaledPixels(h)}};
}

TEST(BoundsTree, OrdersByOverlap)
{
    BoundsTree<ScaledPixels> tree;
    EXPECT_EQ(tree.insert(rect(0, 0, 10, 10)), 1u);   // empty tree
    EXPECT_EQ(tree.insert(rect(10, 0, 10, 10)), 1u);  // shares only an edge
    EXPECT_EQ(tree.insert(rect(5, 0, 10, 10)), 2u);   // overlaps both
    EXPECT_EQ(tree.insert(rect(100, 100, 5, 5)), 1u);
    EXPECT_EQ(tree.insert(rect(12, 2, 2, 2)), 3u);
    EXPECT_EQ(tree.insert(rect(0, 0, 1, 1)), 2u);  // overlaps only the first (1)
}

TEST(BoundsTree, OverlapWithOrdersOneAndThree)
{
    BoundsTree<ScaledPixels> tree;
    EXPECT_EQ(tree.insert(rect(0, 0, 10, 10)), 1u);
    EXPECT_EQ(tree.insert(rect(20, 0, 10, 10)), 1u);
    EXPECT_EQ(tree.insert(rect(22, 0, 2, 2)), 2u);
    EXPECT_EQ(tree.insert(rect(22, 0, 2, 2)), 3u);
    EXPECT_EQ(tree.insert(rect(5, 0, 20, 1)), 4u);  // overlaps orders 1 and 3
    EXPECT_EQ(tree.insert(rect(0, 5, 2, 2)), 2u);   // only the first
}

TEST(BoundsTree, FullNodeDeepensInsteadOfSplitting)
{
    BoundsTree<ScaledPixels> tree;
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(tree.insert(rect(i * 20.0f, 0, 10, 10)), 1u) << i;
    }
    // 13 leaves, the root, and one internal node pairing the 13th leaf with its best fit.
    EXPECT_EQ(tree.node_count(), 13u + 2u);
    EXPECT_EQ(tree.insert(rect(12 * 20.0f + 2, 2, 2, 2)), 2u);
    EXPECT_EQ(tree.insert(rect(11 * 20.0f + 2, 2, 2, 2)), 2u);
}

TEST(BoundsTree, NegativeZeroSortsBelowPositiveZero)
{
    BoundsTree<ScaledPixels> tree;
    EXPECT_EQ(tree.insert(rect(-0.0f, 0, 0.0f, 10)), 1u);
    // A zero-width rectangle at -0 does not reach into one starting at +0.
    EXPECT_EQ(tree.insert(rect(0.0f, 0, 10, 10)), 1u);
}

TEST(BoundsTree, MatchesBruteForceAndClearStartsOver)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0.0f, 500.0f);
    std::uniform_real_distribution<float> len(1.0f, 60.0f);
    BoundsTree<ScaledPixels> tree;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::pair<Bounds<ScaledPixels>, std::uint32_t>> inserted;
        for (int i = 0; i < 2000; ++i) {
            auto b = rect(pos(rng), pos(rng), len(rng), len(rng));
            std::uint32_t expected = 1;
            for (auto const& [other, order] : inserted) {
                if (BoundsTree<ScaledPixels>::overlaps(b, other)) {
                    expected = std::max(expected, order + 1);
                }
            }
            std::uint32_t got = tree.insert(b);
            ASSERT_EQ(got, expected) << "insertion " << i;
            inserted.emplace_back(b, got);
        }
        tree.clear();
        EXPECT_EQ(tree.node_count(), 0u);
    }
}

}  // namespace
}  // namespace vorn
