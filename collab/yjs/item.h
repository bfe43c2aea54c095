#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "collab/yjs/content.h"
#include "collab/yjs/delete_set.h"

namespace collab::yjs {

struct Item;
class Transaction;

// A position found in a type's sequence, so that edits near it do not walk the list from its
// start. `index` is the number of counted units before `item`.
struct Marker {
    Item* item = nullptr;
    std::uint64_t index = 0;
};
// The places last found, the latest first. A text keeps several, as a writer goes back and forth
// between a few places (the end, and the passage being revised) across deleted runs that a walk
// would step over one by one; the other sequences use the first.
using Markers = std::array<Marker, 8>;

// A shared type: an array, map, text or XML node. Its sequence is the list of items from `start`;
// its keyed entries (map values, XML attributes) are the last item written under each key.
struct Type {
    TypeRef ref = TypeRef::unknown;
    std::string name;       // tag of an XML element, name of a hook
    std::string root_name;  // for a root type
    Item* item = nullptr;   // the item that holds this type; null for a root
    Item* start = nullptr;
    std::vector<std::pair<std::string, Item*>> entries;
    std::uint64_t length = 0;
    bool has_formatting = false;
    Markers markers{};

    Item* entry(std::string_view key) const;
    void set_entry(std::string const& key, Item* item);
    bool is_root() const { return item == nullptr; }
    // After a change whose effect on the places is not followed (another peer's, a format).
    void forget_markers() { markers = {}; }
    // `right` was joined into `left`, which a marker on it then names.
    void joined(Item* left, Item const* right);
};

enum class StructKind : std::uint8_t { item, gc, skip };

// One struct of the document: an item with content, a garbage-collected range, or (only inside
// updates) a skipped range.
struct Item {
    // What a walk along a sequence reads of each item comes first, within one cache line.
    Item* left = nullptr;
    Item* right = nullptr;
    Id id;
    std::uint64_t length = 0;
    StructKind kind = StructKind::item;
    bool deleted = false;
    bool keep = false;
    bool has_origin = false;
    bool has_right_origin = false;
    bool has_parent_id = false;
    Id origin;
    Id right_origin;
    Type* parent = nullptr;
    // Where an item read from an update names its parent, until it is integrated: the item of
    // its parent type, or a root's name, which the update that was read keeps (an item stays
    // small, as most of a document's items never need either again).
    Id parent_id;
    std::string const* parent_root = nullptr;
    std::optional<std::string> parent_sub;
    Content content = ContentDeleted{0};

    bool is_gc() const { return kind == StructKind::gc; }
    bool is_skip() const { return kind == StructKind::skip; }
    bool countable() const { return kind == StructKind::item && content_countable(content); }
    Id last_id() const { return {id.client, id.clock + length - 1}; }
    std::optional<Id> origin_id() const { return has_origin ? std::optional<Id>(origin) : std::nullopt; }
    std::optional<Id> right_origin_id() const { return has_right_origin ? std::optional<Id>(right_origin) : std::nullopt; }
    // Visible in the document: an item whose content has not been deleted.
    bool visible() const { return kind == StructKind::item && !deleted; }

    // The version 1 encoding of this struct, starting `offset` units into it.
    void write(Encoder& encoder, std::uint64_t offset) const;
};

}  // namespace collab::yjs
