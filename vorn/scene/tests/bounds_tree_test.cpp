// The bounds tree's draw orders against a plain reference.

#include "vorn/scene/bounds_tree.h"
#include "vorn/geometry/tests/test_geometry.h"

#include <array>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::scaled_rect;

// The tree the orders were first given by, written plainly: leaves and inner nodes in one list,
// rectangles as floats compared by their total order, every child looked at one by one, and a full
// node deepening instead of splitting. The tree under test must answer the same orders, whatever
// shape it takes.
class ReferenceTree {
public:
    std::uint32_t insert(Bounds<ScaledPixels> const& b)
    {
        Rect const r{b.origin.x, b.origin.y, b.origin.x + b.size.width, b.origin.y + b.size.height};
        std::uint32_t m = 0;
        if (root_ && max_leaf_ && overlaps(r, nodes_[*max_leaf_].rect)) {
            m = nodes_[*max_leaf_].max_order;
        } else if (root_) {
            std::vector<std::size_t> stack{*root_};
            while (!stack.empty()) {
                Node const& node = nodes_[stack.back()];
                stack.pop_back();
                if (node.max_order <= m || !overlaps(node.rect, r)) {
                    continue;
                }
                if (node.leaf) {
                    m = std::max(m, node.max_order);
                }
                for (std::size_t i = 0; i < node.count; ++i) {
                    if (nodes_[node.children[i]].max_order > m) {
                        stack.push_back(node.children[i]);
                    }
                }
            }
        }
        std::uint32_t const order = m + 1;
        std::size_t const n = nodes_.size();
        nodes_.push_back(Node{true, r, order, {}, 0});
        link(n, r, order);
        if (!max_leaf_ || nodes_[*max_leaf_].max_order < order) {
            max_leaf_ = n;
        }
        return order;
    }

private:
    struct Rect {
        ScaledPixels x0, y0, x1, y1;
    };
    struct Node {
        bool leaf;
        Rect rect;
        std::uint32_t max_order;
        std::array<std::size_t, 12> children;
        std::size_t count;
    };

    static bool overlaps(Rect const& a, Rect const& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
    static Rect united(Rect const& a, Rect const& b)
    {
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }
    static ScaledPixels half_perimeter(Rect const& r) { return (r.x1 - r.x0) + (r.y1 - r.y0); }

    std::size_t pair(std::size_t existing, std::size_t fresh)
    {
        bool const fresh_higher = nodes_[fresh].max_order > nodes_[existing].max_order;
        Node node{false, united(nodes_[existing].rect, nodes_[fresh].rect),
                  std::max(nodes_[existing].max_order, nodes_[fresh].max_order), {}, 2};
        node.children[0] = fresh_higher ? existing : fresh;
        node.children[1] = fresh_higher ? fresh : existing;
        nodes_.push_back(node);
        return nodes_.size() - 1;
    }

    void link(std::size_t n, Rect const& r, std::uint32_t order)
    {
        if (!root_) {
            root_ = n;
            return;
        }
        if (nodes_[*root_].leaf) {
            root_ = pair(*root_, n);
            return;
        }
        std::vector<std::size_t> path;
        std::vector<std::size_t> came_through;
        std::size_t t = *root_;
        std::size_t e = 0;
        while (true) {
            path.push_back(t);
            e = 0;
            for (std::size_t i = 1; i < nodes_[t].count; ++i) {
                if (half_perimeter(united(nodes_[nodes_[t].children[i]].rect, r)) <
                    half_perimeter(united(nodes_[nodes_[t].children[e]].rect, r))) {
                    e = i;
                }
            }
            came_through.push_back(e);
            std::size_t const chosen = nodes_[t].children[e];
            if (nodes_[chosen].leaf) {
                break;
            }
            t = chosen;
        }
        Node& parent = nodes_[t];
        if (parent.count == 12) {
            std::size_t const inner = pair(parent.children[e], n);
            Node& grown = nodes_[t];
            grown.children[e] = inner;
            if (nodes_[inner].max_order > grown.max_order) {
                std::swap(grown.children[e], grown.children[11]);
            }
        } else {
            parent.children[parent.count++] = n;
            if (!(order > parent.max_order)) {
                std::swap(parent.children[parent.count - 1], parent.children[parent.count - 2]);
            }
        }
        for (std::size_t i = path.size(); i-- > 0;) {
            Node& node = nodes_[path[i]];
            node.rect = united(node.rect, r);
            if (node.max_order < order) {
                node.max_order = order;
                if (i + 1 < path.size()) {
                    std::size_t const via = std::find(node.children.begin(), node.children.begin() + node.count,
                                                      path[i + 1]) - node.children.begin();
                    std::swap(node.children[via], node.children[node.count - 1]);
                }
            }
        }
    }

    std::optional<std::size_t> root_;
    std::optional<std::size_t> max_leaf_;
    std::vector<Node> nodes_;
};

// Inserts every rectangle into both trees; the orders must agree at every step.
void expect_same_orders(std::vector<Bounds<ScaledPixels>> const& rects)
{
    BoundsTree<ScaledPixels> tree;
    ReferenceTree reference;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        ASSERT_EQ(tree.insert(rects[i]), reference.insert(rects[i])) << "insertion " << i;
    }
    EXPECT_EQ(tree.size(), rects.size());
}

