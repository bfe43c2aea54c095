// Handing each X event to the window it is for.

#include "vorn_linux/window/x11_window_router.h"

#include <xcb/xinput.h>

#include "vorn_linux/window/x11_pointer.h"
#include "vorn_linux/window/x11_window.h"

namespace vorn_linux {

namespace {

// The window a core event is about, or 0 for events no window of ours takes.
xcb_window_t window_of(std::uint8_t type, void const* event)
{
    switch (type) {
    case XCB_EXPOSE: return static_cast<xcb_expose_event_t const*>(event)->window;
    // What a scrolled frame's move on the server could not copy; its "nothing lost" answer is
    // not taken.
    case XCB_GRAPHICS_EXPOSURE: return static_cast<xcb_graphics_exposure_event_t const*>(event)->drawable;
    case XCB_CONFIGURE_NOTIFY: return static_cast<xcb_configure_notify_event_t const*>(event)->window;
    case XCB_MAP_NOTIFY: return static_cast<xcb_map_notify_event_t const*>(event)->window;
    case XCB_UNMAP_NOTIFY: return static_cast<xcb_unmap_notify_event_t const*>(event)->window;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: return static_cast<xcb_focus_in_event_t const*>(event)->event;
    case XCB_VISIBILITY_NOTIFY: return static_cast<xcb_visibility_notify_event_t const*>(event)->window;
    case XCB_CLIENT_MESSAGE: return static_cast<xcb_client_message_event_t const*>(event)->window;
    case XCB_PROPERTY_NOTIFY: return static_cast<xcb_property_notify_event_t const*>(event)->window;
    // The answer to a window's request for a drag's files.
    case XCB_SELECTION_NOTIFY: return static_cast<xcb_selection_notify_event_t const*>(event)->requestor;
    // Requests for the files of a drag out of a window, and the loss of its selection.
    case XCB_SELECTION_REQUEST: return static_cast<xcb_selection_request_event_t const*>(event)->owner;
    case XCB_SELECTION_CLEAR: return static_cast<xcb_selection_clear_event_t const*>(event)->owner;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: return static_cast<xcb_key_press_event_t const*>(event)->event;
    default: return 0;
    }
}

}  // namespace

X11WindowRouter::X11WindowRouter(xcb_connection_t* connection) : connection_(connection)
{
    if (auto const* xinput = xcb_get_extension_data(connection, &xcb_input_id); xinput && xinput->present) {
        xinput_opcode_ = xinput->major_opcode;
    }
}

void X11WindowRouter::remove(xcb_window_t id)
{
    windows_.erase(id);
    if (following_pointer_.erase(id) && following_pointer_.empty()) {
        select_raw_pointer_events(connection_, xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root, false);
    }
}

void X11WindowRouter::follow_pointer(xcb_window_t id)
{
    if (following_pointer_.empty()) {
        select_raw_pointer_events(connection_, xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root, true);
    }
    following_pointer_.insert(id);
}

X11Window* X11WindowRouter::find(xcb_window_t id) const
{
    auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second;
}

void X11WindowRouter::for_each(std::function<void(X11Window&)> const& f) const
{
    std::vector<std::shared_ptr<X11Window>> windows;
    for (auto const& [id, window] : windows_) {
        windows.push_back(window->shared_from_this());
    }
    for (auto const& window : windows) {
        f(*window);
    }
}

bool X11WindowRouter::dispatch(std::uint8_t type, void const* event, bool& pointer_moved)
{
    if (type == XCB_GE_GENERIC) {
        auto const* generic = static_cast<xcb_ge_generic_event_t const*>(event);
        if (!xinput_opcode_ || generic->extension != xinput_opcode_) {
            return false;
        }
        // Button, motion, enter and leave events share their leading fields up to the event window.
        xcb_window_t target = 0;
        switch (generic->event_type) {
        case XCB_INPUT_RAW_MOTION:
        case XCB_INPUT_RAW_BUTTON_PRESS:
        case XCB_INPUT_RAW_BUTTON_RELEASE: {
            // Raw events name no window: every window that follows the pointer hears of them.
            std::uint32_t const button = static_cast<xcb_input_raw_button_press_event_t const*>(event)->detail;
            std::vector<std::shared_ptr<X11Window>> followers;
            for (xcb_window_t id : following_pointer_) {
                if (X11Window* window = find(id)) {
                    followers.push_back(window->shared_from_this());
                }
            }
            // A follower may close another (or itself) meanwhile; each is held for the call.
            for (auto const& window : followers) {
                window->handle_raw_pointer_event(generic->event_type, button);
            }
            return true;
        }
        case XCB_INPUT_BUTTON_PRESS:
        case XCB_INPUT_BUTTON_RELEASE:
        case XCB_INPUT_MOTION: target = static_cast<xcb_input_button_press_event_t const*>(event)->event; break;
        case XCB_INPUT_ENTER:
        case XCB_INPUT_LEAVE: target = static_cast<xcb_input_enter_event_t const*>(event)->event; break;
        case XCB_INPUT_GESTURE_PINCH_BEGIN:
        case XCB_INPUT_GESTURE_PINCH_UPDATE:
        case XCB_INPUT_GESTURE_PINCH_END: target = static_cast<xcb_input_gesture_pinch_begin_event_t const*>(event)->event; break;
        default: return false;
        }
        X11Window* window = find(target);
        if (!window) {
            return false;
        }
        pointer_moved = pointer_moved || generic->event_type == XCB_INPUT_MOTION;
        window->handle_xinput_event(generic->event_type, event);
        return true;
    }
    X11Window* window = find(window_of(type, event));
    if (!window) {
        return false;
    }
    window->handle_event(type, event);
    return true;
}

}  // namespace vorn_linux
