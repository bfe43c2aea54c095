/*
 * Turns X key events into the keystrokes, modifiers and text of the current keyboard layout. Two
 * xkb states share one keymap: state_ follows the server through XKB notifications and answers
 * what holds now, while lookup_ is set afresh from each key event's own state, so a key is read as
 * it was when pressed, even if handled late. A new keymap replaces both states together, and a
 * group change renews the shortcut mapper. Keys that the keymap gives no symbol are looked up in a
 * record of earlier mappings. Callers must pass XKB events in, or the state goes stale.
 */
#include "vorn_linux/keyboard/keyboard_state.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
// xkb.h names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "util/log.h"
#include "vorn/input/key_conversion.h"
#include "vorn/input/key_equivalent_table.h"
#include "vorn_linux/keyboard/x11_modifiers.h"
#include "vorn_linux/keyboard/xkb_keyboard_layout.h"
#include "vorn_linux/keyboard_layout_watch.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {

namespace {

// The locale whose compose table applies, as the C library would choose it.
char const* compose_locale()
{
    for (char const* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        // A variable that is set but empty counts as unset: with LC_ALL="" and LANG="de_DE.UTF-8",
        // and no LC_CTYPE, the German locale is chosen.
        if (char const* value = std::getenv(name); value && *value) {
            return value;
        }
    }
    return "C";
}

// A key the keymap maps to nothing any more, read with the symbol it had when it was pressed: it
// types that symbol's character whatever the state.
class RemappedKey final : public vorn::KeyboardLayoutKeys {
public:
    explicit RemappedKey(xkb_keysym_t keysym)
    {
        char text[8] = {};
        // The result counts the bytes with the closing NUL. It is 0 for a symbol without a
        // character and negative when the buffer is too small; both leave text_ empty.
        if (xkb_keysym_to_utf8(keysym, text, sizeof text) > 0) {
            text_ = text;
        }
    }
    std::string chars_for_modified_key(std::uint32_t, unsigned) const override { return text_; }
    std::string const& text() const { return text_; }

private:
    std::string text_;
};

std::vector<std::string_view> split(std::string_view text, char separator)
{
    // Empty parts are kept, because callers go by position: "us,,ru" gives "us", "" and "ru", and
    // an empty text gives one empty part. The parts are views into `text`, whose buffer must
    // outlive them.
    std::vector<std::string_view> parts;
    while (true) {
        auto const end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::unique_ptr<KeyboardState> KeyboardState::create(xcb_connection_t* connection)
{
    auto watch = KeyboardLayoutWatch::start(connection);
    if (!watch) {
        return nullptr;
    }
    std::unique_ptr<KeyboardState> keyboard(new KeyboardState(connection, std::move(watch)));
    // The constructor cannot report a failed context, so it is checked here before load_keymap
    // uses it.
    if (!keyboard->context_ || !keyboard->load_keymap()) {
        util::log::error(log_targets::keyboard, "the X server gave no keyboard map: key presses are not read");
        return nullptr;
    }
    keyboard->record_ = KeymapRecord::start();
    // A held key repeats as presses without releases between them, so repeats can be told apart.
    xcb_discard_reply(connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD,
                                                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                                      .sequence);
    char const* locale = compose_locale();
    // A missing table is not fatal: the keyboard is returned without one.
    keyboard->compose_table_.reset(
        xkb_compose_table_new_from_locale(keyboard->context_.get(), locale, XKB_COMPOSE_COMPILE_NO_FLAGS));
    if (!keyboard->compose_table_) {
        util::log::info(log_targets::keyboard, "no compose table for the locale {}: compose sequences type nothing", locale);
    }
    return keyboard;
}

KeyboardState::KeyboardState(xcb_connection_t* connection, std::unique_ptr<KeyboardLayoutWatch> watch)
    : connection_(connection), watch_(std::move(watch)), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
}

KeyboardState::~KeyboardState() = default;

bool KeyboardState::load_keymap()
{
    // The new keymap and its states are built in locals and moved into the members after all of
    // them succeeded. A failure on the way leaves the old keymap and its matching states in use.
    device_id_ = xkb_x11_get_core_keyboard_device_id(connection_);
    if (device_id_ < 0) {
        return false;
    }
    XkbKeymap keymap(xkb_x11_keymap_new_from_device(context_.get(), connection_, device_id_, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return false;
    }
    XkbState state(xkb_x11_state_new_from_device(keymap.get(), connection_, device_id_));
    // Starts with no modifiers and group 0; set_lookup_state fills it in before each lookup.
    XkbState lookup(xkb_state_new(keymap.get()));
    if (!state || !lookup) {
        return false;
    }
    keymap_ = std::move(keymap);
    state_ = std::move(state);
    lookup_ = std::move(lookup);
    read_layout_ids();
    // The same group number may mean another layout in the new keymap. Without the reset,
    // update_mapper would see an unchanged group and keep the old mapper.
    mapper_group_.reset();
    update_mapper();
    return true;
}

void KeyboardState::read_layout_ids()
{
    layout_ids_.clear();
    constexpr std::string_view name = "_XKB_RULES_NAMES";
    auto* atom = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 1, name.size(), name.data()), nullptr);
    if (!atom) {
        return;
    }
    xcb_window_t const root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The length is counted in units of four bytes, so up to 4096 bytes are read.
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root, atom->atom, XCB_ATOM_STRING, 0, 1024), nullptr);
    std::free(atom);
    if (!reply) {
        return;
    }
    // Rules, model, layouts, variants and options, each ended by a NUL; the layouts and their
    // variants are lists by group, separated by commas.
    std::string_view const value(static_cast<char const*>(xcb_get_property_value(reply)),
                                 static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    // For the layouts "us,de" and the variants ",nodeadkeys" the ids become "us" and
    // "de(nodeadkeys)". A variant list shorter than the layouts leaves the rest without a variant,
    // and fewer than four fields give no ids.
    auto const fields = split(value, '\0');
    if (fields.size() >= 4) {
        auto const layouts = split(fields[2], ',');
        auto const variants = split(fields[3], ',');
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            std::string id(layouts[i]);
            if (i < variants.size() && !variants[i].empty()) {
                id += "(" + std::string(variants[i]) + ")";
            }
            layout_ids_.push_back(std::move(id));
        }
    }
    // Freed last, since the fields, layouts and variants are views into the reply.
    std::free(reply);
}

