// The Yjs document, its root types and the transactions that change it.

#include "collab/yjs/doc.h"

#include <algorithm>
#include <random>

#include "collab/yjs/integrate.h"
#include "collab/yjs/text_cleanup.h"
#include "collab/yjs/update.h"
#include "util/fatal.h"

namespace collab::yjs {
namespace {

// Owns a document's items and types and runs each change as a transaction: begin records every
// client's clock, the change edits the struct store, and commit tidies up and can encode what was
// added. The work of a commit lies in finish, where the order of steps matters: formats without
// effect are deleted in a second, local transaction, deleted items are collected, neighbours are
// joined, and then the update is written. The second transaction goes through the same steps
// before the first one returns. Items absorbed by a join stay allocated in joined_ until commit
// ends, because pointers to them may still be followed.
std::uint64_t random_client_id()
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::uint32_t>{}(generator);
}

// Joins, right to left, the structs of each deleted range with their neighbours.
void merge_delete_set(DeleteSet const& deleted, StructStore& store, std::vector<Item*>& joined)
{
    for (auto const& [client, ranges] : deleted.clients()) {
        auto* structs = store.structs(client);
        if (!structs) {
            continue;
        }
        // Ranges are walked from the highest clock down, and the index last found is handed to the
        // next search as its starting guess.
        std::size_t near = structs->size();
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
            auto last = find_index_near(*structs, range->clock + range->length - 1, near);
            if (!last) {
                continue;
            }
            near = *last;
            // Starts one past the range's last struct, so that the right neighbour can be joined
            // onto the range too; the min covers a range that ends the list.
            std::size_t si = std::min(structs->size() - 1, *last + 1);
            while (si > 0 && (*structs)[si]->id.clock >= range->clock) {
                std::size_t const merged = merge_with_lefts(*structs, si, joined);
                // The next struct to try lies 1 + merged further left: from 5 with 2 merged, 5 and
                // 4 have gone into 3 and the loop goes on at 2. Checked before subtracting,
                // because si is unsigned and would wrap around.
                if (si < merged + 1) {
                    break;
                }
                si -= 1 + merged;
            }
        }
    }
}

void gc_delete_set(DeleteSet const& deleted, StructStore& store)
{
    for (auto const& [client, ranges] : deleted.clients()) {
        auto* structs = store.structs(client);
        if (!structs) {
            continue;
        }
        std::size_t near = structs->size();
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
            std::uint64_t const end = range->clock + range->length;
            auto index = find_index_near(*structs, range->clock, near);
            near = index.value_or(near);
            // A range whose start is not found begins at the end of the list, so its loop does
            // nothing.
            for (std::size_t si = index.value_or(structs->size()); si < structs->size(); ++si) {
                Item* item = (*structs)[si];
                if (item->id.clock >= end) {
                    break;
                }
                if (item->kind == StructKind::item && item->deleted && !item->keep) {
                    gc_item(item, false);
                }
            }
        }
    }
}

}  // namespace

// The item is returned whether or not it is deleted, so callers must check that; null means the
// key has no entry.
Item* Type::entry(std::string_view key) const
{
    for (auto const& [name, item] : entries) {
        if (name == key) {
            return item;
        }
    }
    return nullptr;
}

void Type::joined(Item* left, Item const* right)
{
    // A marker on the absorbed item moves to the start of left, so its index drops by left's
    // length if left takes up positions: 7 becomes 4 when left is 3 long. This needs left's length
    // from before the join.
    for (Marker& marker : markers) {
        if (marker.item == right) {
            marker.item = left;
            if (!left->deleted && left->countable()) {
                marker.index -= left->length;
            }
        }
    }
}

void Type::set_entry(std::string const& key, Item* item)
{
    for (auto& [name, value] : entries) {
        if (name == key) {
            value = item;
            return;
        }
    }
    entries.emplace_back(key, item);
}

Transaction::Transaction(Doc& doc, bool local, std::vector<std::pair<std::uint64_t, std::uint64_t>> states)
    : doc_(doc), local_(local), before_state_(std::move(states))
{
    // The storage passed in may still hold an earlier change's states; clearing keeps its
    // capacity.
    before_state_.clear();
    for (auto const& [client, list] : doc.store().clients()) {
        if (!list.empty()) {
            // A client's state is the clock just past its last struct: one at clock 10 with length
            // 4 gives 14.
            before_state_.emplace_back(client, list.back()->id.clock + list.back()->length);
        }
    }
    // before() finds clients by binary search, which needs this order.
    std::sort(before_state_.begin(), before_state_.end());
}

std::uint64_t Transaction::before(std::uint64_t client) const
{
    auto it = std::lower_bound(before_state_.begin(), before_state_.end(), client,
                               [](auto const& state, std::uint64_t c) { return state.first < c; });
    // A client that is not listed had no structs when the change began, so its state was 0.
    return it == before_state_.end() || it->first != client ? 0 : it->second;
}

void Transaction::changed(Type* type)
{
    if (local_ || (type->ref != TypeRef::text && type->ref != TypeRef::xml_text)) {
        return;
    }
    // A root has no item and is noted at once. A nested text is noted only if its item was there
    // before the change and is not deleted; one that arrived with the change is passed over.
    if (!type->item || (type->item->id.clock < before(type->item->id.client) && !type->item->deleted)) {
        changed_texts_.insert(type);
    }
}

Doc::Doc() : Doc(random_client_id()) {}

