// The framework's roles, states and actions in AT-SPI's terms.

#include "vorn_linux/a11y/atspi_vocabulary.h"

namespace vorn_linux::atspi {

using vorn::A11yAction;
using vorn::A11yRole;

// Translates a node's role, text, states and actions into what AT-SPI clients expect. The role
// lookup by node handles toggle buttons and live nodes first and leaves the rest to the plain
// table here, where number and name describe the same role and must change together. The text
// helpers decide whether a node has text and where it comes from, and states_of builds on them, so
// a change to is_editable or has_text also changes the states reported.
RoleName role_of(A11yRole role)
{
    switch (role) {
    case A11yRole::GenericContainer:
    case A11yRole::Group: return {39, "panel"};
    case A11yRole::Label: return {29, "label"};
    case A11yRole::Button: return {43, "push button"};
    case A11yRole::TextInput: return {79, "entry"};
    case A11yRole::MultilineTextInput: return {61, "text"};
    case A11yRole::PasswordInput: return {40, "password text"};
    case A11yRole::Image: return {27, "image"};
    case A11yRole::List: return {31, "list"};
    case A11yRole::ListItem: return {32, "list item"};
    case A11yRole::ListBox: return {98, "list box"};
    // AT-SPI names no option of its own: a list box's entries are its list items.
    case A11yRole::ListBoxOption: return {32, "list item"};
    case A11yRole::Dialog: return {16, "dialog"};
    case A11yRole::AlertDialog: return {2, "alert"};
    case A11yRole::Window: return {23, "frame"};
    case A11yRole::CheckBox: return {7, "check box"};
    case A11yRole::Slider: return {51, "slider"};
    case A11yRole::Tab: return {37, "page tab"};
    case A11yRole::TabList: return {38, "page tab list"};
    case A11yRole::TreeItem: return {91, "tree item"};
    case A11yRole::Row: return {90, "table row"};
    case A11yRole::Cell: return {56, "table cell"};
    case A11yRole::Menu: return {33, "menu"};
    case A11yRole::MenuItem: return {35, "menu item"};
    case A11yRole::MenuItemRadio: return {45, "radio menu item"};
    case A11yRole::Navigation: return {110, "landmark"};
    case A11yRole::Alert: return {2, "alert"};
    case A11yRole::Status: return {54, "status bar"};
    case A11yRole::Heading: return {83, "heading"};
    case A11yRole::Link: return {88, "link"};
    }
    // Reached by a value with no case above; the switch has no default, so compilers can warn when
    // a new role is left out.
    return {67, "unknown"};
}

RoleName role_of(vorn::A11yNode const& node)
{
    // Tests that a toggle state is present, not that it is on, so a button that is off is still a
    // toggle button. Coming first, it also wins over `live`.
    if (node.role == A11yRole::Button && node.toggled) {
        return {62, "toggle button"};
    }
    // Spoken as it shows, which is how a live region's change reaches a reader (atspi_events.cpp).
    if (node.live) {
        return {101, "notification"};
    }
    return role_of(node.role);
}

// Goes by the node's own role, not the reported one, so a live text input stays editable although
// it is announced as a notification.
bool is_editable(vorn::A11yNode const& node)
{
    return node.role == A11yRole::TextInput || node.role == A11yRole::MultilineTextInput ||
           node.role == A11yRole::PasswordInput;
}

bool has_text(vorn::A11yNode const& node)
{
    return is_editable(node) || node.role == A11yRole::Label || node.role == A11yRole::Heading ||
           node.role == A11yRole::Status || node.role == A11yRole::Alert || node.text_selection.has_value() ||
           node.text != nullptr;
}

std::string_view plain_text_of(vorn::A11yNode const& node)
{
    // An empty input yields its empty value and not its label, which would otherwise read as typed
    // content. The view points into the node and must not outlive it.
    if (is_editable(node) || !node.value.empty()) {
        return node.value;
    }
    return node.label;
}

std::shared_ptr<vorn::A11yText const> text_of(vorn::A11yNode const& node)
{
    if (node.text) {
        return node.text;
    }
    // Built anew on each call for a node without a text of its own, so two calls give different
    // objects. The result is not null either way.
    return std::make_shared<vorn::A11yText const>(vorn::A11yText::of(plain_text_of(node)));
}

bool has_value(vorn::A11yNode const& node) { return node.role == A11yRole::Slider || node.numeric_value.has_value(); }

StateSet states_of(vorn::A11yNode const& node, StateContext context)
{
    StateSet states;
    if (!node.disabled) {
        states.add(State::Enabled);
        states.add(State::Sensitive);
    }
    states.add(State::Visible);
    if (context.on_screen) {
        states.add(State::Showing);
    }
    // Presence and value are separate here: a present false gives Resizable alone, a present true
    // adds Active.
    if (context.window_active) {
        states.add(State::Resizable);
        if (*context.window_active) {
            states.add(State::Active);
        }
    }
    // Focusable follows from the offered action and Focused from the context, so neither implies
    // the other.
    if (std::find(node.actions.begin(), node.actions.end(), A11yAction::Focus) != node.actions.end()) {
        states.add(State::Focusable);
    }
    if (context.focused) {
        states.add(State::Focused);
    }
    // A value of false still matters: it says the node can be selected but is not, giving
    // Selectable alone.
    if (node.selected) {
        states.add(State::Selectable);
        if (*node.selected) {
            states.add(State::Selected);
        }
    }
    if (node.toggled) {
        states.add(State::Checkable);
        // A button that is on gets Checkable, Checked and Pressed, a check box that is on the
        // first two. Mixed gives Checkable and Indeterminate, and off gives Checkable alone.
        if (*node.toggled == vorn::A11yToggled::True) {
            states.add(State::Checked);
            if (node.role == A11yRole::Button) {
                states.add(State::Pressed);
            }
        } else if (*node.toggled == vorn::A11yToggled::Mixed) {
            states.add(State::Indeterminate);
        }
    }
    if (node.role == A11yRole::Dialog || node.role == A11yRole::AlertDialog) {
        // Dialogs hold the focus until they close.
        states.add(State::Modal);
    }
    if (node.expanded) {
        states.add(State::Expandable);
        states.add(*node.expanded ? State::Expanded : State::Collapsed);
    }
    if (node.orientation) {
        states.add(*node.orientation == vorn::A11yOrientation::Horizontal ? State::Horizontal : State::Vertical);
    }
    if (is_editable(node)) {
        states.add(State::Editable);
        states.add(node.role == A11yRole::MultilineTextInput ? State::MultiLine : State::SingleLine);
    }
    if (has_text(node)) {
        states.add(State::SelectableText);
    }
    return states;
}

std::optional<std::string_view> action_name(A11yAction action)
{
    switch (action) {
    case A11yAction::Click: return "click";
    case A11yAction::Focus: return "focus";
    case A11yAction::ScrollIntoView: return "scroll-into-view";
    case A11yAction::Blur: return "blur";
    case A11yAction::Increment: return "increment";
    case A11yAction::Decrement: return "decrement";
    // AT-SPI runs an action by its index alone, with no argument to carry a new value, so this one
    // has no name.
    case A11yAction::SetValue: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vorn_linux::atspi
