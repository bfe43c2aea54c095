#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <xcb/xcb.h>

// Reading window properties any program may have set, for the listing and for the driver.
namespace computer::open {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// An xcb reply, freed when it goes.
template <typename T>
Reply<T> owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

// Properties longer than this are not a window's name or lists; the rest is left unread.
inline constexpr std::uint32_t most_property_words = 4096;

// Asks for a property, so that several can be asked before any answer is awaited.
xcb_get_property_cookie_t ask_property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

// A property's bytes, none when the window does not have it (or not of that type).
std::optional<std::string> property_answer(xcb_connection_t* connection, xcb_get_property_cookie_t cookie);

// Asks and awaits one property; none for the atom XCB_ATOM_NONE.
std::optional<std::string> property_of(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

}  // namespace computer::open
