// The text actions both inputs share, and their key bindings.

#include "ui/text_editing/actions.h"

#include "vorn/input/action_registry.h"

namespace ui::text_editing {

// `UI_TEXT_ACTION` only declares a type, so a new shared action must be added to this list as well
// as to the header.
void register_actions()
{
    vorn::register_actions<MoveLeft, MoveRight, SelectLeft, SelectRight, MoveToPreviousWord, MoveToNextWord,
                           SelectToPreviousWord, SelectToNextWord, SelectAll, DeleteBackward, DeleteForward,
                           DeleteToPreviousWord, Copy, Cut, Paste>();
}

// Builds a fresh list for each call, so each input can bind the same keys in its own key context
// without sharing state.
std::vector<vorn::KeyBinding> key_bindings(std::string_view context)
{
    using vorn::KeyBinding;
    std::vector<KeyBinding> out;
    // Matches the fifteen bindings below, one for each registered action; a new binding should
    // raise it, though a smaller number would cost only a reallocation.
    out.reserve(15);
    out.push_back(KeyBinding::make("left", MoveLeft{}, context));
    out.push_back(KeyBinding::make("right", MoveRight{}, context));
    out.push_back(KeyBinding::make("shift-left", SelectLeft{}, context));
    out.push_back(KeyBinding::make("shift-right", SelectRight{}, context));
    out.push_back(KeyBinding::make("backspace", DeleteBackward{}, context));
    out.push_back(KeyBinding::make("delete", DeleteForward{}, context));
    out.push_back(KeyBinding::make("secondary-a", SelectAll{}, context));
    out.push_back(KeyBinding::make("secondary-c", Copy{}, context));
    out.push_back(KeyBinding::make("secondary-x", Cut{}, context));
    out.push_back(KeyBinding::make("secondary-v", Paste{}, context));
    // Word steps follow the pattern of the character steps above: Ctrl widens the step to a word,
    // Shift extends the selection instead of moving the caret, and both together do both.
    out.push_back(KeyBinding::make("ctrl-left", MoveToPreviousWord{}, context));
    out.push_back(KeyBinding::make("ctrl-right", MoveToNextWord{}, context));
    out.push_back(KeyBinding::make("ctrl-shift-left", SelectToPreviousWord{}, context));
    out.push_back(KeyBinding::make("ctrl-shift-right", SelectToNextWord{}, context));
    out.push_back(KeyBinding::make("ctrl-backspace", DeleteToPreviousWord{}, context));
    return out;
}

}  // namespace ui::text_editing
