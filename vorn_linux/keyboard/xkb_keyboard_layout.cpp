// One XKB layout as key conversion asks about it.

#include "vorn_linux/keyboard/xkb_keyboard_layout.h"

#include <array>
#include <utility>

#include "util/utf8.h"

namespace vorn_linux {

namespace {

// The spacing forms of the dead keys, by keysym from dead_grave (0xfe50) on.
constexpr std::array<char32_t, 13> dead_key_characters{
    U'`', U'´', U'^', U'~', U'¯', U'˘', U'˙', U'¨', U'˚', U'˝', U'ˇ', U'¸', U'˛'};
constexpr xkb_keysym_t first_dead_key = 0xfe50;

// A keymap without the modifier yields 0, which adds nothing when combined, so the modifier then
// counts as not held. Index 3 yields 8.
xkb_mod_mask_t mask_of(xkb_keymap* keymap, char const* name)
{
    xkb_mod_index_t const index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t{1} << index;
}

}  // namespace

std::string dead_key_character(xkb_keysym_t keysym)
{
    // The table covers 0xfe50 to 0xfe5c; the check keeps the subtraction below within it. 0xfe57
    // is index 7, the diaeresis.
    if (keysym < first_dead_key || keysym >= first_dead_key + dead_key_characters.size()) {
        return {};
    }
    return util::utf8::encode(dead_key_characters[keysym - first_dead_key]);
}

std::string text_of_key(xkb_state* state, xkb_keycode_t key)
{
    xkb_keysym_t const keysym = xkb_state_key_get_one_sym(state, key);
    // Dead keys are answered before the Alt test, so they give their character even with Alt held.
    if (auto dead = dead_key_character(keysym); !dead.empty()) {
        return dead;
    }
    xkb_keymap* keymap = xkb_state_get_keymap(state);
    xkb_mod_index_t const alt = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_ALT);
    // Alt counts as consumed when the keymap used it to choose the key's symbol; the text is then
    // a real character and is kept.
    if (alt != XKB_MOD_INVALID && xkb_state_mod_index_is_active(state, alt, XKB_STATE_MODS_EFFECTIVE) > 0 &&
        !xkb_state_mod_index_is_consumed(state, key, alt)) {
        return {};
    }
    // The first call only measures, without the terminating NUL. The second is given one byte
    // more, and its NUL lands on the string's own terminator.
    int const size = xkb_state_key_get_utf8(state, key, nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    xkb_state_key_get_utf8(state, key, text.data(), text.size() + 1);
    return text;
}

bool types_latin(xkb_keymap* keymap, xkb_layout_index_t group)
{
    xkb_keysym_t const* syms = nullptr;
    // Level 0 is the key without modifiers, hence the lowercase range. A layout with q in this
    // position passes too.
    int const n = xkb_keymap_key_get_syms_by_level(keymap, vorn::KeyboardLayoutKeys::a_key, group, 0, &syms);
    return n == 1 && syms[0] >= 'a' && syms[0] <= 'z';
}

XkbKeyboardLayout::XkbKeyboardLayout(Group layout, Group shortcuts)
    : layout_(layout),
      shortcuts_(shortcuts),
      layout_state_(xkb_state_new(layout.keymap)),
      shortcut_state_(xkb_state_new(shortcuts.keymap))
{
}

// Although const, this rewrites a scratch state, so two calls on one object must not overlap.
std::string XkbKeyboardLayout::chars_for_modified_key(std::uint32_t key_code, unsigned state) const
{
    namespace ls = vorn::layout_state;
    bool const command = (state & ls::command) != 0;
    // Modifier indices belong to a keymap, so the masks below must come from the same group as the
    // scratch state.
    Group const& group = command ? shortcuts_ : layout_;
    xkb_state* scratch = command ? shortcut_state_.get() : layout_state_.get();
    xkb_mod_mask_t mods = 0;
    if (state & ls::shift) {
        mods |= mask_of(group.keymap, XKB_MOD_NAME_SHIFT);
    }
    if (state & ls::option) {
        mods |= mask_of(group.keymap, XKB_MOD_NAME_ALT);
    }
    if (state & ls::alt_graph) {
        mods |= mask_of(group.keymap, "Mod5");
    }
    // The whole state is replaced, so nothing of the previous question remains; the group is
    // passed as the locked layout.
    xkb_state_update_mask(scratch, mods, 0, 0, 0, 0, group.group);
    return text_of_key(scratch, key_code);
}

}  // namespace vorn_linux
