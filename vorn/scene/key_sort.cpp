#include "vorn/scene/key_sort.h"

#include <array>

namespace vorn {

void sort_by_key(std::vector<SortKey>& keys, std::vector<SortKey>& scratch)
{
    std::uint64_t any = 0;
    std::uint64_t all = ~std::uint64_t{0};
    for (SortKey const& k : keys) {
        any |= k.first;
        all &= k.first;
    }
    std::uint64_t const varying = any ^ all;
    scratch.resize(keys.size());
    // Least significant byte first; each pass keeps the order of the one before among equal bytes.
    for (unsigned shift = 0; shift < 64; shift += 8) {
        if (((varying >> shift) & 0xff) == 0) {
            continue;
        }
        std::array<std::uint32_t, 256> start{};
        for (SortKey const& k : keys) {
            ++start[(k.first >> shift) & 0xff];
        }
        std::uint32_t sum = 0;
        for (std::uint32_t& s : start) {
            sum += std::exchange(s, sum);
        }
        for (SortKey const& k : keys) {
            scratch[start[(k.first >> shift) & 0xff]++] = k;
        }
        keys.swap(scratch);
    }
}

}  // namespace vorn
