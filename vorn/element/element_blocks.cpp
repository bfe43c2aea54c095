// Free lists of the heap blocks elements make and drop every frame.

#include "vorn/element/element_blocks.h"

#include <algorithm>
#include <array>
#include <vector>

#include "util/sanitizers.h"

namespace vorn::element_blocks {

namespace {

// Under AddressSanitizer every block goes back to the allocator, so that a use after release is
// still reported.
constexpr bool pooled = !util::address_sanitizer;

// Enough for the elements of a busy frame; blocks beyond it go back to the allocator.
constexpr std::size_t kept_per_size = 4096;
constexpr std::size_t kept_bytes_per_size = std::size_t(8) << 20;
// The sizes elements use are few; a block of any other size is not kept.
constexpr std::size_t size_count = 16;

struct FreeList {
    std::size_t size = 0;
    std::size_t limit = 0;
    std::vector<void*> blocks;
};

struct FreeLists {
    std::array<FreeList, size_count> lists;
    // Elements may still be dropped while the thread's other locals are torn down, after these
    // lists are gone; they free their blocks directly.
    static thread_local bool gone;

    ~FreeLists()
    {
        gone = true;
        for (FreeList& list : lists) {
            for (void* block : list.blocks) {
                ::operator delete(block);
            }
        }
    }

    FreeList* of(std::size_t size)
    {
        for (FreeList& list : lists) {
            if (list.size == size) {
                return &list;
            }
            if (list.size == 0) {
                list.limit = std::min(kept_per_size, std::max<std::size_t>(1, kept_bytes_per_size / size));
                list.blocks.reserve(list.limit);
                list.size = size;
                return &list;
            }
        }
        return nullptr;
    }
};

thread_local bool FreeLists::gone = false;

FreeList* free_list(std::size_t size)
{
    if (!pooled || FreeLists::gone) {
        return nullptr;
    }
    thread_local FreeLists lists;
    return lists.of(size);
}

}  // namespace

void* take(std::size_t size)
{
    if (FreeList* list = free_list(size); list && !list->blocks.empty()) {
        void* block = list->blocks.back();
        list->blocks.pop_back();
        return block;
    }
    return ::operator new(size);
}

void give(void* block, std::size_t size) noexcept
{
    FreeList* list = nullptr;
    try {
        list = free_list(size);
    } catch (...) {
    }
    if (list && list->blocks.size() < list->limit) {
        list->blocks.push_back(block);
        return;
    }
    ::operator delete(block);
}

}  // namespace vorn::element_blocks
