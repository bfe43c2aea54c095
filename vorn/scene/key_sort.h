#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vorn {

// A 64-bit sort key and the position of the record it belongs to.
using SortKey = std::pair<std::uint64_t, std::uint32_t>;

// Sorts `keys` by key, stably: keys built in position order come out as sorting the pairs would.
// A frame's keys are draw orders of a few thousand at most (and, for sprites, a tile below them),
// so only a few of their bits ever differ; a radix pass runs for each 11-bit digit that holds
// some, which is much cheaper than comparing. `scratch` keeps its storage for the next sort.
void sort_by_key(std::vector<SortKey>& keys, std::vector<SortKey>& scratch);

}  // namespace vorn