std::string KeyboardState::layout_id(xkb_layout_index_t group) const
{
    // Empty for a group the property did not list, or when it could not be read.
    return group < layout_ids_.size() ? layout_ids_[group] : std::string();
}

xkb_layout_index_t KeyboardState::current_group() const
{
    return xkb_state_serialize_layout(state_.get(), XKB_STATE_LAYOUT_EFFECTIVE);
}

void KeyboardState::update_mapper()
{
    xkb_layout_index_t const group = current_group();
    // mapper_group_ is empty after a keymap load and then equals no group, so the mapper is chosen
    // anew.
    if (mapper_group_ == group) {
        return;
    }
    mapper_group_ = group;
    mapper_ = vorn::keyboard_mapper_for_layout(layout_id(group));
}

bool KeyboardState::is_xkb_event(std::uint8_t type) const { return watch_->is_xkb_event(type); }

bool KeyboardState::handle_xkb_event(void const* event)
{
    // Every XKB event shares one event code; the kind is in the second byte.
    auto const* bytes = static_cast<std::uint8_t const*>(event);
    switch (bytes[1]) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
        if (!load_keymap()) {
            util::log::error(log_targets::keyboard, "the X server's new keyboard map could not be read: the old one stays");
        }
        break;
    case XCB_XKB_STATE_NOTIFY: {
        auto const* e = static_cast<xcb_xkb_state_notify_event_t const*>(event);
        // Takes over the server's full state instead of adding up key presses, so changes made
        // while another window had the focus are not missed.
        xkb_state_update_mask(state_.get(), e->baseMods, e->latchedMods, e->lockedMods,
                              static_cast<std::uint16_t>(e->baseGroup), static_cast<std::uint16_t>(e->latchedGroup),
                              e->lockedGroup);
        update_mapper();
        break;
    }
    default: break;
    }
    // Asked last, so that a caller told of a layout change already finds the new keymap, group and
    // mapper in place.
    return watch_->is_layout_change(bytes[0] & 0x7f, event);
}

