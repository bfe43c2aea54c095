#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "collab/yjs/item.h"

namespace collab::yjs {

// One client's structs in clock order with no gaps, with each struct's first clock kept beside it
// and every 32nd clock kept apart. Finding the struct that holds a clock searches those few clocks
// first, which stay in the nearest cache, then one run of 32: a search through the items
// themselves read a scattered item at every step, and was a quarter of taking in a document.
// A struct's first clock never changes once it is stored (a split adds the right part as a new
// struct), so the lists only change together, through these operations.
class StructList {
public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Item* operator[](std::size_t index) const { return items_[index]; }
    Item* front() const { return items_.front(); }
    Item* back() const { return items_.back(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void push_back(Item* item);
    void insert(std::size_t index, Item* item);
    // Removes the structs from `first` up to, not including, `last`.
    void erase(std::size_t first, std::size_t last);
    // Index of the struct that holds `clock`.
    std::optional<std::size_t> find(std::uint64_t clock) const;

private:
    static constexpr std::size_t run = 32;
    // Makes the kept clocks from `index` on agree with the clocks again.
    void mark_from(std::size_t index);

    std::vector<std::uint64_t> clocks_;
    std::vector<std::uint64_t> marks_;  // clocks_[k * run]
    std::vector<Item*> items_;
};

// Every struct of a document, per client in clock order with no gaps.
class StructStore {
public:
    StructStore() = default;
    StructStore(StructStore const&) = delete;
    StructStore& operator=(StructStore const&) = delete;

    StructList* structs(std::uint64_t client);
    StructList const* structs(std::uint64_t client) const;
    std::uint64_t state(std::uint64_t client) const;
    StateVector state_vector() const;
    // The delete set of everything deleted in the store.
    DeleteSet delete_set() const;
    // Appends a struct that continues its client's sequence; false if it does not.
    bool add(Item* item);
    // The struct holding `id`, or null.
    Item* find(Id id);

    // Index of the struct that holds `clock`.
    static std::optional<std::size_t> find_index(StructList const& structs, std::uint64_t clock) { return structs.find(clock); }

    std::unordered_map<std::uint64_t, StructList> const& clients() const { return clients_; }

private:
    // The client last asked for, as updates and typing come mostly from one client at a time.
    // A client's list never moves once made.
    std::uint64_t last_client_ = 0;
    StructList* last_ = nullptr;
    std::unordered_map<std::uint64_t, StructList> clients_;
};

}  // namespace collab::yjs
