#include "collab/yjs/store.h"

namespace collab::yjs {

std::vector<Item*>* StructStore::structs(std::uint64_t client)
{
    auto it = clients_.find(client);
    return it == clients_.end() ? nullptr : &it->second;
}

std::vector<Item*> const* StructStore::structs(std::uint64_t client) const
{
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
    auto& list = clients_[item->id.client];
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

std::optional<std::size_t> StructStore::find_index(std::vector<Item*> const& structs, std::uint64_t clock)
{
    if (structs.empty()) {
        return std::nullopt;
    }
    std::size_t left = 0;
    std::size_t right = structs.size() - 1;
    Item const* last = structs[right];
    if (clock >= last->id.clock + last->length) {
        return std::nullopt;
    }
    if (clock >= last->id.clock) {
        return right;
    }
    // Lookups come in runs: while an update is taken in, an item's neighbours are mostly the
    // structs just looked up or those beside them. So the last struct found and the next one are
    // tried before a search, which costs a cache miss at every step on a long document. The hint
    // is checked before it is used, so one left by another list only costs that check.
    static thread_local std::size_t hint = 0;
    for (std::size_t near : {hint, hint + 1}) {
        if (near < right && structs[near]->id.clock <= clock && clock < structs[near]->id.clock + structs[near]->length) {
            hint = near;
            return near;
        }
    }
    // Clocks grow with the index, so a proportional first guess usually lands on the struct.
    std::size_t mid = static_cast<std::size_t>(static_cast<double>(clock) / static_cast<double>(last->id.clock + last->length) * static_cast<double>(right));
    while (left <= right) {
        Item const* item = structs[mid];
        if (item->id.clock <= clock) {
            if (clock < item->id.clock + item->length) {
                hint = mid;
                return mid;
            }
            left = mid + 1;
        } else {
            if (mid == 0) {
                break;
            }
            right = mid - 1;
        }
        mid = (left + right) / 2;
    }
    return std::nullopt;
}

}  // namespace collab::yjs
