#pragma once

// The area's own actions, its batch of key bindings, and the listeners of every action an area runs.

#include <string_view>
#include <vector>

#include "ui/text_area/text_area.h"
#include "ui/text_editing/actions.h"
#include "ui/text_editing/editable.h"
#include "vorn/elements/div.h"

namespace ui::text_area::actions {

UI_TEXT_ACTION(MoveUp, "text_area::MoveUp");
UI_TEXT_ACTION(MoveDown, "text_area::MoveDown");
UI_TEXT_ACTION(SelectUp, "text_area::SelectUp");
UI_TEXT_ACTION(SelectDown, "text_area::SelectDown");
UI_TEXT_ACTION(MoveToRowStart, "text_area::MoveToRowStart");
UI_TEXT_ACTION(MoveToRowEnd, "text_area::MoveToRowEnd");
UI_TEXT_ACTION(SelectToRowStart, "text_area::SelectToRowStart");
UI_TEXT_ACTION(SelectToRowEnd, "text_area::SelectToRowEnd");
UI_TEXT_ACTION(MoveToStart, "text_area::MoveToStart");
UI_TEXT_ACTION(MoveToEnd, "text_area::MoveToEnd");
UI_TEXT_ACTION(SelectToStart, "text_area::SelectToStart");
UI_TEXT_ACTION(SelectToEnd, "text_area::SelectToEnd");
UI_TEXT_ACTION(Newline, "text_area::Newline");
UI_TEXT_ACTION(Submit, "text_area::Submit");
UI_TEXT_ACTION(Cancel, "text_area::Cancel");

void register_actions();

// The shared text rows, then the area's own in "TextArea" (Enter in "TextArea && submits"
// registered after the line-break rows, so it wins there); Home and End take a row's ends and
// Ctrl-Home and Ctrl-End the text's.
std::vector<vorn::KeyBinding> key_bindings();

vorn::Div handle(vorn::Div element, vorn::Context<TextArea>& cx);

}  // namespace ui::text_area::actions
