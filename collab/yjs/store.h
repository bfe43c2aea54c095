#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "collab/yjs/item.h"

namespace collab::yjs {

// Every struct of a document, per client in clock order with no gaps.
class StructStore {
public:
    std::vector<Item*>* structs(std::uint64_t client);
    std::vector<Item*> const* structs(std::uint64_t client) const;
    std::uint64_t state(std::uint64_t client) const;
    StateVector state_vector() const;
    // The delete set of everything deleted in the store.
    DeleteSet delete_set() const;
    // Appends a struct that continues its client's sequence; false if it does not.
    bool add(Item* item);
    // The struct holding `id`, or null.
    Item* find(Id id);

    // Index of the struct that holds `clock`.
    static std::optional<std::size_t> find_index(std::vector<Item*> const& structs, std::uint64_t clock);

    std::unordered_map<std::uint64_t, std::vector<Item*>> const& clients() const { return clients_; }

private:
    std::unordered_map<std::uint64_t, std::vector<Item*>> clients_;
};

}  // namespace collab::yjs
