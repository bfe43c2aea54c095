// The text area's actions, key bindings and listeners.

#include "ui/text_area/actions.h"

#include "vorn/input/action_registry.h"

namespace ui::text_area::actions {

// Connects keys to what a text area does: the action types are registered, keys are bound to them,
// and listeners on a div carry them out. A key pressed in the "TextArea" context becomes an
// action, and the listener attached by handle turns it into a caret move, a selection, a new line
// or an event for the owner. Bindings and listeners shared with other text editing come first and
// the area's own are added after them.
void register_actions()
{
    vorn::register_actions<MoveUp, MoveDown, SelectUp, SelectDown, MoveToRowStart, MoveToRowEnd, SelectToRowStart,
                           SelectToRowEnd, MoveToStart, MoveToEnd, SelectToStart, SelectToEnd, Newline, Submit, Cancel>();
}

std::vector<vorn::KeyBinding> key_bindings()
{
    using vorn::KeyBinding;
    constexpr std::string_view area = "TextArea";
    std::vector<KeyBinding> out = text_editing::key_bindings(area);
    out.push_back(KeyBinding::make("up", MoveUp{}, area));
    out.push_back(KeyBinding::make("down", MoveDown{}, area));
    out.push_back(KeyBinding::make("shift-up", SelectUp{}, area));
    out.push_back(KeyBinding::make("shift-down", SelectDown{}, area));
    out.push_back(KeyBinding::make("enter", Newline{}, area));
    out.push_back(KeyBinding::make("shift-enter", Newline{}, area));
    out.push_back(KeyBinding::make("escape", Cancel{}, area));
    // Where the context also has "submits", both Enter rows match and the later one wins, so
    // moving this above the Newline row would make Enter break the line. The shift-enter row has
    // no such rival here and keeps breaking the line.
    out.push_back(KeyBinding::make("enter", Submit{}, "TextArea && submits"));
    out.push_back(KeyBinding::make("home", MoveToRowStart{}, area));
    out.push_back(KeyBinding::make("end", MoveToRowEnd{}, area));
    out.push_back(KeyBinding::make("shift-home", SelectToRowStart{}, area));
    out.push_back(KeyBinding::make("shift-end", SelectToRowEnd{}, area));
    out.push_back(KeyBinding::make("ctrl-home", MoveToStart{}, area));
    out.push_back(KeyBinding::make("ctrl-end", MoveToEnd{}, area));
    out.push_back(KeyBinding::make("ctrl-shift-home", SelectToStart{}, area));
    out.push_back(KeyBinding::make("ctrl-shift-end", SelectToEnd{}, area));
    return out;
}

vorn::Div handle(vorn::Div element, vorn::Context<TextArea>& cx)
{
    using text_editing::detail::collapse;
    using text_editing::detail::extend;
    using text_editing::detail::on;
    using Cx = vorn::Context<TextArea>;
    // Each step takes the element by value and hands it back, so the result must be assigned again
    // or the listeners would be lost with it.
    element = text_editing::handle(std::move(element), cx);
    // The first flag means downward and the second means extend the selection, as the four
    // combinations here show.
    element = on<MoveUp>(std::move(element), cx, [](TextArea& a, Cx& cx) { a.move_vertically(false, false, cx); });
    element = on<MoveDown>(std::move(element), cx, [](TextArea& a, Cx& cx) { a.move_vertically(true, false, cx); });
    element = on<SelectUp>(std::move(element), cx, [](TextArea& a, Cx& cx) { a.move_vertically(false, true, cx); });
    element = on<SelectDown>(std::move(element), cx, [](TextArea& a, Cx& cx) { a.move_vertically(true, true, cx); });
    // The row's range is read when the action runs, not when the listener is attached, so it fits
    // the text and caret of that moment.
    element = on<MoveToRowStart>(std::move(element), cx, [](TextArea& a, Cx& cx) { collapse(a, a.row_range().first, cx); });
    element = on<MoveToRowEnd>(std::move(element), cx, [](TextArea& a, Cx& cx) { collapse(a, a.row_range().second, cx); });
    element = on<SelectToRowStart>(std::move(element), cx, [](TextArea& a, Cx& cx) { extend(a, a.row_range().first, cx); });
    element = on<SelectToRowEnd>(std::move(element), cx, [](TextArea& a, Cx& cx) { extend(a, a.row_range().second, cx); });
    element = text_editing::handle_ends<MoveToStart, MoveToEnd, SelectToStart, SelectToEnd>(std::move(element), cx);
    element = on<Newline>(std::move(element), cx, [](TextArea& a, Cx& cx) { a.newline(cx); });
    // Submit and Cancel call no edit here; they are passed on as events, and what they mean is up
    // to whoever listens to the area.
    element = text_editing::tell_on<Submit>(std::move(element), cx, TextAreaEvent::Submit);
    return text_editing::tell_on<Cancel>(std::move(element), cx, TextAreaEvent::Cancel);
}

}  // namespace ui::text_area::actions
