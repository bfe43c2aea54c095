#pragma once

#include <optional>
#include <string_view>

#include <xcb/xproto.h>

#include "vorn/input/events.h"

namespace vorn_linux {

// What the key path asks of the window it runs in. Each call runs without the window's lock held:
// the input callback, the input handler and the input method may all come back into the window.
class KeyTarget {
public:
    virtual ~KeyTarget() = default;
    // Runs the window's input callback; none when no callback is registered.
    virtual std::optional<vorn::DispatchEventResult> dispatch(vorn::PlatformInput input) = 0;
    // The focused text element is composing (it has marked text).
    virtual bool composing() = 0;
    // Printable keys go to the input method before the bindings: the input method is not one that
    // types Latin text, and the focused text element prefers it.
    virtual bool input_method_prefers_printable_keys() = 0;
    // Whether the focused text element shows an accent menu for a held key; none without one.
    virtual std::optional<bool> press_and_hold_enabled() = 0;
    // Types `text` at the focused text element's own place (the selection or the marked text).
    virtual void insert_text(std::string_view text) = 0;
    // Hands the key press (the X event and what it converted to) to the input method, which types
    // or composes it and answers true, or answers false to hand it back as a command.
    virtual bool send_to_input_method(xcb_key_press_event_t const& press, vorn::KeyDownEvent const& event) = 0;
};

// The rules that decide where one key press goes, in one pass from the X event to the window's
// input callback: to the input method first or to the bindings first. A press with control, super
// or fn held is a key equivalent: it is for the bindings, and reaches the input method only with
// fn alone. A key the input method hands back as a command goes to the bindings once, and their
// answer is the key's.
class KeyRouter {
public:
    explicit KeyRouter(KeyTarget& target) : target_(target) {}

    // Routes a key press or release, `input` being what the X event `press` converted to; answers
    // whether it was handled.
    bool route(xcb_key_press_event_t const& press, vorn::PlatformInput const& input);

    // Which pass a key press takes first.
    static bool is_key_equivalent(vorn::Keystroke const& keystroke);
    // Text the input method may type: every character at U+0020 or above and outside U+007F to
    // U+009F (so enter, tab and escape are commands, not text).
    static bool is_printable(std::string_view text);

private:
    bool takes_input_method_route(vorn::Keystroke const& keystroke);
    bool input_method_route(xcb_key_press_event_t const& press, vorn::KeyDownEvent const& event);
    bool binding_route(xcb_key_press_event_t const& press, vorn::KeyDownEvent const& event, bool key_equivalent);
    bool handled(vorn::PlatformInput input);

    KeyTarget& target_;
};

}  // namespace vorn_linux
