#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "collab/yjs/item.h"

namespace collab::yjs {

// The items of one document, made in blocks that grow as the document does. A document makes an
// item for every run typed and every split, and items point at each other, so they never move
// and are only freed with the document. One allocation an item cost about a fifth of replaying a
// real editing trace, and scattered the items that a walk along the text visits one after another.
// An item joined into its left neighbour is given back and its place taken by the next item made:
// most typed characters are joined into the run before them as soon as their change commits, and
// without that the live items of a page lay spread over several times their memory, each step of a
// walk along the text another miss.
class ItemPool {
public:
    ItemPool() = default;
    ItemPool(ItemPool const&) = delete;
    ItemPool& operator=(ItemPool const&) = delete;
    ~ItemPool();

    Item* add(Item&& item);
    // Takes back an item nothing points at any more, for the next one made.
    void release(Item* item);
    // Takes over items made elsewhere where they are, so that items read from an update need not
    // be moved into the pool one by one.
    void adopt(std::vector<Item>&& items);

private:
    struct Block {
        std::unique_ptr<std::byte[]> storage;
        std::size_t capacity;
        std::size_t used = 0;
        Item* at(std::size_t i) { return reinterpret_cast<Item*>(storage.get()) + i; }
    };
    std::vector<Block> blocks_;
    std::vector<std::vector<Item>> adopted_;
    // Given back, each still a whole item until it is taken again or the pool goes.
    std::vector<Item*> released_;
};

}  // namespace collab::yjs