// A window's worth of boxes nested in boxes, as flex layouts give them: a board, cards in rows,
// each card a column of rows of leaves. Many rectangles lie inside one another and side by side.
std::vector<Bounds<ScaledPixels>> nested_cards(int cards)
{
    std::vector<Bounds<ScaledPixels>> rects{scaled_rect(0, 0, 1200, 1000)};
    for (int c = 0; c < cards; ++c) {
        float const x = static_cast<float>(c % 14) * 84.0f;
        float const y = static_cast<float>(c / 14) * 44.0f;
        rects.push_back(scaled_rect(x, y, 80, 40));
        rects.push_back(scaled_rect(x + 1, y + 1, 78, 38));
        for (int row = 0; row < 3; ++row) {
            float const ry = y + 3 + static_cast<float>(row) * 10.0f;
            rects.push_back(scaled_rect(x + 3, ry, 74, 8));
            for (int leaf = 0; leaf < 5; ++leaf) {
                rects.push_back(scaled_rect(x + 3 + static_cast<float>(leaf) * 13.0f, ry, 12, 8));
            }
        }
    }
    return rects;
}

TEST(BoundsTree, AnswersTheOrdersOfTheDeepeningTree)
{
    expect_same_orders(nested_cards(100));

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(0.0f, 400.0f);
    std::uniform_real_distribution<float> len(0.5f, 80.0f);
    std::vector<Bounds<ScaledPixels>> scattered;
    for (int i = 0; i < 3000; ++i) {
        // Some rectangles repeat earlier ones exactly, so equal costs and equal orders occur.
        scattered.push_back(i > 10 && i % 7 == 0 ? scattered[rng() % scattered.size()]
                                                 : scaled_rect(pos(rng), pos(rng), len(rng), len(rng)));
    }
    expect_same_orders(scattered);
}

