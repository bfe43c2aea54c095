#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Other applications' XML files (project binders, screenplays) read through expat into a flat tree:
// nodes refer to each other by index, so neither building, walking nor freeing it recurses, however
// deep a file nests. External entities are never loaded; internal ones are expanded within expat's
// limits on amplification.
namespace computer::xml {

inline constexpr std::uint32_t none = UINT32_MAX;

struct Node {
    // An element's name, or empty for text.
    std::string name;
    // A text node's characters (entities expanded).
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::uint32_t parent = none;
    std::uint32_t first_child = none;
    std::uint32_t last_child = none;
    std::uint32_t next = none;

    bool element() const { return !name.empty(); }
    // The attribute's value, or null when the element has none of that name.
    std::string const* attribute(std::string_view key) const;
};

struct Tree {
    // Node 0 is the root element.
    std::vector<Node> nodes;

    Node const& at(std::uint32_t index) const { return nodes[index]; }
    // The node after `index` in document order within the subtree of `top`, or `none`.
    std::uint32_t following(std::uint32_t index, std::uint32_t top) const;
    // The first child element of `parent` named `name`, or `none`.
    std::uint32_t child(std::uint32_t parent, std::string_view name) const;
};

enum class Doctype : std::uint8_t { Refused, Accepted };

// The tree of a whole document, or expat's description of what is wrong with it.
[[nodiscard]] std::expected<Tree, std::string> parse(std::string_view text, Doctype doctype);

}  // namespace computer::xml
