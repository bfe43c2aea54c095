// Sorting records by their 64-bit keys.

#include "vorn/scene/key_sort.h"

#include <algorithm>
#include <array>
#include <bit>

namespace vorn {

void sort_by_key(std::vector<SortKey>& keys, std::vector<SortKey>& scratch)
{
    std::uint64_t any = 0;
    std::uint64_t all = ~std::uint64_t{0};
    for (SortKey const& k : keys) {
        any |= k.first;
        all &= k.first;
    }
    std::uint64_t varying = any ^ all;
    if (varying == 0) {
        return;
    }
    // Only grown: lists of different sizes share the scratch, which would otherwise be filled
    // anew up to the larger one's size every frame.
    if (scratch.size() < keys.size()) {
        scratch.resize(keys.size());
    }
    // Least significant digit first; each pass keeps the order of the one before among equal
    // digits. A digit is the 11 bits from the lowest bit still to sort by, so a frame's orders,
    // which differ in about ten bits, take one pass, and its sprites' tiles one more.
    constexpr unsigned digit_bits = 11;
    constexpr std::uint64_t digit_mask = (std::uint64_t{1} << digit_bits) - 1;
    std::array<std::uint32_t, std::size_t{1} << digit_bits> start;
    SortKey* from = keys.data();
    SortKey* to = scratch.data();
    while (varying != 0) {
        unsigned const shift = static_cast<unsigned>(std::countr_zero(varying));
        varying = shift + digit_bits >= 64 ? 0 : varying & (~std::uint64_t{0} << (shift + digit_bits));
        start.fill(0);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ++start[(from[i].first >> shift) & digit_mask];
        }
        std::uint32_t sum = 0;
        for (std::uint32_t& s : start) {
            sum += std::exchange(s, sum);
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            to[start[(from[i].first >> shift) & digit_mask]++] = from[i];
        }
        std::swap(from, to);
    }
    // The sorted keys end in `keys` itself: trading the vectors instead would hand one list's
    // storage to the next list sorted with the same scratch, which then grows it every frame.
    if (from != keys.data()) {
        std::copy(from, from + keys.size(), keys.data());
    }
}

}  // namespace vorn
