#pragma once

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace vorn_linux {

// Tells when the keyboard layout changes: XKB's new-keyboard and keymap notices, and a change of
// the active layout group (switching between the layouts of the keymap).
class KeyboardLayoutWatch {
public:
    // None when the server has no XKB (logged).
    static std::unique_ptr<KeyboardLayoutWatch> start(xcb_connection_t* connection);

    // Whether an X event of the connection is one of XKB's.
    bool is_xkb_event(std::uint8_t type) const { return type == first_event_; }
    // Whether an X event of the connection says the layout changed.
    bool is_layout_change(std::uint8_t type, void const* event) const;

private:
    explicit KeyboardLayoutWatch(std::uint8_t first_event) : first_event_(first_event) {}
    std::uint8_t first_event_;
};

}  // namespace vorn_linux
