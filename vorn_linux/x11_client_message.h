#pragma once

#include <array>
#include <cstdint>

#include <xcb/xcb.h>

namespace vorn_linux {

using ClientMessageData = std::array<std::uint32_t, 5>;

// A client message of 32-bit values about `window`.
xcb_client_message_event_t client_message(xcb_window_t window, xcb_atom_t type, ClientMessageData const& data);

// Asks the window manager for something about `window` the way its conventions say: the message goes
// to the root window, where whoever redirects the root's children (the window manager) sees it.
void send_to_window_manager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                            ClientMessageData const& data);

}  // namespace vorn_linux
