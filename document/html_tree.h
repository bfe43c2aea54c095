#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small forgiving HTML tree builder: it never fails, and what it cannot read as markup it keeps
// as text.
namespace document::html::tree {

struct Element;

// One entry of the tree: a decoded text, or an element.
struct Item {
    std::string text;
    std::unique_ptr<Element> element;

    bool is_text() const { return element == nullptr; }
};

struct Element {
    // Lower-cased; the root has the empty name.
    std::string name;
    // In order, names lower-cased and values decoded; a repeated name is kept twice.
    std::vector<std::pair<std::string, std::string>> attrs;
    // Adjacent texts are always merged into one item.
    std::vector<Item> children;

    // The value of the first attribute of that name, or null.
    std::string const* attr(std::string_view name) const;
};

// How many elements may be open at once, so that outside input cannot make the readers recurse
// without bound. An element opened deeper stands beside the deepest open one instead of inside it,
// as browsers place it: its text stays in the element it was written in, and so is not lost.
inline constexpr std::size_t max_open_elements = 200;

// The root element holding the whole text's items.
Element build(std::string_view html);

// The text with its character references replaced.
std::string decode(std::string_view text);

// Appends the plain text of items: texts as they are, a line feed per "br", the text of every
// other element's children.
void collect_text(std::vector<Item> const& items, std::string& out);

}  // namespace document::html::tree
