// Interning the XDND atoms.

#include "vorn_linux/dnd/xdnd_atoms.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace vorn_linux {

XdndAtoms::XdndAtoms(xcb_connection_t* connection)
{
    // The order must match XdndAtoms::Name, since an atom is looked up by its enumerator: index 12
    // is UriList, index 13 is Data.
    static constexpr std::array<std::string_view, Count> names = {
        "XdndAware",      "XdndEnter", "XdndPosition",  "XdndStatus",    "XdndLeave",
        "XdndDrop",       "XdndFinished", "XdndSelection", "XdndTypeList", "XdndActionCopy",
        "XdndActionMove", "TARGETS",   "text/uri-list", "VORN_XDND_DATA"};
    std::array<xcb_intern_atom_cookie_t, Count> cookies{};
    for (std::size_t i = 0; i < Count; ++i) {
        // The 0 asks the server to create a name it does not know yet.
        cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(names[i].size()), names[i].data());
    }
    for (std::size_t i = 0; i < Count; ++i) {
        // A failed request gives a null reply and leaves the entry at zero.
        if (auto* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr)) {
            atoms[i] = reply->atom;
            std::free(reply);
        }
    }
}

}  // namespace vorn_linux
