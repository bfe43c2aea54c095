#pragma once

#include <string>

#include "vorn/input/events.h"
#include "vorn/window_input/text_input_client.h"
#include "vorn_linux/keyboard/xkb_handles.h"

struct xcb_key_press_event_t;

namespace vorn_linux {

class KeyboardState;

// Typing without an input method server: a key types what the layout gives it (with caps lock),
// and dead keys and compose sequences are composed through the locale's compose table. While a
// sequence is under way its keys show as marked text (the dead key's accent), which the composed
// character replaces.
class ComposeInput {
public:
    ComposeInput(KeyboardState& keyboard, vorn::TextInputClient client);

    // The text-input pass of a key press the bindings left: types or composes it (true), or leaves
    // it as a command that types nothing (false). Shortcut keys (ctrl, super, fn) are commands.
    bool handle_key(xcb_key_press_event_t const& event, vorn::KeyDownEvent const& key_down);
    // Focus left the element: a sequence under way is dropped with its marked text.
    void reset();

private:
    void show_pending();
    // Types what a sequence cut short had shown, so no key press is lost.
    void flush_pending();

    KeyboardState& keyboard_;
    vorn::TextInputClient client_;
    XkbComposeState compose_;
    std::string pending_;
};

// Text an element may be given as typed: no control characters (enter, tab and escape are
// commands), nothing empty.
bool is_typed_text(std::string_view text);

}  // namespace vorn_linux
