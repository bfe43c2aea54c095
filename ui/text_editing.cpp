/*
 * Enters cut, copy, paste and select-all in the action registry together.
 */
#include "ui/text_editing.h"

#include "vorn/input/action_registry.h"

namespace ui::text_editing {

void register_actions() { vorn::register_actions<Cut, Copy, Paste, SelectAll>(); }

}  // namespace ui::text_editing
