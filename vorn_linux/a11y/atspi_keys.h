#pragma once

// The keys assistive technology hears before the application: the registry's list of keystroke
// listeners, and whether one of them wants a key event. Only a key some listener wants is sent to
// the registry (and waited for), so the key path costs nothing while no screen reader listens.

#include <cstdint>
#include <string>
#include <vector>

struct sd_bus_message;

namespace vorn_linux::atspi {

// A key press or release as the registry's device events carry it.
struct KeyEvent {
    enum class Type : std::uint32_t { Pressed = 0, Released = 1 };
    Type type = Type::Pressed;
    // The X key symbol, and the key's code on the server.
    std::uint32_t keysym = 0;
    std::uint32_t keycode = 0;
    // The X modifier state of the event.
    std::uint32_t modifiers = 0;
    std::uint32_t timestamp = 0;
    // The text a printable key types, else the symbol's name ("Down", "Insert", "KP_Add"): what
    // screen readers match their commands against.
    std::string text;
    bool is_text = false;
};

// One key a listener asked for; a listener without keys wants every key.
struct ListenedKey {
    std::int32_t keycode = 0;
    std::int32_t keysym = 0;
    std::string text;
};

struct KeystrokeListener {
    // A bit per event type (1 << Type); none set means both.
    std::uint32_t types = 0;
    std::vector<ListenedKey> keys;
    // The modifiers that must be held, exactly (the low eight bits of the X state).
    std::uint32_t modifiers = 0;
    // Global listeners hear keys from the X server itself, not from applications.
    bool global = false;
};

class KeystrokeListeners {
public:
    // Reads the registry's list (`a(souua(iisi)u(bbb))`) in place of the one held; false, and the
    // list kept, when the message does not hold one.
    bool read(sd_bus_message* reply);
    void replace(std::vector<KeystrokeListener> listeners) { listeners_ = std::move(listeners); }

    bool empty() const { return listeners_.empty(); }
    // Whether a listener the application must ask would hear `event`: the registry's own test.
    bool want(KeyEvent const& event) const;

private:
    std::vector<KeystrokeListener> listeners_;
};

}  // namespace vorn_linux::atspi
