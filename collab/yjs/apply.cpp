/*
 * Brings a decoded update into the document and keeps what cannot be applied yet for later.
 * Doc::apply_update decodes the bytes and opens a transaction; Doc::apply then places the structs,
 * applies the deletes and, if the new structs may have freed earlier pending ones, applies those
 * in a second pass. Structs have to go before deletes, since a delete can only reach structs the
 * document holds. Leftovers are kept as encoded updates in pending_structs_ and pending_deletes_,
 * which encode_state_as_update adds to what it sends out.
 */
#include <algorithm>
#include <map>

#include "collab/yjs/doc.h"
#include "collab/yjs/integrate.h"
#include "collab/yjs/update.h"
#include "util/try.h"

// Applying updates: structs are placed client by client, following each struct's dependencies on
// other clients first; what still depends on structs this document lacks waits as pending.
namespace collab::yjs {
namespace {

// A cursor over one client's structs in the update. `items` is borrowed and must not grow or
// shrink while structs are being placed, because the stack and, for clients placed in place, the
// document point at its elements.
struct ClientRefs {
    std::vector<Item>* items;
    std::size_t next = 0;
    // All of the client's structs are new to the document, so those placed can stay where they
    // were read (the document then keeps the list): the usual case, a document or a change
    // taken in whole. Otherwise some are known already, and those placed move out one by one.
    bool in_place = false;
    // Set by adopt. Together with in_place it means that the document points into `items`, so the
    // list has to be handed over at the end.
    bool placed = false;
    bool exhausted() const { return next >= items->size(); }
};

// Keeps the lowest clock per client, so that Doc::apply retries as soon as the first of several
// gaps may have closed.
void lower_missing(StateVector& missing, std::uint64_t client, std::uint64_t clock)
{
    auto it = missing.find(client);
    if (it == missing.end() || it->second > clock) {
        missing[client] = clock;
    }
}

// The item, which until now named things its update owns, made the document's own.
Item* adopt(Doc& doc, ClientRefs& client, Item& ref)
{
    Item* placed = client.in_place ? &ref : doc.new_item(std::move(ref));
    client.placed = true;
    if (auto* content = std::get_if<ContentType>(&placed->content)) {
        Type* type = doc.new_type(content->type->ref, content->type->name);
        content->type = type;
    }
    // integrate_structs has already turned the root's name into `parent`, so the pointer to the
    // name is no longer needed.
    placed->parent_root = nullptr;
    return placed;
}

// Places every struct it can; returns the structs left over as an update, with the clocks they
// wait for.
std::optional<Pending> integrate_structs(Transaction& transaction, DecodedUpdate& update)
{
    Doc& doc = transaction.doc();
    std::map<std::uint64_t, ClientRefs> refs;
    std::vector<std::uint64_t> order;
    for (auto& [client, items] : update.clients) {
        refs.emplace(client, ClientRefs{&items, 0, !items.empty() && items.front().id.clock >= doc.store().state(client)});
        order.push_back(client);  // ascending: the highest client is taken first
    }
    // The client at the back of `order` is worked through first. Clients may also be used up out
    // of turn, as dependencies of others, so exhausted ones are dropped here.
    auto next_target = [&]() -> ClientRefs* {
        while (!order.empty()) {
            ClientRefs& target = refs.at(order.back());
            if (!target.exhausted()) {
                return &target;
            }
            order.pop_back();
        }
        return nullptr;
    };
    ClientRefs* current = next_target();
    if (!current) {
        return std::nullopt;
    }
    std::map<std::uint64_t, std::size_t> rest;  // client -> first index left over
    StateVector missing;
    // Structs set aside while something they depend on is placed; each waits for the one above it,
    // and the topmost for `head`.
    std::vector<Item*> stack;
    // The next clock expected of each client, read from the store once and then advanced as
    // structs are placed.
    std::unordered_map<std::uint64_t, std::uint64_t> state;

    // Gives up on the whole stack, as all of it waits, directly or through others, for something
    // that is not there. Each client concerned is left over from its lowest stacked struct
    // onwards, and its cursor jumps to the end, since later structs of a client need the earlier
    // ones.
    auto stack_to_rest = [&] {
        for (Item* item : stack) {
            ClientRefs& client = refs.at(item->id.client);
            auto const index = static_cast<std::size_t>(item - client.items->data());
            auto [it, inserted] = rest.emplace(item->id.client, index);
            if (!inserted) {
                it->second = std::min(it->second, index);
            }
        }
        for (auto const& [client, index] : rest) {
            refs.at(client).next = refs.at(client).items->size();
        }
        stack.clear();
    };

    Item* head = &(*current->items)[current->next++];
    while (true) {
        if (!head->is_skip()) {
            std::uint64_t const client = head->id.client;
            auto [known, fresh] = state.try_emplace(client, 0);
            if (fresh) {
                known->second = doc.store().state(client);
            }
            std::uint64_t const local = known->second;
            if (local < head->id.clock) {
                // A struct of the same client is missing before this one.
                stack.push_back(head);
                // With the state at 5 and a struct at clock 8, the entry is 7: Doc::apply retries
                // once the state is above it, that is, once clocks 5 to 7 have arrived.
                lower_missing(missing, client, head->id.clock - 1);
                stack_to_rest();
            } else {
                // A struct that was stacked passes here again, by then with its parent set.
                if (head->parent_root && !head->parent) {
                    head->parent = &doc.root(*head->parent_root, TypeRef::unknown);
                }
                // How much of the struct is known already. With the state at 10, a struct at clock
                // 8 of length 5 has offset 2, so its last three units are placed and the state
                // becomes 13. If the offset reaches the length, the struct is dropped as known.
                std::uint64_t const offset = local - head->id.clock;
                if (auto needed = missing_client(transaction, head)) {
                    stack.push_back(head);
                    auto found = refs.find(*needed);
                    if (found == refs.end() || found->second.exhausted()) {
                        // The update has nothing more from that client, so any progress beyond its
                        // present state is worth a retry.
                        lower_missing(missing, *needed, doc.store().state(*needed));
                        stack_to_rest();
                    } else {
                        head = &(*found->second.items)[found->second.next++];
                        // Skips the pop below, which would bring back the struct just stacked and
                        // lose the dependency taken in its place.
                        continue;
                    }
                } else if (offset < head->length) {
                    Item* placed = adopt(doc, refs.at(client), *head);
                    integrate(transaction, placed, offset);
                    known->second = placed->id.clock + placed->length;
                }
            }
        }
        if (!stack.empty()) {
            // The waiting struct goes through all the checks again, as it may depend on more than
            // one client.
            head = stack.back();
            stack.pop_back();
        } else if (current && !current->exhausted()) {
            head = &(*current->items)[current->next++];
        } else {
            current = next_target();
            if (!current) {
                break;
            }
            head = &(*current->items)[current->next++];
        }
    }
    std::optional<Pending> pending;
    // Leftovers are written in the update format, highest client first. This must happen before
    // the loop below, which erases them from the lists.
    if (!rest.empty()) {
        Encoder encoder;
        encoder.write_var_uint(rest.size());
        for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
            auto const& items = *refs.at(it->first).items;
            encoder.write_var_uint(items.size() - it->second);
            encoder.write_var_uint(it->first);
            encoder.write_var_uint(items[it->second].id.clock);
            for (std::size_t i = it->second; i < items.size(); ++i) {
                items[i].write(encoder, 0);
            }
        }
        // An empty delete set closes the update; its deletes are handled by apply_delete_set.
        encoder.write_var_uint(0);
        pending = Pending{std::move(missing), encoder.take()};
    }
    for (auto& [client, ref] : refs) {
        if (!ref.in_place || !ref.placed) {
            continue;
        }
        // What waits is written out above and read again when it can be placed; only the
        // structs before it were placed, and those the document keeps.
        if (auto waiting = rest.find(client); waiting != rest.end()) {
            ref.items->erase(ref.items->begin() + static_cast<std::ptrdiff_t>(waiting->second), ref.items->end());
        }
        // Neither erasing the tail nor moving a vector relocates the remaining elements, so
        // pointers to the placed structs stay valid.
        doc.keep_items(std::move(*ref.items));
    }
    return pending;
}

// Deletes what the document holds of `deletes`; returns the ranges it does not hold yet.
DeleteSet apply_delete_set(Transaction& transaction, DeleteSet const& deletes)
{
    DeleteSet unapplied;
    auto& store = transaction.doc().store();
    for (auto const& [client, ranges] : deletes.clients()) {
        std::uint64_t const state = store.state(client);
        auto* structs = store.structs(client);
        std::size_t near = 0;
        for (auto const& range : ranges) {
            std::uint64_t const clock = range.clock;
            std::uint64_t const end = range.clock + range.length;
            if (clock >= state || !structs) {
                unapplied.add(client, clock, range.length);
                continue;
            }
            // The range reaches past what is held: with the state at 10, a range from 8 of length
            // 5 leaves 10 to 12 unapplied, while 8 and 9 are deleted below.
            if (state < end) {
                unapplied.add(client, state, end - state);
            }
            std::size_t index = find_index_near(*structs, clock, near).value_or(structs->size());
            if (index < structs->size()) {
                Item* first = (*structs)[index];
                // The range starts inside this struct, so the part before it is split off and
                // kept. A struct that is already deleted needs no split.
                if (!first->deleted && first->id.clock < clock) {
                    Item* right = split_item(transaction, first, clock - first->id.clock);
                    structs->insert(index + 1, right);
                    ++index;
                }
            }
            while (index < structs->size()) {
                Item* item = (*structs)[index++];
                if (item->id.clock >= end) {
                    break;
                }
                if (!item->deleted) {
                    // Splitting before deleting keeps the tail alive. For a range of 3 to 5 in a
                    // struct of 0 to 9, the first split leaves 3 to 9, and this one cuts off 6 to
                    // 9, where the loop then stops.
                    if (end < item->id.clock + item->length) {
                        Item* right = split_item(transaction, item, end - item->id.clock);
                        structs->insert(index, right);
                    }
                    delete_item(transaction, item);
                }
            }
            near = index;
        }
    }
    return unapplied;
}

// An update with no structs, so that Doc::apply can read the deletes back with decode_update.
Bytes deletes_as_update(DeleteSet const& deletes)
{
    Encoder encoder;
    encoder.write_var_uint(0);
    deletes.write(encoder);
    return encoder.take();
}

}  // namespace

