// The struct store: each client's structs in clock order and the search for a clock.

#include "collab/yjs/store.h"

#include <algorithm>

namespace collab::yjs {

namespace {

// The last of `count` ascending clocks from `first` that is at most `clock`, the first being at
// most `clock`. Halving until a few are left, then counting those: each halving waits on the
// clock it read, while the clocks counted are compared at once. The halves are chosen without
// branches, as which is taken depends on the clocks, so a branch was mispredicted half the time.
std::uint64_t const* last_at_most(std::uint64_t const* first, std::size_t count, std::uint64_t clock)
{
    while (count > 16) {
        std::size_t const half = count / 2;
        std::uint64_t const* const taken = first + half;
#if defined(__x86_64__)
        // The compiler makes any spelling of this choice a branch again.
        asm("cmpq %[clock], %[value]\n\tcmovbeq %[taken], %[first]"
            : [first] "+r"(first)
            : [value] "m"(*taken), [clock] "r"(clock), [taken] "r"(taken)
            : "cc");
#else
        first = *taken <= clock ? taken : first;
#endif
        count -= half;
    }
    std::size_t at_most = 0;
    for (std::size_t i = 0; i < count; ++i) {
        at_most += first[i] <= clock ? 1 : 0;
    }
    return first + at_most - 1;
}

}  // namespace

void StructList::push_back(Item* item)
{
    if (clocks_.size() % run == 0) {
        marks_.push_back(item->id.clock);
    }
    clocks_.push_back(item->id.clock);
    items_.push_back(item);
}

void StructList::insert(std::size_t index, Item* item)
{
    clocks_.insert(clocks_.begin() + static_cast<std::ptrdiff_t>(index), item->id.clock);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    mark_from(index);
}

void StructList::erase(std::size_t first, std::size_t last)
{
    clocks_.erase(clocks_.begin() + static_cast<std::ptrdiff_t>(first), clocks_.begin() + static_cast<std::ptrdiff_t>(last));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.begin() + static_cast<std::ptrdiff_t>(last));
    mark_from(first);
}

void StructList::mark_from(std::size_t index)
{
    marks_.resize((clocks_.size() + run - 1) / run);
    for (std::size_t k = index / run; k < marks_.size(); ++k) {
        marks_[k] = clocks_[k * run];
    }
}

std::optional<std::size_t> StructList::find(std::uint64_t clock) const
{
    if (items_.empty()) {
        return std::nullopt;
    }
    std::size_t const last = items_.size() - 1;
    if (clock >= clocks_[last]) {
        // The end of the last struct is the only one no next clock gives.
        if (clock >= clocks_[last] + items_[last]->length) {
            return std::nullopt;
        }
        return last;
    }
    if (clock < clocks_.front()) {
        return std::nullopt;
    }
    // Lookups come in runs (an update's items name their neighbours, typing goes on where it
    // was), so the last struct found and the next one are tried before a search. The hint is
    // checked before it is used, so one left by another list only costs that check.
    static thread_local std::size_t hint = 0;
    // With no gaps, a struct holds every clock from its own up to the next one's.
    for (std::size_t near : {hint, hint + 1}) {
        if (near < last && clocks_[near] <= clock && clock < clocks_[near + 1]) {
            hint = near;
            return near;
        }
    }
    std::size_t const mark = static_cast<std::size_t>(last_at_most(marks_.data(), marks_.size(), clock) - marks_.data());
    std::size_t const from = mark * run;
    hint = static_cast<std::size_t>(last_at_most(clocks_.data() + from, std::min(run, last - from), clock) - clocks_.data());
    return hint;
}

StructList* StructStore::structs(std::uint64_t client)
{
    if (last_ && last_client_ == client) {
        return last_;
    }
    auto it = clients_.find(client);
    if (it == clients_.end()) {
        return nullptr;
    }
    last_client_ = client;
    last_ = &it->second;
    return last_;
}

StructList const* StructStore::structs(std::uint64_t client) const
{
    if (last_ && last_client_ == client) {
        return last_;
    }
    auto it = clients_.find(client);
    return it == clients_.end() ? nullptr : &it->second;
}

std::uint64_t StructStore::state(std::uint64_t client) const
{
    auto const* list = structs(client);
    if (!list || list->empty()) {
        return 0;
    }
    Item const* last = list->back();
    return last->id.clock + last->length;
}

StateVector StructStore::state_vector() const
{
    StateVector state;
    for (auto const& [client, list] : clients_) {
        if (!list.empty()) {
            state[client] = list.back()->id.clock + list.back()->length;
        }
    }
    return state;
}

DeleteSet StructStore::delete_set() const
{
    DeleteSet set;
    for (auto const& [client, list] : clients_) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]->deleted) {
                continue;
            }
            std::uint64_t const clock = list[i]->id.clock;
            std::uint64_t length = list[i]->length;
            while (i + 1 < list.size() && list[i + 1]->deleted) {
                length += list[++i]->length;
            }
            set.add(client, clock, length);
        }
    }
    return set;
}

bool StructStore::add(Item* item)
{
    StructList* known = structs(item->id.client);
    auto& list = known ? *known : clients_[item->id.client];
    std::uint64_t const expected = list.empty() ? 0 : list.back()->id.clock + list.back()->length;
    if (item->id.clock != expected) {
        return false;
    }
    list.push_back(item);
    return true;
}

Item* StructStore::find(Id id)
{
    auto* list = structs(id.client);
    if (!list) {
        return nullptr;
    }
    auto index = find_index(*list, id.clock);
    return index ? (*list)[*index] : nullptr;
}

}  // namespace collab::yjs
