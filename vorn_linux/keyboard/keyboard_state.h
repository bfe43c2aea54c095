#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vorn/input/events.h"
#include "vorn/input/keyboard.h"
#include "vorn_linux/keyboard/keymap_record.h"
#include "vorn_linux/keyboard/xkb_handles.h"

struct xcb_connection_t;
struct xcb_key_press_event_t;

namespace vorn_linux {

class KeyboardLayoutWatch;

// The keyboard of one X connection through XKB: the server's keymap and its layouts (groups), the
// modifier state as the server reports it, the compose table of the user's locale, and the
// key-equivalent mapper of the current layout. It turns the key events of our windows into the
// framework's events.
//
// The platform hands it every XKB event (`handle_xkb_event`) and each window hands it its key
// presses and releases (`handle_key_event`); all on the main thread.
class KeyboardState {
public:
    // None when the server has no XKB (logged).
    static std::unique_ptr<KeyboardState> create(xcb_connection_t* connection);
    ~KeyboardState();
    KeyboardState(KeyboardState const&) = delete;
    KeyboardState& operator=(KeyboardState const&) = delete;

    // A key press or release of one of our windows: a KeyDownEvent (held when it repeats a key
    // still down) or a KeyUpEvent; a ModifiersChangedEvent for a modifier key.
    std::optional<vorn::PlatformInput> handle_key_event(xcb_key_press_event_t const& event);

    // Whether an X event of the connection is one of XKB's.
    bool is_xkb_event(std::uint8_t type) const;
    // Follows the server: a new keymap is loaded, a state change is taken over. Answers whether the
    // keyboard layout changed (another keymap, or another of its layouts became current).
    bool handle_xkb_event(void const* event);

    // The modifiers held and caps lock now, as the server last reported them.
    vorn::Modifiers modifiers() const;
    bool capslock() const;

    // The current layout: its XKB id ("de", "ch(fr)") and display name ("German").
    std::unique_ptr<vorn::PlatformKeyboardLayout> keyboard_layout() const;
    // The current layout's mapper; replaced, never changed, when the layout changes.
    std::shared_ptr<vorn::PlatformKeyboardMapper> keyboard_mapper() const { return mapper_; }

    // What an input method needs of a key press: its symbol and the text it types, with the
    // modifiers, caps lock and layout of the event (dead keys give their own character).
    xkb_keysym_t keysym(xcb_key_press_event_t const& event);
    std::string typed_text(xcb_key_press_event_t const& event);
    // The compose table of the locale (XCOMPOSEFILE and ~/.XCompose are read by xkbcommon); none
    // when the locale has none.
    xkb_compose_table* compose_table() const { return compose_table_.get(); }

private:
    KeyboardState(xcb_connection_t* connection, std::unique_ptr<KeyboardLayoutWatch> watch);
    // Loads the server's keymap and state; false when the server would not give them.
    bool load_keymap();
    void read_layout_ids();
    std::string layout_id(xkb_layout_index_t group) const;
    xkb_layout_index_t current_group() const;
    void update_mapper();
    // Sets the lookup state to the modifiers and layout an event reports.
    xkb_layout_index_t set_lookup_state(std::uint16_t x_state);
    struct ShortcutGroup {
        xkb_keymap* keymap;
        xkb_layout_index_t group;
    };
    ShortcutGroup shortcut_group(xkb_layout_index_t group);
    // The symbol a key the keymap maps to nothing had when it was pressed, by the record; 0 when it
    // had none then either.
    xkb_keysym_t remapped(xcb_key_press_event_t const& event);
    // The modifiers the keys down on the server hold, leaving out the key `released`.
    vorn::Modifiers held_modifiers(std::uint8_t released);

    xcb_connection_t* connection_;
    std::unique_ptr<KeyboardLayoutWatch> watch_;
    std::int32_t device_id_ = -1;
    XkbContext context_;
    XkbKeymap keymap_;
    XkbState state_;
    XkbState lookup_;
    // A US keymap that names shortcuts when no layout of the keymap types Latin letters.
    XkbKeymap latin_keymap_;
    XkbComposeTable compose_table_;
    // From the server's rules names: "de", "de(nodeadkeys)", by group.
    std::vector<std::string> layout_ids_;
    std::shared_ptr<vorn::KeyEquivalentMapper> mapper_;
    // The symbols of the server's keys as they changed, read on a thread of their own; none when
    // it could not start.
    std::unique_ptr<KeymapRecord> record_;
    std::optional<xkb_layout_index_t> mapper_group_;
    std::bitset<256> pressed_;
};

}  // namespace vorn_linux
