/*
 * Edits and reads the linked items of a Yjs type, by position for sequences and by key for
 * entries, and puts the XML node operations on top. A position counts units of items that are
 * countable and not deleted. It is turned into an item by a walk from the marker stored in the
 * type, which lookups and insertions both move. Edits first split items at the borders of the
 * position or range, then insert between or delete whole items, in the caller's transaction. Keyed
 * entries use neither positions nor the marker.
 */
#include <algorithm>

#include "collab/yjs/integrate.h"
#include "collab/yjs/types.h"

// Sequences and keyed entries: arrays, XML children and attributes.
namespace collab::yjs {
namespace {

bool counted(Item const* item) { return !item->deleted && item->countable(); }

// The counted item holding unit `index` of the sequence, and the units before it; none past the
// end. The walk starts at the type's marker, the last place found, and leaves the marker at the
// item found: editing one place of a long sequence again and again then costs no walk from its
// start.
struct Found {
    Item* item;
    std::uint64_t before;
};

std::optional<Found> counted_item_at(Type& parent, std::uint64_t index)
{
    Item* n = parent.start;
    std::uint64_t before = 0;
    // The marker's `before` must equal the counted units left of its item, or each position found
    // from it is off by the difference.
    if (parent.markers[0].item) {
        n = parent.markers[0].item;
        before = parent.markers[0].index;
        // Goes left until the item starts at or before `index`. With the marker at 5 and index 3,
        // stepping onto a counted item of length 3 gives 2 and stops. Uncounted items leave
        // `before` as it is, and the min keeps the unsigned count from wrapping.
        while (n && before > index) {
            n = n->left;
            if (n && counted(n)) {
                before -= std::min(before, n->length);
            }
        }
        // The front was passed before the count came down to `index`, so the search starts over
        // from the first item with a count of zero.
        if (!n) {
            n = parent.start;
            before = 0;
        }
    }
    for (; n; n = n->right) {
        if (counted(n)) {
            // `before` is at most `index` here, so this one comparison shows that the unit lies in
            // this item.
            if (index < before + n->length) {
                parent.markers[0] = {n, before};
                return Found{n, before};
            }
            before += n->length;
        }
    }
    return std::nullopt;
}

// The item after which position `index` of the sequence lies (null for the start), splitting an
// item when the position falls inside it. Positions past the end mean the end.
Item* item_before(Transaction& transaction, Type& parent, std::uint64_t index)
{
    // Null puts the new item ahead of everything, deleted items at the front included.
    if (index == 0) {
        return nullptr;
    }
    // Looking up the unit before the position picks the left item at a border, so an insertion
    // lands directly after it and ahead of any deleted items that follow.
    if (auto found = counted_item_at(parent, index - 1)) {
        Item* n = found->item;
        // For index 3 in an item holding units 0 to 4, the split is made three clocks in and `n`
        // keeps units 0 to 2. At the item's end the difference equals its length and nothing is
        // split.
        if (index - found->before < n->length) {
            item_clean_start(transaction, {n->id.client, n->id.clock + (index - found->before)});
        }
        return n;
    }
    // Past the end the last linked item is wanted, even a deleted one, so the walk ignores the
    // counts.
    Item* last = parent.start;
    while (last && last->right) {
        last = last->right;
    }
    return last;
}

// Inserts at `index`, found as `left`; the new item is then the marker, as the next edit is
// likely beside it.
Item* insert_after(Transaction& transaction, Type& parent, Item* left, std::uint64_t index, Content content)
{
    // Read only now, after item_before has made its split, so that `right` is the split-off half
    // and not the item that followed the whole.
    Item* right = left ? left->right : parent.start;
    Item* item = insert_item(transaction, left, right, &parent, std::nullopt, std::move(content));
    if (counted(item) && item->parent == &parent) {
        // The length already includes the new item. Inserting one unit at index 10 into three
        // units gives min(10, 4 - 1) = 3, its real position.
        parent.markers[0] = {item, std::min(index, parent.length - item->length)};
    }
    return item;
}

}  // namespace

void insert_values(Transaction& transaction, Type& parent, std::uint64_t index, std::vector<Any> values)
{
    if (values.empty()) {
        return;
    }
    insert_after(transaction, parent, item_before(transaction, parent, index), index, ContentAny{std::move(values)});
}

Type* insert_type(Transaction& transaction, Type& parent, std::uint64_t index, TypeRef ref, std::string name)
{
    Type* type = transaction.doc().new_type(ref, std::move(name));
    insert_after(transaction, parent, item_before(transaction, parent, index), index, ContentType{type});
    return type;
}

// Deletes up to `length` counted units from `index`; a range reaching past the end stops at the
// last item. Removing 3 units at 2 from one item of 6 splits it at 2, then splits the rest after
// 3, and deletes the middle part.
void remove_range(Transaction& transaction, Type& parent, std::uint64_t index, std::uint64_t length)
{
    auto found = length > 0 ? counted_item_at(parent, index) : std::nullopt;
    if (!found) {
        return;
    }
    Item* n = found->item;
    if (index > found->before) {
        n = item_clean_start(transaction, {n->id.client, n->id.clock + (index - found->before)});
    }
    for (; length > 0 && n; n = n->right) {
        if (counted(n)) {
            if (length < n->length) {
                // `n` stays the left part, now exactly `length` units long, so the subtraction
                // below brings `length` to zero and ends the loop.
                item_clean_start(transaction, {n->id.client, n->id.clock + length});
            }
            length -= std::min(length, n->length);
            // The deleted item stays linked, and the loop still reads its `right` afterwards.
            delete_item(transaction, n);
        }
    }
}

void set_entry(Transaction& transaction, Type& parent, std::string const& key, Any value)
{
    // The new value is linked after the key's current item instead of overwriting it.
    Item* left = parent.entry(key);
    insert_item(transaction, left, nullptr, &parent, key, ContentAny{{std::move(value)}});
}

void remove_entry(Transaction& transaction, Type& parent, std::string const& key)
{
    if (Item* item = parent.entry(key)) {
        delete_item(transaction, item);
    }
}

std::optional<Any> entry_value(Type const& parent, std::string_view key)
{
    Item const* item = parent.entry(key);
    if (!item || item->deleted) {
        return std::nullopt;
    }
    if (auto const* any = std::get_if<ContentAny>(&item->content); any && !any->values.empty()) {
        // An item may hold several values; the last one is the entry's value.
        return any->values.back();
    }
    if (auto const* json = std::get_if<ContentJson>(&item->content); json && !json->values.empty()) {
        return json->values.back();
    }
    return std::nullopt;
}

std::vector<Item*> visible_items(Type const& parent)
{
    std::vector<Item*> items;
    for (Item* n = parent.start; n; n = n->right) {
        if (!n->deleted && n->countable()) {
            items.push_back(n);
        }
    }
    return items;
}

XmlFragment xml_fragment(Doc& doc, std::string const& name) { return XmlFragment(&doc.root(name, TypeRef::xml_fragment)); }

Text text(Doc& doc, std::string const& name) { return Text(&doc.root(name, TypeRef::text)); }

namespace {

// Types without a wrapper come back as the bare pointer, so whoever visits an XmlNode must handle
// that alternative too.
XmlNode xml_node(Type* type)
{
    switch (type->ref) {
    case TypeRef::xml_element: return XmlElement(type);
    case TypeRef::xml_text:
    case TypeRef::text: return Text(type);
    case TypeRef::xml_fragment: return XmlFragment(type);
    default: return type;
    }
}

}  // namespace

// Lists only items that hold a type. An index into this list matches one given to `child`, which
// counts units, as long as no other counted content stands between them.
std::vector<XmlNode> XmlFragment::children() const
{
    std::vector<XmlNode> nodes;
    for (Item* item : visible_items(*type_)) {
        if (auto const* content = std::get_if<ContentType>(&item->content)) {
            nodes.push_back(xml_node(content->type));
        }
    }
    return nodes;
}

std::optional<XmlNode> XmlFragment::child(std::uint64_t index) const
{
    // Although the method is const, this lookup moves the type's marker.
    auto found = counted_item_at(*type_, index);
    auto const* content = found ? std::get_if<ContentType>(&found->item->content) : nullptr;
    return content ? std::optional<XmlNode>(xml_node(content->type)) : std::nullopt;
}

XmlElement XmlFragment::insert_element(Transaction& transaction, std::uint64_t index, std::string tag)
{
    return XmlElement(insert_type(transaction, *type_, index, TypeRef::xml_element, std::move(tag)));
}

Text XmlFragment::insert_text(Transaction& transaction, std::uint64_t index)
{
    return Text(insert_type(transaction, *type_, index, TypeRef::xml_text));
}

void XmlFragment::remove(Transaction& transaction, std::uint64_t index, std::uint64_t length)
{
    remove_range(transaction, *type_, index, length);
}

void XmlElement::set_attribute(Transaction& transaction, std::string const& key, Any value)
{
    set_entry(transaction, *type_, key, std::move(value));
}

void XmlElement::remove_attribute(Transaction& transaction, std::string const& key)
{
    remove_entry(transaction, *type_, key);
}

std::optional<Any> XmlElement::attribute(std::string_view key) const { return entry_value(*type_, key); }

AnyMap XmlElement::attributes() const
{
    AnyMap map;
    for (auto const& [key, item] : type_->entries) {
        // Going through entry_value leaves out deleted keys and those whose content is not a plain
        // value.
        if (auto value = entry_value(*type_, key)) {
            map.emplace_back(key, std::move(*value));
        }
    }
    return map;
}

}  // namespace collab::yjs
