#pragma once

// The fifteen text actions both inputs share, and their key bindings in a given key context;
// `UI_TEXT_ACTION` declares these and each input's own.

#include <string_view>
#include <vector>

#include "vorn/input/action.h"
#include "vorn/input/keymap.h"

namespace ui::text_editing {

// An action of a text input, named `Name` in keymaps.
#define UI_TEXT_ACTION(Type, Name)                            \
    struct Type : vorn::TypedAction<Type> {                   \
        static constexpr std::string_view action_name = Name; \
    }

UI_TEXT_ACTION(MoveLeft, "text::MoveLeft");
UI_TEXT_ACTION(MoveRight, "text::MoveRight");
UI_TEXT_ACTION(SelectLeft, "text::SelectLeft");
UI_TEXT_ACTION(SelectRight, "text::SelectRight");
UI_TEXT_ACTION(MoveToPreviousWord, "text::MoveToPreviousWord");
UI_TEXT_ACTION(MoveToNextWord, "text::MoveToNextWord");
UI_TEXT_ACTION(SelectToPreviousWord, "text::SelectToPreviousWord");
UI_TEXT_ACTION(SelectToNextWord, "text::SelectToNextWord");
UI_TEXT_ACTION(SelectAll, "text::SelectAll");
UI_TEXT_ACTION(DeleteBackward, "text::DeleteBackward");
UI_TEXT_ACTION(DeleteForward, "text::DeleteForward");
UI_TEXT_ACTION(DeleteToPreviousWord, "text::DeleteToPreviousWord");
UI_TEXT_ACTION(Copy, "text::Copy");
UI_TEXT_ACTION(Cut, "text::Cut");
UI_TEXT_ACTION(Paste, "text::Paste");

void register_actions();

// The shared bindings, each in `context`. The word rows take Ctrl, the Linux word modifier.
std::vector<vorn::KeyBinding> key_bindings(std::string_view context);

}  // namespace ui::text_editing
