#pragma once

#include <cstdint>
#include <vector>

namespace vorn {

// The node ids a frame has used. Cleared at every frame and filled with every node again, so it
// keeps its slots: a clear moves to the next frame's mark instead of freeing what each id took.
class A11yIdSet {
public:
    // False when `id` is already in the set.
    bool insert(std::uint64_t id);
    bool contains(std::uint64_t id) const;
    void clear();

private:
    struct Slot {
        std::uint64_t id = 0;
        // The frame whose id the slot holds; a slot of an earlier one is free.
        std::uint32_t frame = 0;
    };
    std::size_t start_of(std::uint64_t id) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::uint32_t frame_ = 1;
};

}  // namespace vorn
