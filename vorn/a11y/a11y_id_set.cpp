// The set of a frame's node ids, open addressing kept from frame to frame.

#include "vorn/a11y/a11y_node.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace vorn {

std::size_t A11yIdSet::start_of(std::uint64_t id) const
{
    // Ids are hashes already, but of what the element named; spread once more over the slots.
    return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slots_.size())));
}

bool A11yIdSet::contains(std::uint64_t id) const
{
    if (slots_.empty()) {
        return false;
    }
    std::size_t const mask = slots_.size() - 1;
    for (std::size_t i = start_of(id);; i = (i + 1) & mask) {
        Slot const& slot = slots_[i];
        if (slot.frame != frame_) {
            return false;
        }
        if (slot.id == id) {
            return true;
        }
    }
}

bool A11yIdSet::insert(std::uint64_t id)
{
    // At most half full, so that a probe ends soon at a free slot.
    if ((size_ + 1) * 2 > slots_.size()) {
        grow();
    }
    std::size_t const mask = slots_.size() - 1;
    for (std::size_t i = start_of(id);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.frame != frame_) {
            slot = {id, frame_};
            ++size_;
            return true;
        }
        if (slot.id == id) {
            return false;
        }
    }
}

void A11yIdSet::clear()
{
    size_ = 0;
    if (++frame_ == 0) {
        // The marks went round: every slot is made free by hand, once in four billion frames.
        for (Slot& slot : slots_) {
            slot.frame = 0;
        }
        frame_ = 1;
    }
}

void A11yIdSet::grow()
{
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(64, slots_.size() * 2)));
    std::uint32_t const frame = frame_;
    size_ = 0;
    for (Slot const& slot : old) {
        if (slot.frame == frame) {
            insert(slot.id);
        }
    }
}

}  // namespace vorn
