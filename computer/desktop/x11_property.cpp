// Reading one X window property.

#include "computer/desktop/x11_property.h"

namespace computer::open {

xcb_get_property_cookie_t ask_property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    return xcb_get_property(c, 0, window, name, type, 0, most_property_words);
}

std::optional<std::string> property_answer(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    auto reply = owned(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    auto const* bytes = static_cast<char const*>(xcb_get_property_value(reply.get()));
    int const length = xcb_get_property_value_length(reply.get());
    return std::string(bytes, std::size_t(length > 0 ? length : 0));
}

std::optional<std::string> property_of(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    return property_answer(c, ask_property(c, window, name, type));
}

}  // namespace computer::open
