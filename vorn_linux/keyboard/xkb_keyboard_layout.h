#pragma once

#include <cstdint>
#include <string>

#include "vorn/input/key_conversion.h"
#include "vorn_linux/keyboard/xkb_handles.h"

namespace vorn_linux {

// One layout (group) of an XKB keymap as key conversion asks about it. Shortcuts are named in the
// shortcut layout: the layout itself when it types Latin letters, otherwise a Latin one.
class XkbKeyboardLayout final : public vorn::KeyboardLayoutKeys {
public:
    struct Group {
        xkb_keymap* keymap;
        xkb_layout_index_t group;
    };
    XkbKeyboardLayout(Group layout, Group shortcuts);

    std::string chars_for_modified_key(std::uint32_t key_code, unsigned state) const override;

private:
    Group layout_;
    Group shortcuts_;
    // Scratch states, set to the asked modifiers for each question.
    XkbState layout_state_;
    XkbState shortcut_state_;
};

// The text a key types in a state set up by the caller: a dead key's own character for a dead key,
// and nothing when Alt is held without changing the key (Alt chooses commands here, not characters).
std::string text_of_key(xkb_state* state, xkb_keycode_t key);

// The character a dead key stands for when it composes with nothing (with the space bar).
std::string dead_key_character(xkb_keysym_t keysym);

// Whether the layout's "a" key types a Latin letter.
bool types_latin(xkb_keymap* keymap, xkb_layout_index_t group);

}  // namespace vorn_linux
