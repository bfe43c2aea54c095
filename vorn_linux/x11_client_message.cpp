// Sending client messages to the window manager.

#include "vorn_linux/x11_client_message.h"

namespace vorn_linux {

// Builds a 32-bit-format client message about a window and sends it to the root window. The sender
// first has the builder fill the event, then queues it; nothing here flushes, so the caller must.
xcb_client_message_event_t client_message(xcb_window_t window, xcb_atom_t type, ClientMessageData const& data)
{
    // Zeroing first keeps stray stack bytes out of the fields not set below.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t i = 0; i < data.size(); ++i) {
        message.data.data32[i] = data[i];
    }
    return message;
}

void send_to_window_manager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                            ClientMessageData const& data)
{
    auto const message = client_message(window, type, data);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<char const*>(&message));
}

}  // namespace vorn_linux
