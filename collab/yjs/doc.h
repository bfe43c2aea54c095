#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "collab/yjs/item_pool.h"
#include "collab/yjs/store.h"

namespace collab::yjs {

class Doc;
struct DecodedUpdate;

// One change of a document: everything done between its start and its commit. Structs added and
// deleted are tidied when it commits (deleted content dropped, neighbouring structs joined), which
// is what its encoded update then carries.
class Transaction {
public:
    Doc& doc() { return doc_; }
    bool local() const { return local_; }
    DeleteSet& delete_set() { return delete_set_; }
    // Structs that were split and may be joined again when the transaction commits.
    std::vector<Item*>& merge_structs() { return merge_structs_; }
    std::uint64_t before(std::uint64_t client) const;
    // Notes that a type's content changed (only texts, and only in changes from other peers: their
    // formats are tidied after those).
    void changed(Type* type);
    std::unordered_set<Type*> const& changed_texts() const { return changed_texts_; }

private:
    friend class Doc;
    // `states` is storage to keep the states it began with in, to spare an allocation a change.
    Transaction(Doc& doc, bool local, std::vector<std::pair<std::uint64_t, std::uint64_t>> states = {});

    Doc& doc_;
    bool local_;
    // Each client's state when the change began, by client.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> before_state_;
    DeleteSet delete_set_;
    std::vector<Item*> merge_structs_;
    std::unordered_set<Type*> changed_texts_;
};

// Updates that could not be applied yet because they build on structs this document lacks.
struct Pending {
    StateVector missing;  // the lowest clock per client that is waited for
    Bytes update;         // the structs, as a version 1 update
};

// A Yjs-format document: its client id, its structs and its named root types.
class Doc {
public:
    // A document with a random 32-bit client id.
    Doc();
    explicit Doc(std::uint64_t client_id);
    Doc(Doc const&) = delete;
    Doc& operator=(Doc const&) = delete;
    ~Doc();

    std::uint64_t client_id() const { return client_id_; }
    // Deleted content is dropped (garbage-collected) on commit unless this is turned off.
    void set_gc(bool gc) { gc_ = gc; }
    bool gc() const { return gc_; }

    // The root type of that name, made on first use; a root first named by an update takes the
    // kind of the first caller.
    Type& root(std::string const& name, TypeRef ref);

    // Runs `change` in one local transaction and commits it.
    template <class F>
    void transact(F&& change)
    {
        Transaction transaction = begin(true);
        change(transaction);
        commit(transaction);
    }
    // The same, returning the transaction's changes as a version 1 update (empty when it changed
    // nothing).
    template <class F>
    Bytes transact_update(F&& change)
    {
        Transaction transaction = begin(true);
        change(transaction);
        return commit(transaction, true);
    }

    // Decodes a version 1 update and applies what it can; the rest waits as pending until the
    // structs it builds on arrive. A malformed update changes nothing. Taking in others' changes
    // can leave formats without effect, which this document then deletes in a change of its own:
    // that change is returned (empty when there was none) and must reach the other peers too.
    util::Result<Bytes> apply_update(std::span<std::uint8_t const> update);

    // Everything the holder of `target` lacks, merged with the pending updates, as one version 1
    // update.
    Bytes encode_state_as_update(StateVector const& target = {}) const;

    StateVector state_vector() const { return store_.state_vector(); }
    DeleteSet delete_set() const { return store_.delete_set(); }
    Snapshot snapshot() const { return {store_.delete_set(), store_.state_vector()}; }
    // Counts the transactions that changed what the document holds (added structs or deleted
    // content): while it stays the same so does the snapshot, which costs a walk over every struct
    // to take.
    std::uint64_t change_count() const { return change_count_; }

    std::optional<Pending> const& pending_structs() const { return pending_structs_; }
    std::optional<Bytes> const& pending_deletes() const { return pending_deletes_; }

    // For the struct and type code of this library.
    StructStore& store() { return store_; }
    StructStore const& store() const { return store_; }
    Item* new_item(Item&& item);
    // Keeps items read from an update, some of which it placed, where they are.
    void keep_items(std::vector<Item>&& items) { items_.adopt(std::move(items)); }
    Type* new_type(TypeRef ref, std::string name = {});
    Type* find_root(std::string_view name);

private:
    Transaction begin(bool local);
    Bytes commit(Transaction& transaction, bool encode = false, Bytes* tidy_update = nullptr);
    Bytes finish(Transaction& transaction, bool encode, Bytes* tidy_update);
    util::Result<void> apply(DecodedUpdate& update, Transaction& transaction);

    std::uint64_t client_id_;
    bool gc_ = true;
    bool in_transaction_ = false;
    std::uint64_t change_count_ = 0;
    StructStore store_;
    ItemPool items_;
    // Items joined into their neighbours while a change commits. They are given back to the pool
    // only once the commit is done: the structs to join next, its own and its tidying change's,
    // are named by items that may have been joined already.
    std::vector<Item*> joined_;
    // What the last change kept its starting states in, for the next.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spare_states_;
    std::deque<Type> types_;
    std::vector<Type*> roots_;
    std::optional<Pending> pending_structs_;
    std::optional<Bytes> pending_deletes_;
};

}  // namespace collab::yjs
