#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/input/keystroke.h"

namespace vorn {

// The modifier keys a keyboard layout is asked about, as bits to combine. `command` asks for the
// layout shortcuts are named in: on a layout whose letters are not Latin (Cyrillic, Greek) it
// answers the Latin character of the same key, so ctrl-с is still ctrl-c.
namespace layout_state {
inline constexpr unsigned none = 0;
inline constexpr unsigned command = 1;
inline constexpr unsigned shift = 2;
inline constexpr unsigned option = 8;
// AltGr: the key's third level.
inline constexpr unsigned alt_graph = 16;
}  // namespace layout_state

// What the current keyboard layout types on a physical key: the questions keystroke conversion
// asks. Keys are XKB keycodes (the evdev code + 8).
class KeyboardLayoutKeys {
public:
    // The key that types "a" on a US layout; it tells whether a layout needs the command layout.
    static constexpr std::uint32_t a_key = 38;

    virtual ~KeyboardLayoutKeys() = default;
    // The text the key types with the modifiers of `state` held and nothing composed before it.
    // A dead key answers its own character (what it composes with the space bar); a key that types
    // nothing answers empty text.
    virtual std::string chars_for_modified_key(std::uint32_t key_code, unsigned state) const = 0;
};

// A key the framework names rather than types ("enter", "f1"), from the key's symbol (an X keysym).
struct SpecialKey {
    std::string_view key;
    // Typed whatever modifiers are held: enter, tab and space.
    std::optional<std::string_view> key_text;
    // Arrows, function, page and editing keys: a function modifier is part of pressing them, so it
    // is never reported for them.
    bool takes_function = false;
};
std::optional<SpecialKey> special_key(std::uint32_t keysym);

// A key press or release as the platform reads it.
struct NativeKeyEvent {
    std::uint32_t key_code = 0;
    // The key's symbol under the held modifiers.
    std::uint32_t keysym = 0;
    Modifiers modifiers;
    bool alt_graph = false;
};

// The keystroke of a key press or release: a special key's name, or the character(s) of the key on
// the current layout, with the text the press types and the modifiers. Shift stays a modifier of
// letters ("shift-a", typing "A") and is folded into other characters ("!" rather than "shift-1").
Keystroke parse_keystroke(NativeKeyEvent const& event, KeyboardLayoutKeys const& layout);

}  // namespace vorn
