#include "collab/yjs/integrate.h"
#include "collab/yjs/types.h"

// Sequences and keyed entries: arrays, XML children and attributes.
namespace collab::yjs {
namespace {

// The item after which position `index` of the sequence lies (null for the start), splitting an
// item when the position falls inside it. Positions past the end mean the end.
Item* item_before(Transaction& transaction, Type& parent, std::uint64_t index)
{
    if (index == 0) {
        return nullptr;
    }
    Item* last = nullptr;
    for (Item* n = parent.start; n; n = n->right) {
        last = n;
        if (!n->deleted && n->countable()) {
            if (index <= n->length) {
                if (index < n->length) {
                    item_clean_start(transaction, {n->id.client, n->id.clock + index});
                }
                return n;
            }
            index -= n->length;
        }
    }
    return last;
}

Item* insert_after(Transaction& transaction, Type& parent, Item* left, Content content)
{
    Item* right = left ? left->right : parent.start;
    return insert_item(transaction, left, right, &parent, std::nullopt, std::move(content));
}

}  // namespace

void insert_values(Transaction& transaction, Type& parent, std::uint64_t index, std::vector<Any> values)
{
    if (values.empty()) {
        return;
    }
    insert_after(transaction, parent, item_before(transaction, parent, index), ContentAny{std::move(values)});
}

Type* insert_type(Transaction& transaction, Type& parent, std::uint64_t index, TypeRef ref, std::string name)
{
    Type* type = transaction.doc().new_type(ref, std::move(name));
    insert_after(transaction, parent, item_before(transaction, parent, index), ContentType{type});
    return type;
}

void remove_range(Transaction& transaction, Type& parent, std::uint64_t index, std::uint64_t length)
{
    Item* n = parent.start;
    for (; n && index > 0; n = n->right) {
        if (!n->deleted && n->countable()) {
            if (index < n->length) {
                item_clean_start(transaction, {n->id.client, n->id.clock + index});
            }
            index -= std::min(index, n->length);
        }
    }
    for (; length > 0 && n; n = n->right) {
        if (!n->deleted && n->countable()) {
            if (length < n->length) {
                item_clean_start(transaction, {n->id.client, n->id.clock + length});
            }
            length -= std::min(length, n->length);
            delete_item(transaction, n);
        }
    }
}

void set_entry(Transaction& transaction, Type& parent, std::string const& key, Any value)
{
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

std::vector<XmlNode> XmlFragment::children() const
{
    std::vector<XmlNode> nodes;
    for (Item* item : visible_items(*type_)) {
        auto const* content = std::get_if<ContentType>(&item->content);
        if (!content) {
            continue;
        }
        Type* type = content->type;
        switch (type->ref) {
        case TypeRef::xml_element: nodes.emplace_back(XmlElement(type)); break;
        case TypeRef::xml_text:
        case TypeRef::text: nodes.emplace_back(Text(type)); break;
        case TypeRef::xml_fragment: nodes.emplace_back(XmlFragment(type)); break;
        default: nodes.emplace_back(type); break;
        }
    }
    return nodes;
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
        if (auto value = entry_value(*type_, key)) {
            map.emplace_back(key, std::move(*value));
        }
    }
    return map;
}

}  // namespace collab::yjs
