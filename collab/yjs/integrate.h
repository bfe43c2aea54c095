#pragma once

#include <optional>

#include "collab/yjs/doc.h"

// The operations on structs that every change of a document is made of: making, placing,
// splitting, deleting, dropping and joining items.
namespace collab::yjs {

// A new local item after `left` and before `right`, placed into the document.
Item* insert_item(Transaction& transaction, Item* left, Item* right, Type* parent, std::optional<std::string> parent_sub,
                  Content content);

// Places an item read from an update (or made locally) into its parent's sequence, resolving
// conflicts with concurrent inserts. `offset` skips units the document already holds.
void integrate(Transaction& transaction, Item* item, std::uint64_t offset);

// The client whose structs the item builds on but the document lacks, or none; when none, the
// item's neighbours and parent are resolved.
std::optional<std::uint64_t> missing_client(Transaction& transaction, Item* item);

// Splits `item` `diff` units in and returns the right part, which is put into the store.
Item* split_item(Transaction& transaction, Item* item, std::uint64_t diff);
// The struct that starts at `id`, splitting one if needed; null when absent.
Item* item_clean_start(Transaction& transaction, Id id);
// The struct that ends at `id`, splitting one if needed; null when absent.
Item* item_clean_end(Transaction& transaction, Id id);

void delete_item(Transaction& transaction, Item* item);
// Drops the content of a deleted item; with `parent_dropped` the item becomes a GC struct.
void gc_item(Item* item, bool parent_dropped);
// Joins `right` into `left` when both continue each other.
bool merge_items(Item* left, Item* right);
// Joins the structs before `pos` leftwards; returns how many were joined. Each item joined into its
// neighbour is added to `joined`, as nothing points at it any more.
std::size_t merge_with_lefts(StructList& structs, std::size_t pos, std::vector<Item*>& joined);
// Index of the struct that holds `clock`, looked for first a few structs either side of `near`.
// A delete set's ranges are walked in clock order, and the next range mostly starts a struct or
// two from where the last one was found: stepping there beats a search of the whole list, each
// a chain of reads that wait on each other, once per range of a document taken in.
std::optional<std::size_t> find_index_near(StructList const& structs, std::uint64_t clock, std::size_t near);

}  // namespace collab::yjs