Doc::Doc(std::uint64_t client_id) : client_id_(client_id) {}

Doc::~Doc() = default;

Item* Doc::new_item(Item&& item) { return items_.add(std::move(item)); }

Type* Doc::new_type(TypeRef ref, std::string name)
{
    // A deque does not move its elements when it grows at the end, so the pointers handed out stay
    // valid.
    Type& type = types_.emplace_back();
    type.ref = ref;
    type.name = std::move(name);
    return &type;
}

Type* Doc::find_root(std::string_view name)
{
    for (Type* root : roots_) {
        if (root->root_name == name) {
            return root;
        }
    }
    return nullptr;
}

Type& Doc::root(std::string const& name, TypeRef ref)
{
    Type* root = find_root(name);
    if (!root) {
        root = new_type(ref);
        root->root_name = name;
        roots_.push_back(root);
    } else if (root->ref == TypeRef::unknown) {
        // Only an unknown root takes the caller's kind; any other keeps the one it has, whatever
        // `ref` says.
        root->ref = ref;
    }
    return *root;
}

Transaction Doc::begin(bool local)
{
    // Transactions cannot nest, since joined_ and spare_states_ serve one change at a time. The
    // flag stays set until commit has released the joined items.
    if (in_transaction_) {
        util::fatal("a shared document's transaction was started inside another");
    }
    in_transaction_ = true;
    return Transaction(*this, local, std::move(spare_states_));
}

Bytes Doc::commit(Transaction& transaction, bool encode, Bytes* tidy_update)
{
    Bytes update = finish(transaction, encode, tidy_update);
    for (Item* item : joined_) {
        items_.release(item);
    }
    joined_.clear();
    spare_states_ = std::move(transaction.before_state_);
    in_transaction_ = false;
    return update;
}

Bytes Doc::finish(Transaction& transaction, bool encode, Bytes* tidy_update)
{
    auto& deleted = transaction.delete_set_;
    // Ranges were noted in the order things were deleted; the backward walks below and the
    // encoding want them ordered and joined.
    deleted.sort_and_merge();
    // States only grow, so the transaction added structs where a client's state passed the one
    // it began with (a whole state vector made for each small change cost more than the change).
    bool added = false;
    for (auto const& [client, structs] : store_.clients()) {
        added = added || (!structs.empty() && store_.state(client) != transaction.before(client));
    }
    if (!deleted.empty() || added) {
        ++change_count_;
    }
    // Concurrent formatting can leave formats that no longer change anything; every peer removes
    // them after taking in others' changes, in a change of its own.
    std::optional<Transaction> tidy;
    if (!transaction.local_ && text_needs_cleanup(transaction)) {
        // Built directly, as begin refuses while in_transaction_ is set. Its starting states are
        // taken here, after the incoming structs, so its update carries the tidying alone. Being
        // local, it starts no further tidying, which ends the recursion.
        tidy.emplace(Transaction(*this, true));
        cleanup_formatting(transaction, *tidy);
    }
    if (gc_) {
        gc_delete_set(deleted, store_);
    }
    merge_delete_set(deleted, store_, joined_);
    // Join the new structs of each client with their left neighbours, right to left.
    for (auto const& [client, list] : store_.clients()) {
        std::uint64_t const before = transaction.before(client);
        if (list.empty() || before == store_.state(client)) {
            continue;
        }
        auto& structs = *store_.structs(client);
        // Goes back as far as the first added struct, which may join the older one before it.
        // Index 0 has no left neighbour, hence the floor of 1.
        std::size_t const first = std::max<std::size_t>(StructStore::find_index(structs, before).value_or(0), 1);
        for (std::size_t i = structs.size() - 1; i >= first && i < structs.size();) {
            std::size_t const merged = merge_with_lefts(structs, i, joined_);
            if (i < 1 + merged) {
                break;
            }
            i -= 1 + merged;
        }
    }
    auto& merge = transaction.merge_structs_;
    for (std::size_t k = merge.size(); k-- > 0;) {
        // The item may have been joined away already, so only its id is used, to look up the
        // struct that now covers that clock.
        Id const id = merge[k]->id;
        auto* structs = store_.structs(id.client);
        if (!structs) {
            continue;
        }
        auto pos = StructStore::find_index(*structs, id.clock);
        if (!pos) {
            continue;
        }
        // Joins the right neighbour first. More than one merge means this struct went on into its
        // own left neighbour too, so the attempt below is not needed.
        if (*pos + 1 < structs->size() && merge_with_lefts(*structs, *pos + 1, joined_) > 1) {
            continue;
        }
        if (*pos > 0) {
            merge_with_lefts(*structs, *pos, joined_);
        }
    }

    Bytes update;
    if (encode && (!deleted.empty() || added)) {
        Encoder encoder;
        // The starting states act as the target state vector, so the update holds what was added
        // since, in its joined form.
        write_structs(encoder, store_, StateVector(transaction.before_state_.begin(), transaction.before_state_.end()));
        deleted.write(encoder);
        update = encoder.take();
    }
    if (tidy) {
        // Encoded only if the caller gave a place for it. Its joined items land in the same
        // joined_, to be released by the one commit.
        Bytes tidied = finish(*tidy, tidy_update != nullptr, nullptr);
        if (tidy_update) {
            *tidy_update = std::move(tidied);
        }
    }
    return update;
}

}  // namespace collab::yjs
