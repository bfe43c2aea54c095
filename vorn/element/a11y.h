#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorn {

// The roles an element can take in the accessibility tree.
// `Window` is the role of the root node a window opens for itself.
enum class A11yRole : std::uint8_t { GenericContainer, Label, Button, TextInput, Image, List, ListItem, Dialog, Window };

// A rectangle in device pixels, 64-bit: the accessibility tree's own unit.
struct A11yRect {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    friend bool operator==(A11yRect const&, A11yRect const&) = default;
};

struct A11yNode {
    A11yRole role = A11yRole::GenericContainer;
    A11yRect bounds{};
    std::string label;
    std::string value;
    std::vector<std::uint64_t> children;
};

// Builds one frame's accessibility tree while elements prepaint: a pushed node is a child of the
// node open at that moment and stays open until popped. Finished nodes are kept in the order they
// were closed, so a parent follows its children.
class A11yNodeBuilder {
public:
    // Opens the node; false (and the node dropped) when its id was already used in this frame.
    bool push(std::uint64_t id, A11yNode node);
    void pop();
    // Opens the window's root (id 0), which is not among the ids elements use.
    void open_root(A11yNode node);
    void clear();

    // Whether an element pushed a node of this id this frame.
    bool contains(std::uint64_t id) const { return used_.contains(id); }
    // The ids of the open nodes, innermost last.
    std::vector<std::uint64_t> open_ids() const;
    std::vector<std::pair<std::uint64_t, A11yNode>> const& finished() const { return finished_; }
    std::vector<std::pair<std::uint64_t, A11yNode>> take_finished() { return std::exchange(finished_, {}); }
    // A finished node, or null.
    A11yNode const* node(std::uint64_t id) const;
    // The nodes pushed while no node was open.
    std::vector<std::uint64_t> const& roots() const { return roots_; }

private:
    std::unordered_set<std::uint64_t> used_;
    std::vector<std::pair<std::uint64_t, A11yNode>> open_;
    std::vector<std::pair<std::uint64_t, A11yNode>> finished_;
    std::vector<std::uint64_t> roots_;
};

}  // namespace vorn
