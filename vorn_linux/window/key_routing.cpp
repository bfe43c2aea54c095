// Routing a key through bindings, the input method and typed text.

#include "vorn_linux/window/key_routing.h"

#include <utility>

#include "util/utf8.h"

namespace vorn_linux {

namespace {

bool command_modifiers(vorn::Modifiers m) { return m.control || m.function || m.platform; }

}  // namespace

bool KeyRouter::is_key_equivalent(vorn::Keystroke const& keystroke) { return command_modifiers(keystroke.modifiers); }

bool KeyRouter::is_printable(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size();) {
        auto const [c, length] = util::utf8::decode_lossy(text, i);
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool KeyRouter::handled(vorn::PlatformInput input)
{
    auto result = target_.dispatch(std::move(input));
    return result && !result->propagate;
}

bool KeyRouter::route(xcb_key_press_event_t const& press, vorn::PlatformInput const& input)
{
    if (auto const* up = std::get_if<vorn::KeyUpEvent>(&input)) {
        return handled(*up);
    }
    auto const* down = std::get_if<vorn::KeyDownEvent>(&input);
    if (!down) {
        return false;
    }
    if (takes_input_method_route(down->keystroke)) {
        return input_method_route(press, *down);
    }
    return binding_route(press, *down, is_key_equivalent(down->keystroke));
}

bool KeyRouter::takes_input_method_route(vorn::Keystroke const& keystroke)
{
    if (target_.composing()) {
        return true;
    }
    if (command_modifiers(keystroke.modifiers)) {
        return false;
    }
    // Arrows, escape and function keys: an input method in the middle of something needs them.
    if (!keystroke.key_text) {
        return true;
    }
    return is_printable(*keystroke.key_text) && target_.input_method_prefers_printable_keys();
}

bool KeyRouter::input_method_route(xcb_key_press_event_t const& press, vorn::KeyDownEvent const& event)
{
    if (target_.send_to_input_method(press, event)) {
        return true;
    }
    return handled(vorn::KeyDownEvent{event.keystroke, false, false});
}

bool KeyRouter::binding_route(xcb_key_press_event_t const& press, vorn::KeyDownEvent const& event, bool key_equivalent)
{
    if (handled(event)) {
        return true;
    }
    if (event.is_held && event.keystroke.key_text) {
        // Without an accent menu a held key types itself again on every repeat.
        if (target_.press_and_hold_enabled() == false) {
            target_.insert_text(*event.keystroke.key_text);
            return true;
        }
    }
    if (key_equivalent) {
        vorn::Modifiers const m = event.keystroke.modifiers;
        if (m.control || m.alt || m.shift || m.platform || !m.any()) {
            return false;
        }
    }
    // What the input method hands back here has been to the bindings already.
    return target_.send_to_input_method(press, event);
}

}  // namespace vorn_linux
