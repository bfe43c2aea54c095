#pragma once

#include <array>

#include <xcb/xcb.h>

namespace vorn_linux {

// The atoms both sides of an XDND drag speak with, interned in one round trip (the requests go
// out together, the replies are read after). A name the server does not answer stays XCB_NONE.
struct XdndAtoms {
    enum Name {
        XdndAware,
        XdndEnter,
        XdndPosition,
        XdndStatus,
        XdndLeave,
        XdndDrop,
        XdndFinished,
        XdndSelection,
        XdndTypeList,
        XdndActionCopy,
        XdndActionMove,
        TARGETS,
        UriList,
        // The property a drop target has the dragged data converted into.
        Data,
        Count
    };
    std::array<xcb_atom_t, Count> atoms{};

    explicit XdndAtoms(xcb_connection_t* connection);
    xcb_atom_t operator[](Name name) const { return atoms[name]; }
};

}  // namespace vorn_linux