util::Result<Bytes> Doc::apply_update(std::span<std::uint8_t const> update)
{
    auto decoded = decode_update(update);
    ORLITH_TRY(decoded);
    Transaction transaction = begin(false);
    auto applied = apply(*decoded, transaction);
    Bytes tidy;
    // Committed before the result is checked, so that the transaction is closed and what was
    // placed is kept even when apply fails.
    commit(transaction, false, &tidy);
    ORLITH_TRY(applied);
    return tidy;
}

util::Result<void> Doc::apply(DecodedUpdate& decoded, Transaction& transaction)
{
    bool retry = false;
    auto rest = integrate_structs(transaction, decoded);
    if (pending_structs_) {
        for (auto const& [client, clock] : pending_structs_->missing) {
            // Only the earlier pending structs are tested; those in `rest` were found to be
            // waiting just now.
            if (clock < store_.state(client)) {
                retry = true;
                break;
            }
        }
        if (rest) {
            for (auto const& [client, clock] : rest->missing) {
                lower_missing(pending_structs_->missing, client, clock);
            }
            pending_structs_->update = merge_updates({pending_structs_->update, rest->update});
        }
    } else {
        pending_structs_ = std::move(rest);
    }

    DeleteSet unapplied = apply_delete_set(transaction, decoded.deletes);
    if (pending_deletes_) {
        // Tried again on each update, since the structs these deletes refer to may have been
        // placed above.
        auto earlier = decode_update(*pending_deletes_);
        DeleteSet still = earlier ? apply_delete_set(transaction, earlier->deletes) : DeleteSet{};
        DeleteSet merged = DeleteSet::merge({unapplied, still});
        pending_deletes_ = merged.empty() ? std::nullopt : std::optional<Bytes>(deletes_as_update(merged));
    } else if (!unapplied.empty()) {
        unapplied.sort_and_merge();
        pending_deletes_ = deletes_as_update(unapplied);
    }

    if (retry) {
        auto again = decode_update(pending_structs_->update);
        // Cleared before the nested call, which therefore finds nothing pending and cannot ask for
        // another retry: the recursion goes one level deep. Whatever still waits is stored anew.
        pending_structs_.reset();
        ORLITH_TRY(again);
        return apply(*again, transaction);
    }
    return {};
}

Bytes Doc::encode_state_as_update(StateVector const& target) const
{
    Encoder encoder;
    write_structs(encoder, store_, target);
    store_.delete_set().write(encoder);
    std::vector<Bytes> updates{encoder.take()};
    // What is pending here goes along as well, so that the receiver can apply it once it has the
    // missing structs. The deletes are sent whole, while the pending structs are cut down to what
    // `target` lacks.
    if (pending_deletes_) {
        updates.push_back(*pending_deletes_);
    }
    if (pending_structs_) {
        updates.push_back(diff_update(pending_structs_->update, target));
    }
    if (updates.size() == 1) {
        return std::move(updates.front());
    }
    return merge_updates(updates);
}

}  // namespace collab::yjs
