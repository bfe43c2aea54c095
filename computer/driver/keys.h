#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Keys by the names the companion writes: keysym names ("Return", "F5", "a"), a character, and
// the modifiers of a hotkey.
namespace computer::driver {

// The keysym of a name: the keysym name as the keymap's library spells it, else the same
// ignoring case, else a single character's keysym; none for anything else.
std::optional<std::uint32_t> keysym_named(std::string_view name);

// "ctrl", "shift", "alt", "super" (any case) as the left key's keysym; none for another name.
std::optional<std::uint32_t> modifier_named(std::string_view name);

// The keysyms of text, a character each (line feeds as Return, tabs as Tab); none when some
// character has no keysym or the text is not UTF-8.
std::optional<std::vector<std::uint32_t>> keysyms_of(std::string_view text);

}  // namespace computer::driver
