#include <deque>
#include <random>

#include <gtest/gtest.h>

#include "collab/yjs/store.h"

namespace collab::yjs {
namespace {

// The index a walk from the start finds, or none past the end.
std::optional<std::size_t> walk(StructList const& list, std::uint64_t clock)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->id.clock <= clock && clock < list[i]->id.clock + list[i]->length) {
            return i;
        }
    }
    return std::nullopt;
}

// Structs split and joined anywhere in a list longer than the runs its search keeps apart, as
// taking in others' changes does; every clock is then found where a walk finds it.
TEST(StructList, FindsEveryClockAfterSplitsAndJoinsAnywhere)
{
    std::deque<Item> items;
    StructList list;
    std::mt19937 random(11);
    std::uint64_t end = 0;
    for (int i = 0; i < 150; ++i) {
        Item& item = items.emplace_back();
        item.id = {1, end};
        item.length = 1 + random() % 4;
        end += item.length;
        list.push_back(&item);
    }
    for (int round = 0; round < 400; ++round) {
        std::size_t const at = random() % list.size();
        Item* item = list[at];
        if (round % 3 != 2 && item->length > 1) {
            // A split: the item keeps its start, the right part becomes a struct of its own.
            std::uint64_t const diff = 1 + random() % (item->length - 1);
            Item& right = items.emplace_back();
            right.id = {1, item->id.clock + diff};
            right.length = item->length - diff;
            item->length = diff;
            list.insert(at + 1, &right);
        } else if (at + 1 < list.size()) {
            // A join: the item takes in the structs after it.
            std::size_t const last = std::min(list.size(), at + 2 + random() % 3);
            for (std::size_t k = at + 1; k < last; ++k) {
                item->length += list[k]->length;
            }
            list.erase(at + 1, last);
        }
        for (std::uint64_t clock = 0; clock < end + 2; ++clock) {
            ASSERT_EQ(list.find(clock), walk(list, clock)) << "round " << round << ", clock " << clock;
        }
    }
}

}  // namespace
}  // namespace collab::yjs