// Rectangles with minus zero, no area, a negative size, infinite or not-a-number corners, and
// corners so far apart that sizes overflow: the tree still orders exactly as before.
TEST(BoundsTree, UnusualRectanglesKeepTheirOrdersToo)
{
    float const inf = std::numeric_limits<float>::infinity();
    float const nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Bounds<ScaledPixels>> unusual{scaled_rect(-0.0f, 0, 0, 10), scaled_rect(0, 0, 0, 0),     scaled_rect(5, 5, -3, 4),
                                              scaled_rect(-inf, 0, inf, 1), scaled_rect(nan, 2, 3, 4),   scaled_rect(1, 1, nan, 1),
                                              scaled_rect(-3e38f, -3e38f, inf, inf), scaled_rect(0, -0.0f, 1, 0)};
    std::mt19937 rng(9);
    std::vector<Bounds<ScaledPixels>> rects = nested_cards(20);
    for (int i = 0; i < 400; ++i) {
        rects.insert(rects.begin() + static_cast<std::ptrdiff_t>(rng() % rects.size()), unusual[rng() % unusual.size()]);
    }
    expect_same_orders(rects);
    // A rectangle of negative size still overlaps one spanning it, across several tiles, whether it
    // is inserted first or queries second.
    for (bool inverted_first : {true, false}) {
        BoundsTree<ScaledPixels> tree;
        Bounds<ScaledPixels> const inverted = scaled_rect(100, 110, -60, -70);
        Bounds<ScaledPixels> const spanning = scaled_rect(20, 20, 100, 100);
        EXPECT_EQ(tree.insert(inverted_first ? inverted : spanning), 1u);
        // The highest so far lies elsewhere, so the query cannot stop at it.
        EXPECT_EQ(tree.insert(scaled_rect(500, 500, 10, 10)), 1u);
        EXPECT_EQ(tree.insert(scaled_rect(500, 500, 10, 10)), 2u);
        EXPECT_EQ(tree.insert(inverted_first ? spanning : inverted), 2u) << inverted_first;
    }
    // Each unusual rectangle alone among ordinary ones.
    for (Bounds<ScaledPixels> const& odd : unusual) {
        std::vector<Bounds<ScaledPixels>> one = nested_cards(12);
        one.insert(one.begin() + 40, odd);
        expect_same_orders(one);
    }
}

TEST(BoundsTree, OrdersByOverlap)
{
    BoundsTree<ScaledPixels> tree;
    EXPECT_EQ(tree.insert(scaled_rect(0, 0, 10, 10)), 1u);   // empty tree
    EXPECT_EQ(tree.insert(scaled_rect(10, 0, 10, 10)), 1u);  // shares only an edge
    EXPECT_EQ(tree.insert(scaled_rect(5, 0, 10, 10)), 2u);   // overlaps both
    EXPECT_EQ(tree.insert(scaled_rect(100, 100, 5, 5)), 1u);
    EXPECT_EQ(tree.insert(scaled_rect(12, 2, 2, 2)), 3u);
    EXPECT_EQ(tree.insert(scaled_rect(0, 0, 1, 1)), 2u);  // overlaps only the first (1)
}

TEST(BoundsTree, OverlapWithOrdersOneAndThree)
{
    BoundsTree<ScaledPixels> tree;
    EXPECT_EQ(tree.insert(scaled_rect(0, 0, 10, 10)), 1u);
    EXPECT_EQ(tree.insert(scaled_rect(20, 0, 10, 10)), 1u);
    EXPECT_EQ(tree.insert(scaled_rect(22, 0, 2, 2)), 2u);
    EXPECT_EQ(tree.insert(scaled_rect(22, 0, 2, 2)), 3u);
    EXPECT_EQ(tree.insert(scaled_rect(5, 0, 20, 1)), 4u);  // overlaps orders 1 and 3
    EXPECT_EQ(tree.insert(scaled_rect(0, 5, 2, 2)), 2u);   // only the first
}

