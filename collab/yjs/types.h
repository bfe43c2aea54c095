#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "collab/yjs/doc.h"

// The shared types over a document's items: sequences (arrays, XML fragments and elements), keyed
// entries (maps, XML attributes) and rich text (texts and XML texts, counted in UTF-16 units).
// Handles are cheap views; every change takes the open transaction.
namespace collab::yjs {

class Text;
class XmlElement;
class XmlFragment;

// One insert of a text's delta: a run of characters, an embedded value or an embedded type, with
// the formatting attributes in force over it.
struct DeltaOp {
    std::variant<std::string, Any, Type*> insert;
    AnyMap attributes;
};

class Text {
public:
    explicit Text(Type* type) : type_(type) {}
    Type* type() const { return type_; }

    std::uint64_t length() const { return type_->length; }
    std::string to_string() const;
    std::vector<DeltaOp> delta() const;

    // Without attributes the text takes the formatting in force where it goes; with them (even
    // none) exactly those.
    void insert(Transaction& transaction, std::uint64_t index, std::string_view text,
                std::optional<AnyMap> attributes = std::nullopt);
    void remove(Transaction& transaction, std::uint64_t index, std::uint64_t length);
    // Sets (or, with null values, clears) formatting attributes over a range.
    void format(Transaction& transaction, std::uint64_t index, std::uint64_t length, AnyMap const& attributes);

private:
    Type* type_;
};

// A child of an XML fragment or element.
using XmlNode = std::variant<XmlElement, Text, XmlFragment, Type*>;

class XmlFragment {
public:
    explicit XmlFragment(Type* type) : type_(type) {}
    Type* type() const { return type_; }

    std::uint64_t length() const { return type_->length; }
    std::vector<XmlNode> children() const;
    // The child at `index` (in units of the sequence, one a child where every child is a shared
    // type), found from the last place looked up; none past the end or where no shared type is.
    std::optional<XmlNode> child(std::uint64_t index) const;

    XmlElement insert_element(Transaction& transaction, std::uint64_t index, std::string tag);
    Text insert_text(Transaction& transaction, std::uint64_t index);
    void remove(Transaction& transaction, std::uint64_t index, std::uint64_t length);

protected:
    Type* type_;
};

class XmlElement : public XmlFragment {
public:
    explicit XmlElement(Type* type) : XmlFragment(type) {}

    std::string const& tag() const { return type_->name; }
    void set_attribute(Transaction& transaction, std::string const& key, Any value);
    void remove_attribute(Transaction& transaction, std::string const& key);
    std::optional<Any> attribute(std::string_view key) const;
    // Attributes holding plain values, in the order they were first set.
    AnyMap attributes() const;
};

// Roots of a document.
XmlFragment xml_fragment(Doc& doc, std::string const& name);
Text text(Doc& doc, std::string const& name);

// Sequence and keyed-entry operations on any type.
void insert_values(Transaction& transaction, Type& parent, std::uint64_t index, std::vector<Any> values);
Type* insert_type(Transaction& transaction, Type& parent, std::uint64_t index, TypeRef ref, std::string name = {});
void remove_range(Transaction& transaction, Type& parent, std::uint64_t index, std::uint64_t length);
void set_entry(Transaction& transaction, Type& parent, std::string const& key, Any value);
void remove_entry(Transaction& transaction, Type& parent, std::string const& key);
// The current value under `key` when it is a plain value.
std::optional<Any> entry_value(Type const& parent, std::string_view key);
// The items of a sequence that are in the document, in order.
std::vector<Item*> visible_items(Type const& parent);

}  // namespace collab::yjs
