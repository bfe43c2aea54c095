// Delete sets, state vectors and snapshots, with their encodings.

#include "collab/yjs/delete_set.h"
#include "util/try.h"

#include <algorithm>

namespace collab::yjs {

// Turns per-client clock records into bytes and back, and keeps the deleted ranges in a form that
// can be searched. Ranges are gathered in any order by add, read and merge; sort_and_merge puts
// each client's list in order, and contains needs that order for its binary search. merge sorts
// its own result, while add and read leave that to the caller. State vectors and delete sets both
// start with a count of clients and lead each entry with the client id, and a snapshot is the two
// back to back. Reading stops at the first number that fails and returns its error instead of a
// half-filled map.
void write_state_vector(Encoder& encoder, StateVector const& state)
{
    encoder.write_var_uint(state.size());
    // Higher client ids first, as every Yjs writer orders them.
    for (auto it = state.rbegin(); it != state.rend(); ++it) {
        encoder.write_var_uint(it->first);
        encoder.write_var_uint(it->second);
    }
}

util::Result<StateVector> read_state_vector(Decoder& decoder)
{
    // The count is only a claim of the input, so no room is reserved from it; one that is too high
    // fails when the data runs out.
    auto count = decoder.read_var_uint();
    ORLITH_TRY(count);
    StateVector state;
    for (std::uint64_t i = 0; i < *count; ++i) {
        auto client = decoder.read_var_uint();
        ORLITH_TRY(client);
        auto clock = decoder.read_var_uint();
        ORLITH_TRY(clock);
        // A client listed twice ends up with its last clock.
        state[*client] = *clock;
    }
    return state;
}

Bytes encode_state_vector(StateVector const& state)
{
    Encoder encoder;
    write_state_vector(encoder, state);
    return encoder.take();
}

util::Result<StateVector> decode_state_vector(std::span<std::uint8_t const> bytes)
{
    Decoder decoder(bytes);
    return read_state_vector(decoder);
}

void DeleteSet::add(std::uint64_t client, std::uint64_t clock, std::uint64_t length)
{
    // Appended as it comes: the list may be unsorted or overlapping until sort_and_merge runs.
    clients_[client].push_back({clock, length});
}

void DeleteSet::sort_and_merge()
{
    for (auto& [client, ranges] : clients_) {
        auto const earlier = [](Range const& a, Range const& b) { return a.clock < b.clock; };
        // Deletes are mostly noted in clock order (a document taken in, a run deleted).
        if (!std::is_sorted(ranges.begin(), ranges.end(), earlier)) {
            std::stable_sort(ranges.begin(), ranges.end(), earlier);
        }
        // j counts the ranges kept so far and never passes i, so the list can be compacted in
        // place. With {0,3}, {3,2}, {10,1} the second touches the first (0 + 3 >= 3) and makes it
        // {0,5}, the third is kept as a new range, and the list shrinks to two.
        std::size_t j = 1;
        for (std::size_t i = 1; i < ranges.size(); ++i) {
            Range& left = ranges[j - 1];
            Range const right = ranges[i];
            if (left.clock + left.length >= right.clock) {
                // The max matters when the left range covers the right one: {0,10} before {2,3}
                // stays 10 long instead of shrinking to 5.
                left.length = std::max(left.length, right.clock + right.length - left.clock);
            } else {
                ranges[j++] = right;
            }
        }
        // j starts at 1, so resizing an empty list would add a range {0,0} that nobody deleted.
        if (!ranges.empty()) {
            ranges.resize(j);
        }
    }
}

bool DeleteSet::contains(Id id) const
{
    auto it = clients_.find(id.client);
    if (it == clients_.end()) {
        return false;
    }
    auto const& ranges = it->second;
    // Finds the first range starting after the clock; only the one before it can hold the clock.
    // With {0,5} and {10,1}, clocks 4 and 7 both lead to {0,5}, which holds 4 but not 7.
    auto found = std::upper_bound(ranges.begin(), ranges.end(), id.clock, [](std::uint64_t clock, Range const& r) { return clock < r.clock; });
    if (found == ranges.begin()) {
        return false;
    }
    --found;
    return id.clock < found->clock + found->length;
}

void DeleteSet::write(Encoder& encoder) const
{
    encoder.write_var_uint(clients_.size());
    for (auto it = clients_.rbegin(); it != clients_.rend(); ++it) {
        encoder.write_var_uint(it->first);
        encoder.write_var_uint(it->second.size());
        for (auto const& range : it->second) {
            encoder.write_var_uint(range.clock);
            encoder.write_var_uint(range.length);
        }
    }
}

util::Result<DeleteSet> DeleteSet::read(Decoder& decoder)
{
    DeleteSet set;
    auto count = decoder.read_var_uint();
    ORLITH_TRY(count);
    for (std::uint64_t i = 0; i < *count; ++i) {
        auto client = decoder.read_var_uint();
        ORLITH_TRY(client);
        auto ranges = decoder.read_var_uint();
        ORLITH_TRY(ranges);
        // A client that occurs twice extends its earlier list.
        auto& list = set.clients_[*client];
        for (std::uint64_t r = 0; r < *ranges; ++r) {
            auto clock = decoder.read_var_uint();
            ORLITH_TRY(clock);
            auto length = decoder.read_var_uint();
            ORLITH_TRY(length);
            list.push_back({*clock, *length});
        }
        // An entry without ranges would make empty() false and upset operator==, as both look at
        // the map's entries.
        if (list.empty()) {
            set.clients_.erase(*client);
        }
    }
    return set;
}

DeleteSet DeleteSet::merge(std::vector<DeleteSet> const& sets)
{
    DeleteSet merged;
    for (auto const& set : sets) {
        for (auto const& [client, ranges] : set.clients_) {
            auto& list = merged.clients_[client];
            list.insert(list.end(), ranges.begin(), ranges.end());
        }
    }
    // The lists were only strung together, so order and overlap between the sets are settled here
    // in one pass.
    merged.sort_and_merge();
    return merged;
}

Bytes encode_snapshot(Snapshot const& snapshot)
{
    Encoder encoder;
    snapshot.deleted.write(encoder);
    write_state_vector(encoder, snapshot.state);
    return encoder.take();
}

util::Result<Snapshot> decode_snapshot(std::span<std::uint8_t const> bytes)
{
    Decoder decoder(bytes);
    // Nothing records the delete set's size in bytes, so it has to be read to find where the state
    // vector begins.
    auto deleted = DeleteSet::read(decoder);
    ORLITH_TRY(deleted);
    auto state = read_state_vector(decoder);
    ORLITH_TRY(state);
    return Snapshot{std::move(*deleted), std::move(*state)};
}

}  // namespace collab::yjs
