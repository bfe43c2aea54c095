// The text field's actions, key bindings and listeners.

#include "ui/text_field/actions.h"

#include "vorn/input/action_registry.h"

namespace ui::text_field::actions {

// Ties the field's own actions to keys and to its root element, on top of the shared text editing
// ones: key_bindings pairs keys with actions, and handle attaches the listeners that answer them.
void register_actions() { vorn::register_actions<MoveToStart, MoveToEnd, SelectToStart, SelectToEnd, Submit, Cancel>(); }

std::vector<vorn::KeyBinding> key_bindings()
{
    using vorn::KeyBinding;
    // The "TextField" context has to match the key context TextField::render sets on its root, or
    // these keys would not reach the field.
    std::vector<KeyBinding> out = text_editing::key_bindings("TextField");
    out.push_back(KeyBinding::make("enter", Submit{}, "TextField"));
    out.push_back(KeyBinding::make("escape", Cancel{}, "TextField"));
    out.push_back(KeyBinding::make("home", MoveToStart{}, "TextField"));
    out.push_back(KeyBinding::make("end", MoveToEnd{}, "TextField"));
    out.push_back(KeyBinding::make("shift-home", SelectToStart{}, "TextField"));
    out.push_back(KeyBinding::make("shift-end", SelectToEnd{}, "TextField"));
    return out;
}

vorn::Div handle(vorn::Div element, vorn::Context<TextField>& cx)
{
    element = text_editing::handle(std::move(element), cx);
    element = text_editing::handle_ends<MoveToStart, MoveToEnd, SelectToStart, SelectToEnd>(std::move(element), cx);
    // Submit and Cancel pass on a TextFieldEvent for the owner instead of moving the caret.
    element = text_editing::tell_on<Submit>(std::move(element), cx, TextFieldEvent::Submit);
    return text_editing::tell_on<Cancel>(std::move(element), cx, TextFieldEvent::Cancel);
}

}  // namespace ui::text_field::actions
