// Integrating, splitting, deleting, collecting and merging a document's items.

#include "collab/yjs/integrate.h"

#include <unordered_set>

namespace collab::yjs {
namespace {

// Links structs into the sequences of their parent types and keeps the store, the delete set and
// the list of merge candidates in step. A struct from an update first goes through missing_client,
// which resolves its neighbours and parent; integrate then relies on those pointers, which
// insert_item fills in itself. An id names a single clock unit, so item_clean_start and
// item_clean_end split an item when the id falls inside it. Deleting marks an item and records its
// range but leaves it linked; gc_item drops its content, and merge_with_lefts joins neighbours
// again.
bool same_id(std::optional<Id> const& a, std::optional<Id> const& b) { return a == b; }

// The id and length stay, so the client's clocks keep no gap. The left and right links stay too,
// as gc_item still steps along them afterwards.
void become_gc(Item* item)
{
    item->kind = StructKind::gc;
    item->deleted = true;
    item->content = ContentDeleted{item->length};
    item->parent = nullptr;
    item->parent_sub.reset();
}

// Where two concurrent inserts meet at the same place, orders them the same way on every peer:
// by their origins first, then by client id.
void resolve_conflicts(Transaction& transaction, Item* item)
{
    Item* left = item->left;
    Item* o = nullptr;
    if (left) {
        o = left->right;
    } else if (item->parent_sub) {
        // The entry is the last item under the key, so the scan first walks back to the earliest.
        o = item->parent->entry(*item->parent_sub);
        while (o && o->left) {
            o = o->left;
        }
    } else {
        o = item->parent->start;
    }
    // `before_origin` holds every item passed so far, `conflicting` only those passed since `left`
    // last moved, whose side is still open.
    std::unordered_set<Item*> conflicting;
    std::unordered_set<Item*> before_origin;
    auto& store = transaction.doc().store();
    while (o && o != item->right) {
        before_origin.insert(o);
        conflicting.insert(o);
        if (same_id(item->origin_id(), o->origin_id())) {
            // Say clients 1 and 2 both insert after A with the same right origin. Where 1 is
            // already placed, item 2 passes it; where 2 is already placed, item 1 stops before it.
            // Both peers end with A, 1, 2.
            if (o->id.client < item->id.client) {
                left = o;
                conflicting.clear();
            } else if (same_id(item->right_origin_id(), o->right_origin_id())) {
                break;
            }
        } else if (o->has_origin) {
            Item* origin = store.find(o->origin);
            if (origin && before_origin.contains(origin)) {
                // An item whose origin was passed belongs behind that origin. If the origin is
                // already settled to the left, this one follows it there; if the origin is still
                // in `conflicting`, both wait for a later item to decide.
                if (!conflicting.contains(origin)) {
                    left = o;
                    conflicting.clear();
                }
            } else {
                break;
            }
        } else {
            // Two absent origins compare equal above, so here `item` has an origin and `o` has
            // none.
            break;
        }
        o = o->right;
    }
    item->left = left;
}

}  // namespace

Item* insert_item(Transaction& transaction, Item* left, Item* right, Type* parent, std::optional<std::string> parent_sub,
                  Content content)
{
    Doc& doc = transaction.doc();
    Item proto;
    // The state is the client's next free clock. It advances only when integrate adds the item to
    // the store, so one item must be integrated before the next takes its id.
    proto.id = {doc.client_id(), doc.store().state(doc.client_id())};
    proto.length = content_length(content);
    proto.left = left;
    if (left) {
        proto.has_origin = true;
        // The origin is the last unit of `left`, not its first: clock 5 with length 3 gives 7.
        proto.origin = left->last_id();
    }
    proto.right = right;
    if (right) {
        proto.has_right_origin = true;
        proto.right_origin = right->id;
    }
    proto.parent = parent;
    proto.parent_sub = std::move(parent_sub);
    proto.content = std::move(content);
    Item* item = doc.new_item(std::move(proto));
    integrate(transaction, item, 0);
    return item;
}

void integrate(Transaction& transaction, Item* item, std::uint64_t offset)
{
    auto& store = transaction.doc().store();
    if (item->kind != StructKind::item) {
        item->id.clock += offset;
        item->length -= offset;
        store.add(item);
        return;
    }
    if (offset > 0) {
        // With clock 10, length 5 and offset 2, the item becomes clock 12 with length 3, and its
        // left neighbour is whatever ends at clock 11.
        item->id.clock += offset;
        item->left = item_clean_end(transaction, {item->id.client, item->id.clock - 1});
        if (item->left) {
            item->has_origin = true;
            item->origin = item->left->last_id();
        }
        item->content = split_content(item->content, offset);
        item->length -= offset;
    }
    Type* parent = item->parent;
    // Hostile updates can name neighbours in another type; such an item is dropped rather than
    // linked across two sequences.
    auto elsewhere = [&](Item const* other) {
        return other && other->kind == StructKind::item && (other->parent != parent || other->parent_sub != item->parent_sub);
    };
    bool const misplaced = elsewhere(item->left) || elsewhere(item->right);
    if (!parent || misplaced) {
        // Nothing to attach it to (its parent was dropped): keep only its place in the clock
        // sequence.
        become_gc(item);
        store.add(item);
        return;
    }
    // Skipped when the two neighbours are still adjacent, as nothing can then have come between
    // them. With no neighbours at all it runs, since the parent may already hold items.
    if ((!item->left && (!item->right || item->right->left)) || (item->left && item->left->right != item->right)) {
        resolve_conflicts(transaction, item);
    }
    if (item->left) {
        // Read again from `left`, which resolve_conflicts may have moved.
        item->right = item->left->right;
        item->left->right = item;
    } else {
        Item* r = nullptr;
        if (item->parent_sub) {
            r = parent->entry(*item->parent_sub);
            while (r && r->left) {
                r = r->left;
            }
        } else {
            r = parent->start;
            parent->start = item;
        }
        item->right = r;
    }
    if (item->right) {
        item->right->left = item;
    } else if (item->parent_sub) {
        // Only the rightmost item under a key is its entry, so an item that gained a right
        // neighbour leaves the entry alone.
        parent->set_entry(*item->parent_sub, item);
        if (item->left) {
            // The earlier value under this key is overwritten.
            delete_item(transaction, item->left);
        }
    }
    // Counted under the same conditions as delete_item subtracts, and before the call below that
    // may delete this very item, so the length balances.
    if (!item->parent_sub && item->countable() && !item->deleted) {
        parent->length += item->length;
    }
    parent->forget_markers();
    transaction.changed(parent);
    store.add(item);
    if (auto* type = std::get_if<ContentType>(&item->content)) {
        // Set only now that the item has its final address; an item inside this type finds its
        // holder through it.
        type->type->item = item;
    } else if (std::holds_alternative<ContentFormat>(item->content)) {
        parent->has_formatting = true;
    } else if (std::holds_alternative<ContentDeleted>(item->content)) {
        transaction.delete_set().add(item->id.client, item->id.clock, item->length);
        item->deleted = true;
    }
    // Content arriving in a deleted type is deleted at once. So is a keyed value placed before
    // another: of two concurrent writes to one key, the rightmost wins.
    if ((parent->item && parent->item->deleted) || (item->parent_sub && item->right)) {
        delete_item(transaction, item);
    }
}

std::optional<std::uint64_t> missing_client(Transaction& transaction, Item* item)
{
    auto& store = transaction.doc().store();
    if (item->kind != StructKind::item) {
        return std::nullopt;
    }
    // A state of 12 means clocks up to 11 are held, so an origin at clock 12 is missing. All three
    // tests precede any change to the item or the store, so the call can be repeated once that
    // client's structs are in.
    if (item->has_origin && item->origin.client != item->id.client && item->origin.clock >= store.state(item->origin.client)) {
        return item->origin.client;
    }
    if (item->has_right_origin && item->right_origin.client != item->id.client
        && item->right_origin.clock >= store.state(item->right_origin.client)) {
        return item->right_origin.client;
    }
    if (item->has_parent_id && item->parent_id.client != item->id.client && item->parent_id.clock >= store.state(item->parent_id.client)) {
        return item->parent_id.client;
    }
    bool orphan = false;
    if (item->has_origin) {
        item->left = item_clean_end(transaction, item->origin);
        if (item->left) {
            item->origin = item->left->last_id();
        } else {
            // Can happen for a reference to the item's own client, which the tests above leave
            // out.
            orphan = true;
        }
    }
    if (item->has_right_origin) {
        item->right = item_clean_start(transaction, item->right_origin);
        if (item->right) {
            item->right_origin = item->right->id;
        } else {
            orphan = true;
        }
    }
    if (orphan || (item->left && item->left->is_gc()) || (item->right && item->right->is_gc())) {
        // Without a parent, integrate keeps the item only as a GC struct.
        item->parent = nullptr;
    } else if (item->has_parent_id) {
        Item* holder = store.find(item->parent_id);
        auto* type = holder && holder->kind == StructKind::item ? std::get_if<ContentType>(&holder->content) : nullptr;
        item->parent = type ? type->type : nullptr;
    } else if (!item->parent) {
        // An item with neighbours is written without its parent, so it is copied from them. If
        // both exist the right one wins, and integrate drops the item if the left one disagrees.
        if (item->left && item->left->kind == StructKind::item) {
            item->parent = item->left->parent;
            item->parent_sub = item->left->parent_sub;
        }
        if (item->right && item->right->kind == StructKind::item) {
            item->parent = item->right->parent;
            item->parent_sub = item->right->parent_sub;
        }
    }
    return std::nullopt;
}

// `diff` must lie strictly between 0 and the length. Clock 10 with length 5, split at 2, leaves 10
// to 11 in `item` and puts 12 to 14, with origin 11, in the new one. Pointers to `item` now name
// only the left part. split_holding adds the new part to the store.
Item* split_item(Transaction& transaction, Item* item, std::uint64_t diff)
{
    Item proto;
    proto.id = {item->id.client, item->id.clock + diff};
    proto.length = item->length - diff;
    proto.kind = item->kind;
    proto.deleted = item->deleted;
    proto.keep = item->keep;
    proto.has_origin = true;
    proto.origin = {item->id.client, item->id.clock + diff - 1};
    proto.has_right_origin = item->has_right_origin;
    proto.right_origin = item->right_origin;
    proto.left = item;
    proto.right = item->right;
    proto.parent = item->parent;
    proto.parent_sub = item->parent_sub;
    proto.content = split_content(item->content, diff);
    Item* right = transaction.doc().new_item(std::move(proto));
    item->right = right;
    if (right->right) {
        right->right->left = right;
    }
    transaction.merge_structs().push_back(right);
    // The right part is now the last item under the key, so the entry must move to it.
    if (right->parent_sub && !right->right && right->parent) {
        right->parent->set_entry(*right->parent_sub, right);
    }
    item->length = diff;
    return right;
}

namespace {

// The struct that holds `id`, with its list and its place there.
struct Holding {
    StructList* structs;
    // Valid only until the list is next inserted into or erased from.
    std::size_t index;
    Item* item;
};

// None where the store does not reach `id`.
std::optional<Holding> holding_at(Transaction& transaction, Id id)
{
    auto* structs = transaction.doc().store().structs(id.client);
    if (!structs) {
        return std::nullopt;
    }
    auto index = StructStore::find_index(*structs, id.clock);
    if (!index) {
        return std::nullopt;
    }
    return Holding{structs, *index, (*structs)[*index]};
}

// Splits the item held `diff` units in; its right part goes into the store after it, and is returned.
Item* split_holding(Transaction& transaction, Holding const& holding, std::uint64_t diff)
{
    Item* right = split_item(transaction, holding.item, diff);
    holding.structs->insert(holding.index + 1, right);
    return right;
}

}  // namespace

Item* item_clean_start(Transaction& transaction, Id id)
{
    auto const holding = holding_at(transaction, id);
    if (!holding) {
        return nullptr;
    }
    Item* item = holding->item;
    // For id 12 in an item spanning 10 to 14, the split is at 2 and the part from 12 is returned.
    // A GC struct is returned whole, even if it starts earlier.
    if (item->id.clock < id.clock && item->kind == StructKind::item) {
        return split_holding(transaction, *holding, id.clock - item->id.clock);
    }
    return item;
}

Item* item_clean_end(Transaction& transaction, Id id)
{
    auto const holding = holding_at(transaction, id);
    if (!holding) {
        return nullptr;
    }
    Item* item = holding->item;
    // For id 12 in an item spanning 10 to 14, the split is at 3; `item` is shortened in place to
    // 10 to 12.
    if (id.clock != item->id.clock + item->length - 1 && item->kind == StructKind::item) {
        split_holding(transaction, *holding, id.clock - item->id.clock + 1);
    }
    return item;
}

void delete_item(Transaction& transaction, Item* item)
{
    if (item->deleted || item->kind != StructKind::item) {
        return;
    }
    Type* parent = item->parent;
    if (parent) {
        if (item->countable() && !item->parent_sub) {
            parent->length -= item->length;
        }
        parent->forget_markers();
        transaction.changed(parent);
    }
    item->deleted = true;
    transaction.delete_set().add(item->id.client, item->id.clock, item->length);
    if (auto* content = std::get_if<ContentType>(&item->content)) {
        // Deleting a type deletes everything in it.
        auto visit = [&](Item* child) {
            if (!child->deleted) {
                delete_item(transaction, child);
            } else if (child->id.clock < transaction.before(child->id.client)) {
                // Deleted earlier: dropped when this commits, and joinable with its neighbours.
                transaction.merge_structs().push_back(child);
            }
        };
        for (Item* child = content->type->start; child; child = child->right) {
            visit(child);
        }
        // Visiting the last value of each key is enough, as integrate deletes the earlier ones
        // when they are overwritten.
        for (auto const& [key, child] : content->type->entries) {
            visit(child);
        }
    }
}

// The outer item keeps its place in its parent's sequence and loses only its content. Items inside
// it become GC structs, because the sequence that held them goes away.
void gc_item(Item* item, bool parent_dropped)
{
    if (!item->deleted || item->kind != StructKind::item) {
        return;
    }
    if (auto* content = std::get_if<ContentType>(&item->content)) {
        Type* type = content->type;
        for (Item* child = type->start; child; child = child->right) {
            gc_item(child, true);
        }
        type->start = nullptr;
        type->forget_markers();
        for (auto const& [key, value] : type->entries) {
            // Entries name the last value only; the older ones are reached through `left`.
            for (Item* child = value; child; child = child->left) {
                gc_item(child, true);
            }
        }
        type->entries.clear();
    }
    if (parent_dropped) {
        become_gc(item);
    } else {
        item->content = ContentDeleted{item->length};
    }
}

bool merge_items(Item* left, Item* right)
{
    if (left->kind != right->kind) {
        return false;
    }
    if (left->kind != StructKind::item) {
        // Adjacency is not checked here: the caller must pass neighbours from one client's list.
        left->length += right->length;
        return true;
    }
    // merge_content is tried last, so contents are joined only once everything else fits. The
    // parts of a split meet the origin tests, since they share a right origin.
    if (!right->has_origin || right->origin != left->last_id() || left->right != right
        || !same_id(left->right_origin_id(), right->right_origin_id()) || left->id.client != right->id.client
        || left->id.clock + left->length != right->id.clock || left->deleted != right->deleted
        || !merge_content(left->content, right->content)) {
        return false;
    }
    if (Type* parent = left->parent) {
        // Runs while the left length does not yet include the right one's units.
        parent->joined(left, right);
    }
    if (right->keep) {
        left->keep = true;
    }
    left->right = right->right;
    if (left->right) {
        left->right->left = left;
    }
    left->length += right->length;
    return true;
}

// Starts with the struct at `pos` itself and stops at the first pair that does not join. If 5
// joins 4 and 4 joins 3, `i` ends at 3, and 4 and 5 are erased together.
std::size_t merge_with_lefts(StructList& structs, std::size_t pos, std::vector<Item*>& joined)
{
    std::size_t i = pos;
    while (i > 0) {
        Item* right = structs[i];
        Item* left = structs[i - 1];
        if (left->deleted != right->deleted || left->kind != right->kind || !merge_items(left, right)) {
            break;
        }
        // An entry left on the joined item would name one that is about to be given up.
        if (right->kind == StructKind::item && right->parent_sub && right->parent && right->parent->entry(*right->parent_sub) == right) {
            right->parent->set_entry(*right->parent_sub, left);
        }
        if (right->kind == StructKind::item) {
            // Its neighbours were linked past it; a garbage-collected struct's were not.
            joined.push_back(right);
        }
        --i;
    }
    std::size_t const merged = pos - i;
    if (merged) {
        structs.erase(i + 1, pos + 1);
    }
    return merged;
}

std::optional<std::size_t> find_index_near(StructList const& structs, std::uint64_t clock, std::size_t near)
{
    // Also keeps `size() - 1` below from wrapping around.
    if (structs.empty()) {
        return std::nullopt;
    }
    // With no gaps between structs, a clock before a struct lies to its left and one past its end
    // to its right, so the steps never turn back.
    std::size_t i = std::min(near, structs.size() - 1);
    // After four steps the full search takes over, so a poor `near` costs time but does not change
    // the result.
    for (int step = 0; step < 4; ++step) {
        Item const* item = structs[i];
        if (clock < item->id.clock) {
            if (i == 0) {
                break;
            }
            --i;
        } else if (clock < item->id.clock + item->length) {
            return i;
        } else if (++i == structs.size()) {
            break;
        }
    }
    return structs.find(clock);
}

}  // namespace collab::yjs
