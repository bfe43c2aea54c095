// Keysyms and modifiers by the names the companion writes.

#include "computer/driver/keys.h"

#include <string>

#include <xkbcommon/xkbcommon.h>

#include "util/ascii.h"
#include "util/utf8.h"

namespace computer::driver {

namespace {

// Line breaks and tabs are mapped by hand: the library would turn a line feed into the Linefeed
// keysym, not Return. "\r\n" therefore gives two Returns.
std::optional<std::uint32_t> keysym_of_character(char32_t character)
{
    if (character == U'\n' || character == U'\r') {
        return XKB_KEY_Return;
    }
    if (character == U'\t') {
        return XKB_KEY_Tab;
    }
    auto const keysym = xkb_utf32_to_keysym(std::uint32_t(character));
    return keysym == XKB_KEY_NoSymbol ? std::nullopt : std::optional(std::uint32_t(keysym));
}

}  // namespace

std::optional<std::uint32_t> keysym_named(std::string_view name)
{
    // The library reads a C string, which would end at an embedded NUL and let "a\0b" pass as "a".
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string const text(name);
    // The exact spelling goes first because case tells keysyms apart: "a" and "A" are two of them.
    // "return" fails here and is found by the loose lookup below.
    if (auto exact = xkb_keysym_from_name(text.c_str(), XKB_KEYSYM_NO_FLAGS); exact != XKB_KEY_NoSymbol) {
        return exact;
    }
    if (auto loose = xkb_keysym_from_name(text.c_str(), XKB_KEYSYM_CASE_INSENSITIVE); loose != XKB_KEY_NoSymbol) {
        return loose;
    }
    // Reached by characters that are not keysym names themselves, such as "/", whose name is
    // "slash". Text of two or more characters yields none.
    auto const characters = keysyms_of(name);
    if (characters && characters->size() == 1) {
        return characters->front();
    }
    return std::nullopt;
}

std::optional<std::uint32_t> modifier_named(std::string_view name)
{
    auto const lowered = util::ascii::lowered(name);
    if (lowered == "ctrl") {
        return XKB_KEY_Control_L;
    }
    if (lowered == "shift") {
        return XKB_KEY_Shift_L;
    }
    if (lowered == "alt") {
        return XKB_KEY_Alt_L;
    }
    if (lowered == "super") {
        return XKB_KEY_Super_L;
    }
    return std::nullopt;
}

// All or nothing: one bad character discards the keysyms gathered so far, so a caller never gets
// part of a text. Empty text gives an empty list, not none.
std::optional<std::vector<std::uint32_t>> keysyms_of(std::string_view text)
{
    std::vector<std::uint32_t> keysyms;
    for (std::size_t at = 0; at < text.size();) {
        auto const decoded = util::utf8::decode(text, at);
        auto const keysym = decoded ? keysym_of_character(decoded->c) : std::nullopt;
        if (!keysym) {
            return std::nullopt;
        }
        keysyms.push_back(*keysym);
        // Advances by the bytes the character took, 2 for "é", so the next decode starts on a
        // character boundary.
        at += decoded->len;
    }
    return keysyms;
}

}  // namespace computer::driver