// A page of glyph runs: thousands of touching rectangles in lines, over the boxes they sit in,
// with a window background and panels under them all (the rectangles filed apart from the tiles)
// and a scroll of content reaching far above, left of and beyond the window (the edge tiles).
TEST(BoundsTree, CrowdedWideAndFarRectanglesOrderAsTheReference)
{
    std::vector<Bounds<ScaledPixels>> page{scaled_rect(0, 0, 1600, 1200), scaled_rect(0, 0, 300, 1200), scaled_rect(300, 0, 1300, 60)};
    for (int line = 0; line < 100; ++line) {
        page.push_back(scaled_rect(300, 60 + line * 12.0f, 1300, 12));
        for (int glyph = 0; glyph < 150; ++glyph) {
            page.push_back(scaled_rect(310 + glyph * 8.0f, 60 + line * 12.0f + 1, 8, 10));
        }
        if (line % 10 == 0) {
            page.push_back(scaled_rect(300, 0, 1300, 1200));  // a selection wash over everything so far
        }
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> far(-20000.0f, 20000.0f);
    std::uniform_real_distribution<float> len(1.0f, 9000.0f);
    for (int i = 0; i < 1500; ++i) {
        page.push_back(scaled_rect(far(rng), far(rng), len(rng), i % 3 == 0 ? 10.0f : len(rng)));
    }
    expect_same_orders(page);
}

TEST(BoundsTree, NegativeZeroSortsBelowPositiveZero)
{
    BoundsTree<ScaledPixels> tree;
    EXPECT_EQ(tree.insert(scaled_rect(-0.0f, 0, 0.0f, 10)), 1u);
    // A zero-width rectangle at -0 does not reach into one starting at +0.
    EXPECT_EQ(tree.insert(scaled_rect(0.0f, 0, 10, 10)), 1u);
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
            auto b = scaled_rect(pos(rng), pos(rng), len(rng), len(rng));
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
        EXPECT_EQ(tree.size(), 0u);
    }
}

// Blocks (a rectangle covering the ones after it, with their orders known as rises above the
// first's) mixed with single insertions, a block first of all and blocks of one, of a full node
// and of more than a node holds, some wide enough to be filed apart from the tiles: the first of
// a block gets the order a single insertion would give, and every later insertion still finds the
// highest order it overlaps.
TEST(BoundsTree, BlocksAnswerLikeTheirRectanglesOneByOne)
{
    std::mt19937 rng(23);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto count = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    BoundsTree<ScaledPixels> tree;
    for (int round = 0; round < 20; ++round) {
        std::vector<std::pair<Bounds<ScaledPixels>, std::uint32_t>> inserted;
        auto expected_order = [&](Bounds<ScaledPixels> const& b) {
            std::uint32_t expected = 1;
            for (auto const& [other, order] : inserted) {
                if (BoundsTree<ScaledPixels>::overlaps(b, other)) {
                    expected = std::max(expected, order + 1);
                }
            }
            return expected;
        };
        for (int step = 0; step < 150; ++step) {
            if (step == 0 || count(0, 2) == 0) {
                float const most = count(0, 4) == 0 ? 500.0f : 120.0f;
                Bounds<ScaledPixels> const outer = scaled_rect(uniform(0, 700), uniform(0, 700), uniform(20, most), uniform(20, most));
                std::vector<Bounds<ScaledPixels>> block{outer};
                std::vector<std::uint32_t> rises{0};
                int const size = std::array{1, 2, 12, 13, 30, 150}[static_cast<std::size_t>(count(0, 5))];
                for (int i = 1; i < size; ++i) {
                    float const w = uniform(0, outer.size.width.value);
                    float const h = uniform(0, outer.size.height.value);
                    block.push_back(scaled_rect(outer.origin.x.value + uniform(0, outer.size.width.value - w),
                                         outer.origin.y.value + uniform(0, outer.size.height.value - h), w, h));
                    rises.push_back(static_cast<std::uint32_t>(count(1, 5)));
                }
                std::uint32_t const first = expected_order(outer);
                ASSERT_EQ(tree.insert_block(block, rises), first) << "round " << round << " step " << step;
                for (std::size_t i = 0; i < block.size(); ++i) {
                    inserted.emplace_back(block[i], first + rises[i]);
                }
            } else {
                Bounds<ScaledPixels> const b = scaled_rect(uniform(0, 800), uniform(0, 800), uniform(1, 80), uniform(1, 80));
                std::uint32_t const expected = expected_order(b);
                ASSERT_EQ(tree.insert(b), expected) << "round " << round << " step " << step;
                inserted.emplace_back(b, expected);
            }
        }
        tree.clear();
    }
}

}  // namespace
}  // namespace vorn
