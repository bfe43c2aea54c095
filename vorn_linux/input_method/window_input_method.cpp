// A window's text input through the input method server or the compose table.

#include "vorn_linux/input_method/window_input_method.h"

#include "vorn/window_input/text_input_client.h"
#include "vorn_linux/input_method/xim_input_method.h"

namespace vorn_linux {

// The callback is moved into the input context when there is a connection; without one xim_ stays
// null and the callback is dropped.
WindowInputMethod::WindowInputMethod(KeyboardState& keyboard, XimConnection* xim, std::uint32_t window,
                                     vorn::PlatformWindowInput& input, KeyReturned key_returned)
    : compose_(keyboard, vorn::TextInputClient(input)),
      xim_(xim ? std::make_unique<XimInputContext>(*xim, window, input, std::move(key_returned)) : nullptr)
{
}

// Defined here because XimInputContext is an incomplete type in the header, and unique_ptr needs
// the full type to delete it.
WindowInputMethod::~WindowInputMethod() = default;

bool WindowInputMethod::filter_key_event(xcb_key_press_event_t const& event)
{
    // Without a server this answers false, so the window goes on to route the key and reaches
    // handle_key.
    return xim_ && xim_->filter_key(event);
}

bool WindowInputMethod::handle_key(xcb_key_press_event_t const& event, vorn::KeyDownEvent const& key_down)
{
    return compose_.handle_key(event, key_down);
}

void WindowInputMethod::focus_in()
{
    if (xim_) {
        xim_->focus_in();
    }
}

void WindowInputMethod::focus_out()
{
    compose_.reset();
    if (xim_) {
        xim_->focus_out();
    }
}

void WindowInputMethod::update_position(float scale_factor)
{
    if (xim_) {
        xim_->update_position(scale_factor);
    }
}

}  // namespace vorn_linux
