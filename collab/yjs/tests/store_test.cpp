// Finding clocks in the struct list.

#include <deque>
#include <random>

#include <gtest/gtest.h>

#include "collab/yjs/integrate.h"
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

// Looking from a given struct finds what a walk finds, whether the clock lies a step or two either
// side, far beyond the few steps taken, before the first struct or past the last, and from a
// starting index that lies past the end, as one left over from a longer list does.
TEST(StructList, FindsEveryClockFromAnyStartingStruct)
{
    std::deque<Item> items;
    StructList list;
    std::uint64_t end = 5;  // the list starts past clock 0, as one whose first structs were left out
    for (std::uint64_t length : {1, 3, 1, 2, 5, 1, 1, 4, 2, 1, 3, 1}) {
        Item& item = items.emplace_back();
        item.id = {1, end};
        item.length = length;
        end += length;
        list.push_back(&item);
    }
    for (std::size_t near = 0; near < list.size() + 3; ++near) {
        for (std::uint64_t clock = 0; clock < end + 2; ++clock) {
            ASSERT_EQ(find_index_near(list, clock, near), walk(list, clock)) << "from " << near << ", clock " << clock;
        }
    }
    EXPECT_EQ(find_index_near(StructList{}, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace collab::yjs
