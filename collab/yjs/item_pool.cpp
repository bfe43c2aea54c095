// The growing blocks a document's items are made in.

#include "collab/yjs/item_pool.h"

#include <algorithm>
#include <new>

#include <sanitizer/asan_interface.h>

namespace collab::yjs {
namespace {

// The first block fits a short page's items; each next one doubles, up to a size that the
// allocator still serves from its heap (about 70 KiB): larger blocks were mapped fresh from the
// system for every document and given back when it closed, each page faulting in again.
constexpr std::size_t first_block = 16;
constexpr std::size_t largest_block = 256;

}  // namespace

ItemPool::~ItemPool()
{
    for (Item* item : released_) {
        ASAN_UNPOISON_MEMORY_REGION(item, sizeof(Item));
    }
    for (Block& block : blocks_) {
        std::destroy_n(block.at(0), block.used);
    }
}

void ItemPool::adopt(std::vector<Item>&& items) { adopted_.push_back(std::move(items)); }

void ItemPool::release(Item* item)
{
    // Whatever it held goes now, not when its place is taken.
    item->content = ContentDeleted{0};
    item->parent_sub.reset();
    released_.push_back(item);
    // A use of it after this is a fault the address sanitizer then reports.
    ASAN_POISON_MEMORY_REGION(item, sizeof(Item));
}

Item* ItemPool::add(Item&& item)
{
    if (!released_.empty()) {
        Item* place = released_.back();
        released_.pop_back();
        ASAN_UNPOISON_MEMORY_REGION(place, sizeof(Item));
        *place = std::move(item);
        return place;
    }
    if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
        std::size_t const capacity = blocks_.empty() ? first_block : std::min(blocks_.back().capacity * 2, largest_block);
        static_assert(alignof(Item) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        blocks_.push_back({std::make_unique_for_overwrite<std::byte[]>(capacity * sizeof(Item)), capacity});
    }
    Block& block = blocks_.back();
    Item* placed = std::construct_at(block.at(block.used), std::move(item));
    ++block.used;
    return placed;
}

}  // namespace collab::yjs
