#pragma once

// How the framework's accessibility tree reads in AT-SPI's terms: role numbers and names, the
// state set, and the names of actions. The numbers are AT-SPI's own enumerations.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "vorn/a11y/a11y_node.h"

namespace vorn_linux::atspi {

inline constexpr std::uint32_t role_application = 75;

struct RoleName {
    std::uint32_t number;
    std::string_view name;
};
RoleName role_of(vorn::A11yRole role);
// The role of a node: a button with a checked state is a toggle button, which readers say is
// pressed or not.
RoleName role_of(vorn::A11yNode const& node);

enum class State : std::uint32_t {
    Active = 1,
    Checked = 4,
    Collapsed = 5,
    Editable = 7,
    Enabled = 8,
    Expandable = 9,
    Expanded = 10,
    Focusable = 11,
    Focused = 12,
    Horizontal = 14,
    Modal = 16,
    MultiLine = 17,
    Pressed = 20,
    Resizable = 21,
    Selectable = 22,
    Selected = 23,
    Sensitive = 24,
    Showing = 25,
    SingleLine = 26,
    Vertical = 29,
    Visible = 30,
    Indeterminate = 32,
    SelectableText = 38,
    Checkable = 41,
};

// A set of states, one bit per state number; on the bus it travels as two 32-bit words.
class StateSet {
public:
    void add(State state) { bits_ |= std::uint64_t(1) << static_cast<std::uint32_t>(state); }
    bool has(State state) const { return (bits_ >> static_cast<std::uint32_t>(state)) & 1; }
    std::uint32_t low() const { return static_cast<std::uint32_t>(bits_); }
    std::uint32_t high() const { return static_cast<std::uint32_t>(bits_ >> 32); }

private:
    std::uint64_t bits_ = 0;
};

// What a node's states depend on besides the node.
struct StateContext {
    bool focused = false;
    // Only the window's root: whether the window is the active one.
    std::optional<bool> window_active;
    // The node lies at least partly inside the window.
    bool on_screen = true;
};
StateSet states_of(vorn::A11yNode const& node, StateContext context);

// Whether the node has text a reader can walk, and whether that text can be edited.
bool has_text(vorn::A11yNode const& node);
bool is_editable(vorn::A11yNode const& node);
// The node's text as a short string: an input's value, else a label's value, else its label.
std::string_view plain_text_of(vorn::A11yNode const& node);
// The node's text as clients walk it: its paragraphs when it keeps them, else its plain text.
std::shared_ptr<vorn::A11yText const> text_of(vorn::A11yNode const& node);
bool has_value(vorn::A11yNode const& node);

// The name a client sees for an action; none for the set-value action, which clients reach
// through the text and value interfaces instead.
std::optional<std::string_view> action_name(vorn::A11yAction action);

}  // namespace vorn_linux::atspi
