#pragma once

// The field's own actions, and the listeners of every action a field runs.

#include <string_view>
#include <vector>

#include "ui/text_editing/actions.h"
#include "ui/text_editing/editable.h"
#include "ui/text_field/text_field.h"
#include "vorn/elements/div.h"

namespace ui::text_field::actions {

UI_TEXT_ACTION(MoveToStart, "text_field::MoveToStart");
UI_TEXT_ACTION(MoveToEnd, "text_field::MoveToEnd");
UI_TEXT_ACTION(SelectToStart, "text_field::SelectToStart");
UI_TEXT_ACTION(SelectToEnd, "text_field::SelectToEnd");
UI_TEXT_ACTION(Submit, "text_field::Submit");
UI_TEXT_ACTION(Cancel, "text_field::Cancel");

void register_actions();

// The field's batch of bindings: the shared text rows, then Enter and Escape, then Home and End
// (with Shift) to the field's ends, all in "TextField".
std::vector<vorn::KeyBinding> key_bindings();

// The shared listeners and the field's six own on the field's root element.
vorn::Div handle(vorn::Div element, vorn::Context<TextField>& cx);

}  // namespace ui::text_field::actions
