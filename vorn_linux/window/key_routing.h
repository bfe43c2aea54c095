#pragma once

#include <optional>
#include <string_view>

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
    // Hands the key to the input method, which types, composes, or hands it back as a command
    // (`KeyRouter::do_command`). Answers whether it took the key.
    virtual bool send_to_input_method(vorn::KeyDownEvent const& event) = 0;
};

// The rules that decide where one key press goes: to the input method first or to the bindings
// first, and that keep one press from being handled twice. A press with control, super or fn held
// comes first as a key equivalent (for the bindings only); the plain delivery of the same press
// that follows when no binding took it is recognised and not dispatched again.
class KeyRouter {
public:
    explicit KeyRouter(KeyTarget& target) : target_(target) {}

    // Answers whether the key was handled.
    bool handle_key_event(vorn::PlatformInput const& input, bool key_equivalent);
    // The input method hands the key it is handling back as a command: it goes to the bindings
    // once and their answer becomes the key's. Outside a key in the input method it does nothing.
    void do_command();

    // Which pass a key press takes first.
    static bool is_key_equivalent(vorn::Keystroke const& keystroke);
    // Text the input method may type: every character at U+0020 or above and outside U+007F to
    // U+009F (so enter, tab and escape are commands, not text).
    static bool is_printable(std::string_view text);

private:
    bool takes_input_method_route(vorn::Keystroke const& keystroke);
    bool input_method_route(vorn::KeyDownEvent const& event);
    bool binding_route(vorn::KeyDownEvent const& event, bool key_equivalent);
    bool handled(vorn::PlatformInput input);

    KeyTarget& target_;
    std::optional<vorn::KeyDownEvent> last_key_equivalent_down_;
    std::optional<vorn::Keystroke> input_method_keystroke_;
    std::optional<bool> command_result_;
};

}  // namespace vorn_linux
