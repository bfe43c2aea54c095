#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;
struct xkb_keymap;

// Which key of the display's keymap makes a keysym, and which modifier keys must be held for it.
namespace computer::driver {

class Keyboard {
public:
    // The core keyboard's keymap; none when the server has no XKB.
    static std::unique_ptr<Keyboard> of(xcb_connection_t* connection);
    ~Keyboard();
    Keyboard(Keyboard const&) = delete;
    Keyboard& operator=(Keyboard const&) = delete;

    struct Stroke {
        std::uint8_t keycode = 0;
        // The keycodes of the modifiers the key's level needs, pressed before it.
        std::vector<std::uint8_t> held;
    };
    // The key of the first layout that makes the keysym, at its plainest level; none when no key does.
    std::optional<Stroke> stroke(std::uint32_t keysym) const;

private:
    explicit Keyboard(xkb_keymap* keymap);
    std::optional<std::uint8_t> plain_key(std::uint32_t keysym) const;
    xkb_keymap* keymap_;
};

}  // namespace computer::driver
