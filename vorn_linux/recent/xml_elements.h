#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"

// The elements of an XML file another program wrote, each with the byte span it takes, so that an
// edit can change one element and leave every other byte as it was. Reading checks that the text
// is well-formed XML and refuses what an edit could not keep safely: another encoding than UTF-8,
// and a document type with declarations of its own (they can give entities meanings, and change
// the text an edit would splice into).
namespace vorn_linux::xml {

inline constexpr std::size_t none = std::size_t(-1);

struct Attribute {
    std::string_view name;         // as written, with its prefix
    std::size_t value_begin = 0;   // the value as written, between its quotes
    std::size_t value_end = 0;
    std::string value;             // references replaced and white space normalised, as a reader sees it
};

struct Element {
    std::string_view name;          // as written, with its prefix
    std::size_t begin = 0;          // at its "<"
    std::size_t start_tag_end = 0;  // after the start tag's ">"
    std::size_t content_end = 0;    // at the end tag's "<"; start_tag_end for an empty-element tag
    std::size_t end = 0;            // after the end tag's ">"
    bool empty_tag = false;         // written as "<name/>"
    std::size_t parent = none;
    std::vector<std::size_t> children;
    std::vector<Attribute> attributes;

    Attribute const* attribute(std::string_view name) const;
    std::string_view prefix() const;
    std::string_view local_name() const;
};

class Document {
public:
    static util::Result<Document> read(std::string_view text);

    std::string_view text() const { return text_; }
    // Elements in document order; the root is the first.
    Element const& element(std::size_t index) const { return elements_[index]; }
    std::size_t root() const { return 0; }

    // The namespace a prefix stands for at the element, by the declarations on it and its
    // ancestors; none where the prefix is not declared.
    std::optional<std::string_view> namespace_uri(std::size_t element, std::string_view prefix) const;
    // The element's children of that local name: in the namespace, or unprefixed for an empty one.
    std::vector<std::size_t> children(std::size_t element, std::string_view ns, std::string_view local_name) const;

private:
    friend class Reader;

    std::string_view text_;
    std::vector<Element> elements_;
};

}  // namespace vorn_linux::xml
