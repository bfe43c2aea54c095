// The window manager requests: window lists, the active window and its name.

#include "vorn_linux/desktop_requests.h"
#include "vorn_linux/x11_client_message.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "util/utf8.h"

namespace vorn_linux {
namespace {

constexpr std::uint32_t iconic_state = 3;

}  // namespace

// The connection is borrowed: nothing here closes it, so it must outlive this object.
DesktopRequests::DesktopRequests(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root)
{
}

// Each call is a round trip to the server, as nothing is cached. The 0 asks for the atom to be
// created if missing, so XCB_ATOM_NONE means that the request itself failed.
xcb_atom_t DesktopRequests::atom(std::string_view name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.data()),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> DesktopRequests::window_list(std::string_view property)
{
    // A window manager lists a few hundred windows at most; 4096 bounds a hostile list.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, root_, atom(property), XCB_ATOM_WINDOW, 0, 4096),
                               nullptr),
        &std::free);
    // A property that is not set still gets a reply, with format 0 and no type, so it ends here as
    // an empty list.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW) {
        return {};
    }
    auto const* windows = static_cast<std::uint32_t const*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and each window takes four: 12 bytes give three windows. The vector
    // copies them before the reply is freed.
    return {windows, windows + xcb_get_property_value_length(reply.get()) / 4};
}

// Takes up to seven round trips: two for each property, then one for each atom compared. A window
// that sets neither property, or is already gone, yields empty lists and counts as hideable.
bool DesktopRequests::hideable(xcb_window_t window)
{
    auto atoms_of = [&](std::string_view property) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, atom(property), XCB_ATOM_ATOM, 0, 64),
                                   nullptr),
            &std::free);
        std::vector<xcb_atom_t> atoms;
        if (reply && reply->format == 32) {
            auto const* values = static_cast<xcb_atom_t const*>(xcb_get_property_value(reply.get()));
            atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
        }
        return atoms;
    };
    auto has = [](std::vector<xcb_atom_t> const& atoms, xcb_atom_t wanted) {
        // Without the first test, a failed atom lookup would match a zero stored in the property.
        return wanted != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
    };
    auto types = atoms_of("_NET_WM_WINDOW_TYPE");
    auto states = atoms_of("_NET_WM_STATE");
    return !has(types, atom("_NET_WM_WINDOW_TYPE_DOCK")) && !has(types, atom("_NET_WM_WINDOW_TYPE_DESKTOP")) &&
           !has(states, atom("_NET_WM_STATE_HIDDEN"));
}

std::uint32_t DesktopRequests::active_window()
{
    // The property has the same shape as a window list, with one element. A stored 0 and a missing
    // property both come out as XCB_WINDOW_NONE.
    auto active = window_list("_NET_ACTIVE_WINDOW");
    return active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active.front();
}

std::string DesktopRequests::window_manager_name()
{
    auto check = window_list("_NET_SUPPORTING_WM_CHECK");
    if (check.empty()) {
        return {};
    }
    auto property = [&](xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        // A window manager's name is short; 256 bytes bound what a stranger's window may hold.
        return std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>(
            xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, name, type, 0, 64), nullptr),
            &std::free);
    };
    auto self = property(check.front(), atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // The length is tested before the value is read, because a property of format 32 may hold no
    // elements at all.
    if (!self || self->format != 32 || xcb_get_property_value_length(self.get()) < 4 ||
        *static_cast<std::uint32_t const*>(xcb_get_property_value(self.get())) != check.front()) {
        return {};
    }
    auto name = property(check.front(), atom("_NET_WM_NAME"), atom("UTF8_STRING"));
    if (!name || name->format != 8) {
        return {};
    }
    // The value carries no terminating zero, so its length bounds the view. A name cut at 256
    // bytes may end inside a UTF-8 sequence, and another program's bytes may not be UTF-8 at all,
    // hence the lossy conversion.
    return util::utf8::lossy({static_cast<char const*>(xcb_get_property_value(name.get())),
                              std::size_t(xcb_get_property_value_length(name.get()))});
}

void DesktopRequests::set_class(xcb_window_t window, std::string_view instance, std::string_view class_name)
{
    // WM_CLASS is two strings, each ended by a zero byte, and the size sent counts both zeros:
    // "orlith" and "Orlith" make 14 bytes. A zero inside either argument would move the boundary
    // between them.
    std::string value;
    value.append(instance).push_back('\0');
    value.append(class_name).push_back('\0');
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        std::uint32_t(value.size()), value.data());
    // xcb buffers requests, so without a flush the change could wait until some later call sends
    // it.
    xcb_flush(connection_);
}

void DesktopRequests::send_to_root(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1,
                                   std::uint32_t d2, std::uint32_t d3)
{
    // A client message of format 32 carries five words; the last is always zero here. Flushing is
    // left to the caller.
    send_to_window_manager(connection_, root_, window, type, {d0, d1, d2, d3, 0});
}

void DesktopRequests::activate(xcb_window_t window, xcb_timestamp_t time)
{
    // The time should be that of the user's action, since window managers may compare it with the
    // latest activity and refuse to move the focus. The last word would name the requester's own
    // active window; none is given.
    send_to_root(window, atom("_NET_ACTIVE_WINDOW"), from_application, time, XCB_WINDOW_NONE);
    xcb_flush(connection_);
}

void DesktopRequests::iconify(xcb_window_t window)
{
    send_to_root(window, atom("WM_CHANGE_STATE"), iconic_state);
    xcb_flush(connection_);
}

void DesktopRequests::restore(xcb_window_t window)
{
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
}

void DesktopRequests::skip_taskbar(xcb_window_t window, bool skip)
{
    // One _NET_WM_STATE message can change two states, so taskbar and pager switch together. The
    // source of the request follows them as the fourth word.
    send_to_root(window, atom("_NET_WM_STATE"), skip ? state_add : state_remove, atom("_NET_WM_STATE_SKIP_TASKBAR"),
                 atom("_NET_WM_STATE_SKIP_PAGER"), from_application);
    xcb_flush(connection_);
}

}  // namespace vorn_linux
