// The key sort against a stable sort.

#include "vorn/scene/key_sort.h"

#include <algorithm>
#include <functional>
#include <random>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Keys shaped like a frame's (a draw order above, a sprite's tile below), like one list of equal
// keys, and spread over every byte: each sorts as a stable sort of the pairs does.
TEST(KeySort, MatchesAStableSortOfThePairs)
{
    std::mt19937_64 rng(5);
    auto draw_orders = [&] { return (rng() % 3000) << 32 | (rng() % 4); };
    auto equal = [&] { return std::uint64_t{7} << 32; };
    auto anything = [&] { return rng() >> (rng() % 64); };
    std::vector<SortKey> scratch;
    for (auto make : {std::function<std::uint64_t()>(draw_orders), std::function<std::uint64_t()>(equal),
                      std::function<std::uint64_t()>(anything)}) {
        for (std::size_t size : {0u, 1u, 2u, 5u, 300u, 5000u}) {
            std::vector<SortKey> keys;
            for (std::uint32_t i = 0; i < size; ++i) {
                keys.emplace_back(make(), i);
            }
            std::vector<SortKey> expected = keys;
            std::stable_sort(expected.begin(), expected.end(),
                             [](SortKey const& a, SortKey const& b) { return a.first < b.first; });
            sort_by_key(keys, scratch);
            ASSERT_EQ(keys, expected) << "size " << size;
        }
    }
}

}  // namespace
}  // namespace vorn