vorn::Modifiers KeyboardState::modifiers() const
{
    auto held = [&](char const* name) {
        // The call answers -1 for a modifier the keymap does not have, which must count as not
        // held.
        return xkb_state_mod_name_is_active(state_.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    return {.control = held(XKB_MOD_NAME_CTRL),
            .alt = held(XKB_MOD_NAME_ALT),
            .shift = held(XKB_MOD_NAME_SHIFT),
            .platform = held(XKB_MOD_NAME_LOGO),
            .function = false};
}

bool KeyboardState::capslock() const
{
    return xkb_state_mod_name_is_active(state_.get(), XKB_MOD_NAME_CAPS, XKB_STATE_MODS_EFFECTIVE) > 0;
}

std::unique_ptr<vorn::PlatformKeyboardLayout> KeyboardState::keyboard_layout() const
{
    xkb_layout_index_t const group = current_group();
    char const* name = xkb_keymap_layout_get_name(keymap_.get(), group);
    return std::make_unique<vorn::KeyboardLayoutSnapshot>(layout_id(group), name ? name : "");
}

xkb_layout_index_t KeyboardState::set_lookup_state(std::uint16_t x_state)
{
    // The core state holds the real modifiers in its low byte and the layout group in bits 13-14.
    xkb_layout_index_t const group = (x_state >> 13) & 3;
    // For x_state 0x2001 the group is 1 and the modifiers are 0x01, Shift. The core state does not
    // tell held, latched and locked modifiers apart, so they all go in as held; the group goes in
    // as the locked one.
    xkb_state_update_mask(lookup_.get(), x_state & 0xff, 0, 0, 0, 0, group);
    return group;
}

KeyboardState::ShortcutGroup KeyboardState::shortcut_group(xkb_layout_index_t group)
{
    // Shortcuts are named by Latin letters. The active group is preferred, then the first group
    // that types Latin: with a Russian group 0 and a US group 1, a key pressed in group 0 is named
    // by group 1.
    if (types_latin(keymap_.get(), group)) {
        return {keymap_.get(), group};
    }
    for (xkb_layout_index_t g = 0; g < xkb_keymap_num_layouts(keymap_.get()); ++g) {
        if (types_latin(keymap_.get(), g)) {
            return {keymap_.get(), g};
        }
    }
    // Loaded on the first need and kept when the user's keymap changes. If it cannot be built, the
    // active group serves, and the next call tries again.
    if (!latin_keymap_) {
        xkb_rule_names const us{"evdev", "pc105", "us", "", ""};
        latin_keymap_.reset(xkb_keymap_new_from_names(context_.get(), &us, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!latin_keymap_) {
            util::log::warn(log_targets::keyboard, "no US keymap to name shortcuts by: shortcuts take the layout's own letters");
            return {keymap_.get(), group};
        }
    }
    return {latin_keymap_.get(), 0};
}

std::optional<vorn::PlatformInput> KeyboardState::handle_key_event(xcb_key_press_event_t const& event)
{
    bool const press = (event.response_type & 0x7f) == XCB_KEY_PRESS;
    xkb_layout_index_t const group = set_lookup_state(event.state);
    xkb_keysym_t const keysym = xkb_state_key_get_one_sym(lookup_.get(), event.detail);
    // Read before the entry is overwritten. With detectable auto-repeat a held key sends no
    // releases in between, so an entry still set means this press is a repeat.
    bool const held = press && pressed_[event.detail];
    pressed_[event.detail] = press;
    if (is_modifier_keysym(keysym)) {
        // An event's state is that from before the event, so on a release it still includes the
        // released modifier. What remains held is therefore asked of the server.
        return modifier_key_change(keysym, press, event.state, press ? vorn::Modifiers{} : held_modifiers(event.detail));
    }
    vorn::Keystroke keystroke;
    // The record is consulted just for a key without a symbol; if it has none either, the key
    // takes the normal path below.
    if (xkb_keysym_t const recorded = keysym == XKB_KEY_NoSymbol ? remapped(event) : XKB_KEY_NoSymbol) {
        vorn::NativeKeyEvent const native{event.detail, recorded, modifiers_from_x_state(event.state), false};
        keystroke = vorn::parse_keystroke(native, RemappedKey(recorded));
    } else {
        ShortcutGroup const shortcuts = shortcut_group(group);
        // The first pair types the characters and the second names shortcuts; they are the same
        // when the active group types Latin.
        XkbKeyboardLayout const layout({keymap_.get(), group}, {shortcuts.keymap, shortcuts.group});
        vorn::NativeKeyEvent const native{event.detail, keysym, modifiers_from_x_state(event.state),
                                          alt_graph_in_x_state(event.state)};
        keystroke = vorn::parse_keystroke(native, layout);
    }
    if (press) {
        return vorn::KeyDownEvent{std::move(keystroke), held, false};
    }
    return vorn::KeyUpEvent{std::move(keystroke)};
}

vorn::Modifiers KeyboardState::held_modifiers(std::uint8_t released)
{
    // The server's keys down now; the event's state only says a modifier was on, not which of the
    // keys that give it held it.
    auto* keymap = xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr);
    if (!keymap) {
        return {};
    }
    XkbState held(xkb_state_new(keymap_.get()));
    // X keycodes start at 8, and the reply has one bit for each: key 38 is bit 6 of byte 4. The
    // released key is left out even if the server lists it as down. With left and right Shift
    // held, releasing one thus still reports shift.
    for (unsigned key = 8; held && key < 256; ++key) {
        if (key != released && (keymap->keys[key / 8] >> (key % 8)) & 1) {
            xkb_state_update_key(held.get(), key, XKB_KEY_DOWN);
        }
    }
    // Freed before the check on `held`, so a failed state does not leak the reply.
    std::free(keymap);
    if (!held) {
        return {};
    }
    auto down = [&](char const* name) {
        return xkb_state_mod_name_is_active(held.get(), name, XKB_STATE_MODS_DEPRESSED) > 0;
    };
    return {.control = down(XKB_MOD_NAME_CTRL),
            .alt = down(XKB_MOD_NAME_ALT),
            .shift = down(XKB_MOD_NAME_SHIFT),
            .platform = down(XKB_MOD_NAME_LOGO),
            .function = false};
}

xkb_keysym_t KeyboardState::remapped(xcb_key_press_event_t const& event)
{
    // Bit 0 of the core state is Shift: the key's second column.
    return record_ ? record_->keysym_at(event.time, event.detail, event.state & 1) : XKB_KEY_NoSymbol;
}

xkb_keysym_t KeyboardState::keysym(xcb_key_press_event_t const& event)
{
    // Must come before the lookup, as lookup_ still holds the state of the last event read.
    set_lookup_state(event.state);
    xkb_keysym_t const keysym = xkb_state_key_get_one_sym(lookup_.get(), event.detail);
    return keysym != XKB_KEY_NoSymbol ? keysym : remapped(event);
}

std::string KeyboardState::typed_text(xcb_key_press_event_t const& event)
{
    set_lookup_state(event.state);
    // A key that has a symbol but no character, such as an arrow, is not looked up in the record;
    // it goes on to text_of_key.
    if (xkb_state_key_get_one_sym(lookup_.get(), event.detail) == XKB_KEY_NoSymbol) {
        if (xkb_keysym_t const recorded = remapped(event)) {
            // The text is copied into the returned string before the temporary key that owns it is
            // destroyed.
            return RemappedKey(recorded).text();
        }
    }
    return text_of_key(lookup_.get(), event.detail);
}

}  // namespace vorn_linux
