#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "vorn/input/events.h"
#include "vorn_linux/input_method/compose_input.h"

struct xcb_key_press_event_t;

namespace vorn {
class PlatformWindowInput;
}

namespace vorn_linux {

class KeyboardState;
class XimConnection;
class XimInputContext;

// The text input of one window, the part of the key path after the bindings (or before them, for
// keys the input method sees first). With an input method server, key presses go to it before
// anything else (`filter_key_event`), and the keys it hands back come to `key_returned` to take the
// key path; without one, keys are typed and composed through the keyboard layout.
//
// A window calls, from its X event handling:
// - `filter_key_event` with each key press and release, and stops there when it answers true;
// - `handle_key` as the key path's input-method pass, with the key press being routed;
// - `focus_in` and `focus_out` as it gains and loses the keyboard focus;
// - `update_position` when the focused element's caret moved (the platform window's
//   `update_ime_position`).
class WindowInputMethod {
public:
    using KeyReturned = std::function<void(xcb_key_press_event_t const&)>;

    // `xim` is none without an input method server.
    WindowInputMethod(KeyboardState& keyboard, XimConnection* xim, std::uint32_t window,
                      vorn::PlatformWindowInput& input, KeyReturned key_returned);
    ~WindowInputMethod();
    WindowInputMethod(WindowInputMethod const&) = delete;
    WindowInputMethod& operator=(WindowInputMethod const&) = delete;

    bool filter_key_event(xcb_key_press_event_t const& event);
    // Types or composes the key (true), or leaves it as a command (false).
    bool handle_key(xcb_key_press_event_t const& event, vorn::KeyDownEvent const& key_down);
    void focus_in();
    void focus_out();
    void update_position(float scale_factor);

private:
    ComposeInput compose_;
    std::unique_ptr<XimInputContext> xim_;
};

}  // namespace vorn_linux
