// The text field's actions, key bindings and listeners.

#include "ui/text_field/actions.h"

#include "vorn/input/action_registry.h"

namespace ui::text_field::actions {

void register_actions() { vorn::register_actions<MoveToStart, MoveToEnd, SelectToStart, SelectToEnd, Submit, Cancel>(); }

std::vector<vorn::KeyBinding> key_bindings()
{
    using vorn::KeyBinding;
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
    using text_editing::detail::collapse;
    using text_editing::detail::extend;
    using text_editing::detail::on;
    element = text_editing::handle(std::move(element), cx);
    element = on<MoveToStart>(std::move(element), cx, [](TextField& f, vorn::Context<TextField>& cx) { collapse(f, 0, cx); });
    element = on<MoveToEnd>(std::move(element), cx, [](TextField& f, vorn::Context<TextField>& cx) {
        collapse(f, f.content.text.view().size(), cx);
    });
    element = on<SelectToStart>(std::move(element), cx, [](TextField& f, vorn::Context<TextField>& cx) { extend(f, 0, cx); });
    element = on<SelectToEnd>(std::move(element), cx, [](TextField& f, vorn::Context<TextField>& cx) {
        extend(f, f.content.text.view().size(), cx);
    });
    // Submit and Cancel tell the owner whatever the field's state, and change nothing.
    element = on<Submit>(std::move(element), cx, [](TextField&, vorn::Context<TextField>& cx) { cx.emit(TextFieldEvent::Submit); });
    return on<Cancel>(std::move(element), cx, [](TextField&, vorn::Context<TextField>& cx) { cx.emit(TextFieldEvent::Cancel); });
}

}  // namespace ui::text_field::actions
