// While a button stays held after a dragged move, the framework keeps hearing that move: a view
// that scrolls while the writer drags a selection past its edge must go on scrolling when the
// pointer stands still, and X sends nothing while it does.

#include <cstdlib>

#include <xcb/xinput.h>

#include "vorn_linux/linux_platform.h"
#include "vorn_linux/window/x11_window.h"

namespace vorn_linux {

namespace {

constexpr auto synthetic_drag_interval = std::chrono::milliseconds(16);

std::uint32_t x_button_of(vorn::MouseButton button)
{
    if (button == vorn::MouseButton::left()) {
        return 1;
    }
    if (button == vorn::MouseButton::middle()) {
        return 2;
    }
    if (button == vorn::MouseButton::right()) {
        return 3;
    }
    if (button == vorn::MouseButton::navigate(vorn::NavigationDirection::Back)) {
        return 8;
    }
    return 9;
}

}  // namespace

void X11Window::start_synthetic_drag(vorn::MouseMoveEvent const& event)
{
    schedule_synthetic_drag(raise_synthetic_drag_counter(), event);
}

std::uint64_t X11Window::raise_synthetic_drag_counter()
{
    return ++synthetic_drag_counter_;
}

void X11Window::schedule_synthetic_drag(std::uint64_t id, vorn::MouseMoveEvent const& event)
{
    // The timer fires on a worker thread; the window is only touched back on the main thread. Only
    // weak references ride in the timer, so a pending tick keeps neither the window nor the
    // dispatcher alive.
    std::weak_ptr<LinuxDispatcher> dispatcher = platform_.dispatcher();
    auto hop = [dispatcher, weak = weak_from_this(), id, event] {
        auto main = dispatcher.lock();
        if (!main) {
            return;
        }
        main->dispatch_on_main_thread(vorn::Runnable::from_fn(
                                          [weak, id, event] {
                                              if (auto self = weak.lock()) {
                                                  self->synthetic_drag_tick(id, event);
                                              }
                                          },
                                          main->now()),
                                      vorn::Priority::High);
    };
    platform_.dispatcher()->dispatch_after(synthetic_drag_interval,
                                           vorn::Runnable::from_fn(std::move(hop), platform_.dispatcher()->now()));
}

void X11Window::synthetic_drag_tick(std::uint64_t id, vorn::MouseMoveEvent const& event)
{
    if (closed_->load() || id != synthetic_drag_counter_) {
        return;
    }
    // The server knows whether the button is still down, even when its release went elsewhere.
    if (!event.pressed_button || !button_held_on_server(*event.pressed_button)) {
        raise_synthetic_drag_counter();
        return;
    }
    route_pointer(event);
    if (!closed_->load() && id == synthetic_drag_counter_) {
        schedule_synthetic_drag(id, event);
    }
}

bool X11Window::button_held_on_server(vorn::MouseButton button) const
{
    auto* reply = xcb_input_xi_query_pointer_reply(
        connection_, xcb_input_xi_query_pointer(connection_, window_, last_pointer_device_), nullptr);
    if (!reply) {
        return false;
    }
    std::uint32_t const bit = x_button_of(button);
    std::uint32_t const* words = xcb_input_xi_query_pointer_buttons(reply);
    bool const held = bit / 32 < reply->buttons_len && (words[bit / 32] & (1u << (bit % 32)));
    std::free(reply);
    return held;
}

}  // namespace vorn_linux
