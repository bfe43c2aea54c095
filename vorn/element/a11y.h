#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn {

// The roles an element can take in the accessibility tree.
enum class A11yRole : std::uint8_t { GenericContainer, Label, Button, TextInput, Image, List, ListItem, Dialog };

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
// node open at that moment and stays open until popped.
class A11yNodeBuilder {
public:
    // Opens the node; false (and the node dropped) when its id was already used in this frame.
    bool push(std::uint64_t id, A11yNode node);
    void pop();

    std::unordered_map<std::uint64_t, A11yNode> const& nodes() const { return finished_; }
    std::vector<std::uint64_t> const& roots() const { return roots_; }
    std::optional<std::uint64_t> open_node() const
    {
        return open_.empty() ? std::nullopt : std::optional<std::uint64_t>(open_.back().first);
    }

private:
    std::unordered_set<std::uint64_t> used_;
    std::vector<std::pair<std::uint64_t, A11yNode>> open_;
    std::unordered_map<std::uint64_t, A11yNode> finished_;
    std::vector<std::uint64_t> roots_;
};

}  // namespace vorn
