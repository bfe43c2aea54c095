#pragma once

#include <array>
#include <cstdint>

#include <xcb/xcb.h>

namespace vorn_linux {

using ClientMessageData = std::array<std::uint32_t, 5>;

// The actions of a _NET_WM_STATE message.
inline constexpr std::uint32_t state_remove = 0, state_add = 1, state_toggle = 2;
// The source indication of the window manager's requests: 1, a normal application.
inline constexpr std::uint32_t from_application = 1;

// A client message of 32-bit values about `window`.
xcb_client_message_event_t client_message(xcb_window_t window, xcb_atom_t type, ClientMessageData const& data);

// Asks the window manager for something about `window` the way its conventions say: the message goes
// to the root window, where whoever redirects the root's children (the window manager) sees it.
void send_to_window_manager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                            ClientMessageData const& data);

}  // namespace vorn_linux
