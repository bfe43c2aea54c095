#pragma once

// What AT-SPI clients are told after an update of a window's tree: worked out by comparing the
// update with the tree before it, node by node, so that each change is announced once.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "vorn/a11y/a11y_tree.h"

namespace vorn_linux::atspi {

struct Event {
    enum class Kind : std::uint8_t {
        StateChanged,
        Focus,
        ChildrenChanged,
        PropertyChange,
        TextChanged,
        TextCaretMoved,
        TextSelectionChanged,
    };
    // A child's node id (children-changed), a text or a number.
    using Data = std::variant<std::monostate, std::string, std::uint64_t, double>;

    std::uint64_t node = 0;
    Kind kind = Kind::StateChanged;
    std::string detail;
    std::int32_t detail1 = 0;
    std::int32_t detail2 = 0;
    Data data;

    friend bool operator==(Event const&, Event const&) = default;
};

// The events `update` causes when applied to `before`. Nodes new to the tree are announced by
// their parent's children-changed, not one by one.
std::vector<Event> tree_events(vorn::A11yTree const& before, vorn::A11yTreeUpdate const& update);

// Takes out of `update` the nodes `tree` already holds as they are, so that applying what is left
// leaves the tree as the whole update would, and comparing it with the tree finds the same events.
// A window sends every node each frame; a keystroke changes one or two of them. Answers whether
// anything is left to apply: a node, another root or another focus.
bool keep_changes(vorn::A11yTree const& tree, vorn::A11yTreeUpdate& update);

// Whether applying `update` to `tree` changes the tree's shape: a node new to it, a node with other
// children, or another root. Only then can a node's parent have changed.
bool reshapes(vorn::A11yTree const& tree, vorn::A11yTreeUpdate const& update);

}  // namespace vorn_linux::atspi
