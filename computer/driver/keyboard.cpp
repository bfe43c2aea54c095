// The key and modifiers that make a keysym.

#include "computer/driver/keyboard.h"

#include <array>
#include <string_view>
#include <utility>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace computer::driver {

namespace {

// The keys that hold each modifier of a level, by the modifier's name.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 5> modifier_keys{{
    {XKB_MOD_NAME_SHIFT, XKB_KEY_Shift_L},
    {XKB_MOD_NAME_CTRL, XKB_KEY_Control_L},
    {XKB_MOD_NAME_ALT, XKB_KEY_Alt_L},
    {XKB_MOD_NAME_LOGO, XKB_KEY_Super_L},
    {"Mod5", XKB_KEY_ISO_Level3_Shift},
}};

}  // namespace

// Builds the keyboard in a fixed order: the XKB extension is set up on the connection first, since
// the device and keymap requests after it rely on it. A null result means that one of these steps
// failed, so a caller has to check it before asking for strokes.
std::unique_ptr<Keyboard> Keyboard::of(xcb_connection_t* connection)
{
    if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) != 1) {
        return nullptr;
    }
    auto const device = xkb_x11_get_core_keyboard_device_id(connection);
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
    // Either failure leaves through the same branch, because unreferencing a null context does
    // nothing.
    if (device < 0 || context == nullptr) {
        xkb_context_unref(context);
        return nullptr;
    }
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The keymap holds its own reference to the context, so this one can go at once, whether or
    // not the keymap was made.
    xkb_context_unref(context);
    if (keymap == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<Keyboard>(new Keyboard(keymap));
}

// Takes over the caller's reference to the keymap, which the destructor gives back; copying is
// deleted so that it is given back once.
Keyboard::Keyboard(xkb_keymap* keymap) : keymap_(keymap) {}

Keyboard::~Keyboard()
{
    xkb_keymap_unref(keymap_);
}

// Finds the key that gives the keysym with nothing held: first layout, lowest level. stroke() uses
// it to turn a modifier's keysym into a keycode to press.
std::optional<std::uint8_t> Keyboard::plain_key(std::uint32_t keysym) const
{
    // X keycodes fit in a byte, so the bound of 256 keeps the narrowing to uint8_t exact even if a
    // keymap numbers keys higher.
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap_); key <= xkb_keymap_max_keycode(keymap_) && key < 256; ++key) {
        xkb_keysym_t const* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap_, key, 0, 0, &syms) == 1 && syms[0] == keysym) {
            return std::uint8_t(key);
        }
    }
    return std::nullopt;
}

// Tries each key, level and modifier combination that yields the keysym and keeps the one with the
// fewest keys to hold. On a tie the first found stays, which is the lowest keycode.
std::optional<Keyboard::Stroke> Keyboard::stroke(std::uint32_t keysym) const
{
    std::optional<Stroke> best;
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap_); key <= xkb_keymap_max_keycode(keymap_) && key < 256; ++key) {
        auto const levels = xkb_keymap_num_levels_for_key(keymap_, key, 0);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            xkb_keysym_t const* syms = nullptr;
            // A level that makes several keysyms at once is passed over, as pressing it would type
            // more than was asked.
            if (xkb_keymap_key_get_syms_by_level(keymap_, key, 0, level, &syms) != 1 || syms[0] != keysym) {
                continue;
            }
            // One level can be reached by several modifier masks. If "A" sits on a level reached
            // by Shift or by Lock, the Shift mask gives one held key, while the Lock mask is
            // dropped because modifier_keys has no entry for it.
            std::array<xkb_mod_mask_t, 8> masks{};
            auto const count = xkb_keymap_key_get_mods_for_level(keymap_, key, 0, level, masks.data(), masks.size());
            for (std::size_t m = 0; m < count; ++m) {
                Stroke stroke{std::uint8_t(key), {}};
                bool makeable = true;
                for (xkb_mod_index_t index = 0; index < xkb_keymap_num_mods(keymap_) && makeable; ++index) {
                    if ((masks[m] & (1u << index)) == 0) {
                        continue;
                    }
                    std::string_view const name = xkb_keymap_mod_get_name(keymap_, index);
                    // Assumes failure until a key for this modifier is found; one modifier without
                    // a key rules out the whole mask, since a partial set would reach another
                    // level.
                    makeable = false;
                    for (auto const& [modifier, held] : modifier_keys) {
                        if (modifier == name) {
                            if (auto code = plain_key(held)) {
                                stroke.held.push_back(*code);
                                makeable = true;
                            }
                        }
                    }
                }
                if (makeable && (!best || stroke.held.size() < best->held.size())) {
                    best = std::move(stroke);
                }
            }
            // Nothing can beat a stroke with no held keys, so the search ends here.
            if (best && best->held.empty()) {
                return best;
            }
        }
    }
    return best;
}

}  // namespace computer::driver
