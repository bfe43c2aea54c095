// Entering and leaving simple full screen on X11.

#include "vorn_linux/x11_simple_fullscreen.h"
#include "vorn_linux/x11_client_message.h"
#include "vorn_linux/xcb_reply.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace vorn_linux {
namespace {

// _MOTIF_WM_HINTS: flags (2: the decorations field counts), functions, decorations (none),
// input mode, status.
constexpr std::uint32_t borderless_hints[5] = {2, 0, 0, 0, 0};

// The 0 makes the server create the atom if it doesn't exist yet, so XCB_ATOM_NONE comes back only
// when the request itself fails.
xcb_atom_t atom(xcb_connection_t* c, std::string_view name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    // Any type is accepted because the callers read properties of different types: the window
    // states are atoms, while the Motif hints carry their own atom as type. At most 32 values are
    // read.
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 32), nullptr),
        &std::free);
    // A property that isn't set comes back with format 0, so a missing one and an empty one both
    // give an empty list.
    if (!reply || reply->format != 32) {
        return {};
    }
    auto const* values = static_cast<std::uint32_t const*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: the five Motif values arrive as 20 bytes and give 20 / 4 = 5
    // elements.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t root_of(xcb_connection_t* c, xcb_window_t window)
{
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr),
                                             &std::free);
    return geometry ? geometry->root : XCB_NONE;
}

// Asks the window manager to add or remove the "above" state, as an application.
void set_above(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, bool above)
{
    send_to_window_manager(c, root, window, atom(c, "_NET_WM_STATE"),
                           {above ? state_add : state_remove, atom(c, "_NET_WM_STATE_ABOVE"), 0, from_application, 0});
}

// Focus goes only to a window on screen: the server refuses it for any other.
void focus(xcb_connection_t* c, xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    // Viewable means that the window and all its ancestors are mapped; a window mapped inside an
    // unmapped parent doesn't pass.
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
}

void place(xcb_connection_t* c, xcb_window_t window, xcb_rectangle_t frame, bool raise)
{
    // Signed positions are widened before the unsigned cast, so x = -5 is sent as 0xFFFFFFFB,
    // which the server reads as -5. The values must follow the order of the mask bits, with
    // stacking last.
    std::uint32_t const values[] = {std::uint32_t(std::int32_t(frame.x)), std::uint32_t(std::int32_t(frame.y)),
                                    frame.width, frame.height, XCB_STACK_MODE_ABOVE};
    std::uint16_t mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    // Without the bit the server ignores the fifth value and the stacking order stays as it is.
    if (raise) {
        mask |= XCB_CONFIG_WINDOW_STACK_MODE;
    }
    xcb_configure_window(c, window, mask, values);
}

}  // namespace

// Everything to be restored is read before the first change, so each early return leaves the
// window untouched. The mode isn't recorded on the window: a second call before leaving would save
// the borderless hints and the monitor-sized frame as the state to return to, so the caller must
// keep the first result.
std::optional<SimpleFullscreenSaved> enter_simple_fullscreen(xcb_connection_t* c, xcb_window_t window,
                                                             xcb_rectangle_t monitor)
{
    auto const states = property32(c, window, atom(c, "_NET_WM_STATE"));
    if (std::find(states.begin(), states.end(), atom(c, "_NET_WM_STATE_FULLSCREEN")) != states.end()) {
        return std::nullopt;
    }
    xcb_window_t const root = root_of(c, window);
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr),
                                             &std::free);
    // The geometry's own x and y are relative to the parent, which is often the window manager's
    // frame. Translating the window's corner (0, 0) to the root gives its place on the desktop.
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr), &std::free);
    if (!geometry || !origin) {
        return std::nullopt;
    }
    SimpleFullscreenSaved saved;
    saved.frame = {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
    xcb_atom_t const motif = atom(c, "_MOTIF_WM_HINTS");
    saved.motif_hints = property32(c, window, motif);
    // Uses the states read at the top, before this function asks for "above" itself.
    saved.was_above = std::find(states.begin(), states.end(), atom(c, "_NET_WM_STATE_ABOVE")) != states.end();

    // The property's type is its own atom, and 5 counts 32-bit items, not bytes.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, borderless_hints);
    // A window that was already above needs no request, and leaving will not take that state away
    // from it.
    if (!saved.was_above) {
        set_above(c, root, window, true);
    }
    place(c, window, monitor, true);
    focus(c, window);
    // The changes are only queued until now; without the flush they could wait in the buffer until
    // something else sends them.
    xcb_flush(c);
    return saved;
}

void leave_simple_fullscreen(xcb_connection_t* c, xcb_window_t window, SimpleFullscreenSaved const& saved)
{
    xcb_atom_t const motif = atom(c, "_MOTIF_WM_HINTS");
    // A window that had no hints gets the property removed, not an empty one left behind.
    if (saved.motif_hints.empty()) {
        xcb_delete_property(c, window, motif);
    } else {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, std::uint32_t(saved.motif_hints.size()),
                            saved.motif_hints.data());
    }
    // Undoes only what entering added: a window the user had already put above the others stays
    // there.
    if (!saved.was_above) {
        set_above(c, root_of(c, window), window, false);
    }
    place(c, window, saved.frame, true);
    focus(c, window);
    xcb_flush(c);
}

}  // namespace vorn_linux
