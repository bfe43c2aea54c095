#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "collab/yjs/encoding.h"

namespace collab::yjs {

// A struct's identity: the client that made it and its clock in that client's sequence.
struct Id {
    std::uint64_t client = 0;
    std::uint64_t clock = 0;
    bool operator==(Id const&) const = default;
};

// For each client, the clock up to which the document holds that client's structs.
using StateVector = std::map<std::uint64_t, std::uint64_t>;

void write_state_vector(Encoder& encoder, StateVector const& state);
util::Result<StateVector> read_state_vector(Decoder& decoder);
Bytes encode_state_vector(StateVector const& state);
util::Result<StateVector> decode_state_vector(std::span<std::uint8_t const> bytes);

// The deleted ranges of each client's clock sequence.
class DeleteSet {
public:
    struct Range {
        std::uint64_t clock;
        std::uint64_t length;
        bool operator==(Range const&) const = default;
    };

    void add(std::uint64_t client, std::uint64_t clock, std::uint64_t length);
    // Sorts each client's ranges and joins the ones that touch or overlap.
    void sort_and_merge();
    // Only meaningful after sort_and_merge().
    bool contains(Id id) const;
    bool empty() const { return clients_.empty(); }

    std::map<std::uint64_t, std::vector<Range>> const& clients() const { return clients_; }
    std::map<std::uint64_t, std::vector<Range>>& clients() { return clients_; }

    void write(Encoder& encoder) const;
    static util::Result<DeleteSet> read(Decoder& decoder);

    static DeleteSet merge(std::vector<DeleteSet> const& sets);

    bool operator==(DeleteSet const&) const = default;

private:
    std::map<std::uint64_t, std::vector<Range>> clients_;
};

// A point in a document's history: what it held (state vector) and what of that was deleted.
struct Snapshot {
    DeleteSet deleted;
    StateVector state;
    bool operator==(Snapshot const&) const = default;
};

// Version 1 encoding: the delete set, then the state vector.
Bytes encode_snapshot(Snapshot const& snapshot);
util::Result<Snapshot> decode_snapshot(std::span<std::uint8_t const> bytes);

}  // namespace collab::yjs
