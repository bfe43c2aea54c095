// The edit language the tests speak to both our Yjs and the peer.

#include "collab/yjs/tests/edit_script.h"

#include <stdexcept>

#include "util/base64.h"

namespace collab::yjs::testing {
namespace {

using ordered = nlohmann::ordered_json;

// Follows child indexes down from the fragment "page": [0, 2] is the third child of the first
// child, and an empty path is the page itself.
Type* node_at(Doc& doc, ordered const& path)
{
    Type* node = xml_fragment(doc, "page").type();
    for (auto const& index : path) {
        // The current node is wrapped as a fragment whatever its kind, since `children` only reads
        // its list of items.
        auto children = XmlFragment(node).children();
        auto const i = index.get<std::size_t>();
        if (i >= children.size()) {
            throw std::runtime_error("path out of range");
        }
        // A child is either one of the wrappers, which give their type, or the bare pointer for a
        // type that has no wrapper.
        node = std::visit([](auto const& child) -> Type* {
            if constexpr (std::is_same_v<std::decay_t<decltype(child)>, Type*>) {
                return child;
            } else {
                return child.type();
            }
        }, children[i]);
    }
    return node;
}

// Null and an empty object differ: null gives no attributes argument at all, while {} gives an
// empty map.
std::optional<AnyMap> attributes(ordered const& value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    // The value must be an object here. The map is copied out before the temporary Any is
    // destroyed at the end of the statement.
    return *any_from_json(value).map();
}

nlohmann::json delta_json(Text text)
{
    auto out = nlohmann::json::array();
    for (auto const& op : text.delta()) {
        nlohmann::json entry;
        if (auto const* s = std::get_if<std::string>(&op.insert)) {
            entry["insert"] = *s;
        } else if (auto const* a = std::get_if<Any>(&op.insert)) {
            entry["insert"] = json_from_any(*a);
        } else {
            // An embedded type is shown by this fixed mark, so its contents do not appear in the
            // delta.
            entry["insert"] = "<type>";
        }
        // Left out when empty, so plain text gives {"insert": "ab"} with no "attributes" key; a
        // dump to compare with must do the same.
        if (!op.attributes.empty()) {
            entry["attributes"] = json_from_any(Any(op.attributes));
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// Declared ahead because node_json and children_json call each other, one level of the tree at a
// time.
nlohmann::json node_json(XmlNode const& node);

nlohmann::json children_json(XmlFragment fragment)
{
    auto out = nlohmann::json::array();
    for (auto const& child : fragment.children()) {
        out.push_back(node_json(child));
    }
    return out;
}

// Each kind of node is told apart by its keys: "delta" for text, "tag" with "attrs" and "children"
// for an element, "fragment" for a nested fragment. A bare type becomes null.
nlohmann::json node_json(XmlNode const& node)
{
    if (auto const* text = std::get_if<Text>(&node)) {
        return {{"delta", delta_json(*text)}};
    }
    if (auto const* element = std::get_if<XmlElement>(&node)) {
        return {{"tag", element->tag()}, {"attrs", json_from_any(Any(element->attributes()))}, {"children", children_json(*element)}};
    }
    if (auto const* fragment = std::get_if<XmlFragment>(&node)) {
        return {{"fragment", children_json(*fragment)}};
    }
    return nullptr;
}

}  // namespace

Any any_from_json(ordered const& value)
{
    switch (value.type()) {
    case ordered::value_t::null: return Any::null();
    case ordered::value_t::boolean: return Any(value.get<bool>());
    case ordered::value_t::number_integer:
    // Both integer kinds go through a signed 64-bit value, so 1 arrives as an integer while 1.0
    // takes the double case below.
    case ordered::value_t::number_unsigned: return Any(value.get<std::int64_t>());
    case ordered::value_t::number_float: return Any(value.get<double>());
    case ordered::value_t::string: return Any(value.get<std::string>());
    case ordered::value_t::array: {
        AnyArray array;
        for (auto const& item : value) {
            array.push_back(any_from_json(item));
        }
        return Any(std::move(array));
    }
    case ordered::value_t::object: {
        AnyMap map;
        // The ordered JSON type keeps keys as the script wrote them, so the map is filled in that
        // order.
        for (auto const& [key, item] : value.items()) {
            map.emplace_back(key, any_from_json(item));
        }
        return Any(std::move(map));
    }
    default: return Any();
    }
}

nlohmann::json json_from_any(Any const& value)
{
    // Goes through text, so the result shows what `to_json` writes and not the stored value.
    // Undefined has no JSON form and is read as null.
    return nlohmann::json::parse(value.is_undefined() ? std::string("null") : value.to_json());
}

// The first entry names the edit. Most edits take a path next; those starting with "t" work on the
// root text "t" and have none, so their arguments sit one place earlier: ["insert", [0], 2, "ab",
// null] against ["tinsert", 2, "ab", null]. A missing argument throws from `at`.
void run_op(Transaction& transaction, ordered const& op)
{
    Doc& doc = transaction.doc();
    std::string const kind = op.at(0).get<std::string>();
    if (kind == "element") {
        XmlFragment(node_at(doc, op.at(1))).insert_element(transaction, op.at(2).get<std::uint64_t>(), op.at(3).get<std::string>());
    } else if (kind == "xtext") {
        XmlFragment(node_at(doc, op.at(1))).insert_text(transaction, op.at(2).get<std::uint64_t>());
    } else if (kind == "remove") {
        XmlFragment(node_at(doc, op.at(1))).remove(transaction, op.at(2).get<std::uint64_t>(), op.at(3).get<std::uint64_t>());
    } else if (kind == "attr") {
        XmlElement(node_at(doc, op.at(1))).set_attribute(transaction, op.at(2).get<std::string>(), any_from_json(op.at(3)));
    } else if (kind == "unattr") {
        XmlElement(node_at(doc, op.at(1))).remove_attribute(transaction, op.at(2).get<std::string>());
    } else if (kind == "insert") {
        Text(node_at(doc, op.at(1))).insert(transaction, op.at(2).get<std::uint64_t>(), op.at(3).get<std::string>(), attributes(op.at(4)));
    } else if (kind == "delete") {
        Text(node_at(doc, op.at(1))).remove(transaction, op.at(2).get<std::uint64_t>(), op.at(3).get<std::uint64_t>());
    } else if (kind == "format") {
        // Formatting needs an object of attributes: the optional is dereferenced, so null is not
        // allowed here as it is for an insertion.
        Text(node_at(doc, op.at(1))).format(transaction, op.at(2).get<std::uint64_t>(), op.at(3).get<std::uint64_t>(), *attributes(op.at(4)));
    } else if (kind == "tinsert") {
        text(doc, "t").insert(transaction, op.at(1).get<std::uint64_t>(), op.at(2).get<std::string>(), attributes(op.at(3)));
    } else if (kind == "tdelete") {
        text(doc, "t").remove(transaction, op.at(1).get<std::uint64_t>(), op.at(2).get<std::uint64_t>());
    } else if (kind == "tformat") {
        text(doc, "t").format(transaction, op.at(1).get<std::uint64_t>(), op.at(2).get<std::uint64_t>(), *attributes(op.at(3)));
    } else {
        // A misspelt edit stops the test instead of being skipped.
        throw std::runtime_error("unknown op " + kind);
    }
}

Bytes run_ops(Doc& doc, ordered const& ops)
{
    return doc.transact_update([&](Transaction& transaction) {
        // Each path is resolved when its edit runs, so it sees the edits before it: ["element",
        // [], 0, "p"] can be followed by ["xtext", [0], 0], which writes into the new element.
        for (auto const& op : ops) {
            run_op(transaction, op);
        }
    });
}

nlohmann::json dump(Doc& doc)
{
    return {{"page", children_json(xml_fragment(doc, "page"))}, {"text", delta_json(text(doc, "t"))}};
}

std::string b64(Bytes const& bytes) { return util::base64::encode(bytes); }

// Bad input throws, so callers get the bytes without a result to check.
Bytes unb64(std::string const& text)
{
    auto bytes = util::base64::decode(text);
    if (!bytes) {
        throw std::runtime_error("bad base64");
    }
    return *bytes;
}

}  // namespace collab::yjs::testing
