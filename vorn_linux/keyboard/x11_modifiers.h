#pragma once

#include <cstdint>
#include <optional>

#include "vorn/input/events.h"

namespace vorn_linux {

// The framework's modifiers in an X key-and-button state: Shift, Control, Mod1 (alt) and Mod4
// (super, the framework's platform key). X has no function modifier.
vorn::Modifiers modifiers_from_x_state(std::uint32_t state);
bool caps_lock_in_x_state(std::uint32_t state);
// AltGr: the third-level modifier, Mod5 in every XKB keymap that has one.
bool alt_graph_in_x_state(std::uint16_t state);

// Whether the key symbol is a modifier key's (shift, control, alt, super, caps lock, AltGr, the
// group and lock keys): such keys change the modifiers rather than type or name anything.
bool is_modifier_keysym(std::uint32_t keysym);

// The modifiers once a modifier key has been pressed or released, from the state the event reports
// (the state just before it). Caps lock toggles on its press. A released key's modifier stays when
// `still_held`, the modifiers of the keys still down, has it (the other shift key).
vorn::ModifiersChangedEvent modifier_key_change(std::uint32_t keysym, bool press, std::uint16_t state_before,
                                                vorn::Modifiers still_held = {});

}  // namespace vorn_linux
