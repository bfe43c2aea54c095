// The framework's modifiers from an X key-and-button state.

#include "vorn_linux/keyboard/x11_modifiers.h"

namespace vorn_linux {

namespace {

// The core protocol's modifier bits.
constexpr std::uint16_t shift_mask = 1 << 0;
constexpr std::uint16_t lock_mask = 1 << 1;
constexpr std::uint16_t control_mask = 1 << 2;
constexpr std::uint16_t mod1_mask = 1 << 3;
constexpr std::uint16_t mod4_mask = 1 << 6;
constexpr std::uint16_t mod5_mask = 1 << 7;

// Key symbols of the modifier keys.
constexpr std::uint32_t shift_l = 0xffe1, shift_r = 0xffe2, control_l = 0xffe3, control_r = 0xffe4,
                        caps_lock = 0xffe5, meta_l = 0xffe7, meta_r = 0xffe8, alt_l = 0xffe9, alt_r = 0xffea,
                        super_l = 0xffeb, super_r = 0xffec;

}  // namespace

// Bits are tested one by one, so lock, Mod5 and the pointer buttons in the same word have no
// effect. A state of 0x44 (4 + 64) gives control and platform.
vorn::Modifiers modifiers_from_x_state(std::uint32_t state)
{
    return {.control = (state & control_mask) != 0,
            .alt = (state & mod1_mask) != 0,
            .shift = (state & shift_mask) != 0,
            .platform = (state & mod4_mask) != 0,
            .function = false};
}

bool caps_lock_in_x_state(std::uint32_t state) { return (state & lock_mask) != 0; }

bool alt_graph_in_x_state(std::uint16_t state) { return (state & mod5_mask) != 0; }

// This accepts more keys than modifier_key_change acts on: Shift_Lock (0xffe6) and the two Hyper
// keys pass here but take its default case.
bool is_modifier_keysym(std::uint32_t keysym)
{
    // Shift_L to Hyper_R; the ISO lock, level and group keys; Mode_switch and Num_Lock.
    return (keysym >= 0xffe1 && keysym <= 0xffee) || (keysym >= 0xfe01 && keysym <= 0xfe13) || keysym == 0xff7e ||
           keysym == 0xff7f;
}

vorn::ModifiersChangedEvent modifier_key_change(std::uint32_t keysym, bool press, std::uint16_t state_before,
                                                vorn::Modifiers still_held)
{
    // Starting from the whole earlier state keeps the modifiers the key has nothing to do with;
    // the switch then corrects at most one of them.
    vorn::ModifiersChangedEvent change{modifiers_from_x_state(state_before), caps_lock_in_x_state(state_before)};
    switch (keysym) {
    case shift_l:
    // A press sets shift whatever was held. On a release `press` is false, so `still_held` alone
    // decides, even though the earlier state still has the bit.
    case shift_r: change.modifiers.shift = press || still_held.shift; break;
    case control_l:
    case control_r: change.modifiers.control = press || still_held.control; break;
    case meta_l:
    case meta_r:
    case alt_l:
    case alt_r: change.modifiers.alt = press || still_held.alt; break;
    case super_l:
    case super_r: change.modifiers.platform = press || still_held.platform; break;
    case caps_lock:
        // The lock bit is still the old one here: 2 before the press gives true, which flips to
        // false. A release keeps what the state says.
        if (press) {
            change.capslock = !change.capslock;
        }
        break;
    default: break;
    }
    return change;
}

}  // namespace vorn_linux
