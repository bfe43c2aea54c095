// The keystroke listeners of assistive technology and whether one wants a key.

#include "vorn_linux/a11y/atspi_keys.h"

#include <algorithm>

#include <systemd/sd-bus.h>

namespace vorn_linux::atspi {

namespace {

// Only the keyboard's own modifiers count (shift to mod5): the pointer buttons held do not.
constexpr std::uint32_t keyboard_modifiers = 0xFF;

// Leaves the message just past the array on success, ready for the modifiers that follow it. Each
// text is copied, since sd-bus hands out pointers into the message.
int read_keys(sd_bus_message* m, std::vector<ListenedKey>& keys)
{
    int r = sd_bus_message_enter_container(m, 'a', "(iisi)");
    if (r < 0) {
        return r;
    }
    for (;;) {
        ListenedKey key;
        char const* text = nullptr;
        std::int32_t unused = 0;
        r = sd_bus_message_read(m, "(iisi)", &key.keycode, &key.keysym, &text, &unused);
        // Zero marks the end of the array and a negative value a failed read; both end the loop,
        // and the return below tells them apart.
        if (r <= 0) {
            break;
        }
        key.text = text ? text : "";
        keys.push_back(std::move(key));
    }
    return r < 0 ? r : sd_bus_message_exit_container(m);
}

int read_listener(sd_bus_message* m, KeystrokeListener& listener)
{
    char const *name = nullptr, *path = nullptr;
    std::uint32_t device = 0;
    int r = sd_bus_message_read(m, "souu", &name, &path, &device, &listener.types);
    if (r >= 0) {
        r = read_keys(m, listener.keys);
    }
    // sd-bus writes a D-Bus boolean as a whole int, so these cannot be read straight into a bool.
    int synchronous = 0, preemptive = 0, global = 0;
    if (r >= 0) {
        r = sd_bus_message_read(m, "u(bbb)", &listener.modifiers, &synchronous, &preemptive, &global);
    }
    listener.global = global != 0;
    return r;
}

bool has_key(KeystrokeListener const& listener, KeyEvent const& event)
{
    if (listener.keys.empty()) {
        return true;
    }
    // One matching field is enough. The registry's signed numbers are cast so that they compare
    // with the event's unsigned ones.
    return std::any_of(listener.keys.begin(), listener.keys.end(), [&](ListenedKey const& key) {
        return std::uint32_t(key.keysym) == event.keysym || std::uint32_t(key.keycode) == event.keycode ||
               (!key.text.empty() && key.text == event.text);
    });
}

}  // namespace

bool KeystrokeListeners::read(sd_bus_message* reply)
{
    if (sd_bus_message_enter_container(reply, 'a', "(souua(iisi)u(bbb))") < 0) {
        return false;
    }
    std::vector<KeystrokeListener> listeners;
    int r = 0;
    while ((r = sd_bus_message_enter_container(reply, 'r', "souua(iisi)u(bbb)")) > 0) {
        KeystrokeListener listener;
        r = read_listener(reply, listener);
        if (r < 0 || (r = sd_bus_message_exit_container(reply)) < 0) {
            break;
        }
        listeners.push_back(std::move(listener));
    }
    if (r < 0) {
        return false;
    }
    // Replaced only once every entry was read, so a bad entry leaves the held list as it was.
    listeners_ = std::move(listeners);
    return true;
}

bool KeystrokeListeners::want(KeyEvent const& event) const
{
    // Pressed gives the value 1, Released the value 2.
    std::uint32_t const type_bit = 1u << static_cast<std::uint32_t>(event.type);
    std::uint32_t const held = event.modifiers & keyboard_modifiers;
    // The modifiers must be equal, not merely included: a listener asking for Shift (1) does not
    // take Shift with Control (5).
    return std::any_of(listeners_.begin(), listeners_.end(), [&](KeystrokeListener const& listener) {
        return !listener.global && (listener.types == 0 || (listener.types & type_bit) != 0) &&
               (listener.modifiers & keyboard_modifiers) == held && has_key(listener, event);
    });
}

}  // namespace vorn_linux::atspi
