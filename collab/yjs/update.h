#pragma once

#include <deque>
#include <map>
#include <span>
#include <vector>

#include "collab/yjs/store.h"

// Version 1 updates: the structs a document gained (per client, higher client ids first) followed
// by the delete set.
namespace collab::yjs {

// An update read into structs that belong to no document yet.
struct DecodedUpdate {
    std::map<std::uint64_t, std::vector<Item>> clients;
    DeleteSet deletes;
    std::deque<Type> types;         // the types that items of the update hold
    std::deque<std::string> roots;  // the names of the roots its items name as their parent
};

util::Result<DecodedUpdate> decode_update(std::span<std::uint8_t const> update);

// Writes, for every client, the structs from the clock in `from` (0 for clients it lacks) on.
void write_structs(Encoder& encoder, StructStore const& store, StateVector const& from);

// One update holding everything the given updates hold, without the structs that a holder of
// `target` already has.
Bytes merge_updates(std::vector<Bytes> const& updates, StateVector const& target = {});
// Only the parts of `update` that a holder of `target` lacks.
Bytes diff_update(std::span<std::uint8_t const> update, StateVector const& target);

}  // namespace collab::yjs
