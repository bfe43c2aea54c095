// An overlay window follows the pointer over the whole desktop. The X server itself lets presses
// outside the overlay's input region (its SHAPE input region) through to what lies below, and a
// press that began inside keeps the pointer until it is released; what the window follows here is
// whether it takes the pointer, for the hover callback, and the presses that go to other
// applications, which the framework window still hears of.

#include <cstdlib>
#include <memory>

#include <xcb/xinput.h>

#include "vorn_linux/linux_platform.h"
#include "vorn_linux/window/x11_window.h"
#include "vorn_linux/window/x11_window_router.h"
#include "vorn_linux/xcb_reply.h"

namespace vorn_linux {

namespace {

Reply<xcb_query_pointer_reply_t> query_pointer(xcb_connection_t* connection, xcb_window_t window)
{
    return {xcb_query_pointer_reply(connection, xcb_query_pointer(connection, window), nullptr), &std::free};
}

constexpr std::uint16_t any_button_mask = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;

}  // namespace

void X11Window::follow_pointer_later()
{
    // Motion comes in bursts: one look at the pointer per turn of the loop is enough.
    if (std::exchange(follow_pointer_pending_, true)) {
        return;
    }
    post([](X11Window& self) {
        self.follow_pointer_pending_ = false;
        self.follow_pointer();
    });
}

void X11Window::follow_pointer()
{
    if (!overlay_input_ || closed_->load()) {
        return;
    }
    auto pointer = query_pointer(connection_, window_);
    if (!pointer) {
        return;
    }
    auto const change =
        overlay_input_->follow_pointer(logical(pointer->win_x, pointer->win_y), (pointer->mask & any_button_mask) != 0);
    if (change) {
        hover_status_changed_.call_keeping_running(*change);
    }
}

void X11Window::handle_raw_pointer_event(std::uint16_t event_type, std::uint32_t button)
{
    if (!overlay_input_) {
        return;
    }
    bool const press = event_type == XCB_INPUT_RAW_BUTTON_PRESS;
    bool const release = event_type == XCB_INPUT_RAW_BUTTON_RELEASE;
    auto const mouse_button = button == 1 ? std::optional(vorn::MouseButton::left())
                              : button == 3 ? std::optional(vorn::MouseButton::right())
                                            : std::nullopt;
    if (!(press || release) || !mouse_button) {
        follow_pointer_later();
        return;
    }
    follow_pointer();
    // Where the press went: down from the root through the windows under the pointer. One of the
    // application's own windows hears of it itself.
    auto pointer = query_pointer(connection_, root_);
    if (!pointer || closed_->load()) {
        return;
    }
    int depth = 0;
    for (xcb_window_t under = pointer->child; under && depth < 16; ++depth) {
        if (platform_.window_router().find(under)) {
            return;
        }
        auto inner = query_pointer(connection_, under);
        under = inner ? inner->child : 0;
    }
    // Relative to the overlay, and outside it (so possibly negative); other applications' clicks
    // carry no modifiers or click count the overlay could know.
    auto const position = logical(pointer->root_x - position_.x, pointer->root_y - position_.y);
    if (press) {
        dispatch(vorn::MouseDownEvent{*mouse_button, position, {}, 1, false});
    } else {
        dispatch(vorn::MouseUpEvent{*mouse_button, position, {}, 1});
    }
}

}  // namespace vorn_linux
