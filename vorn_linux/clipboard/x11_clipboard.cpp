// The X11 CLIPBOARD selection, as owner and as requestor.

#include "vorn_linux/clipboard/x11_clipboard.h"

#include <algorithm>
#include <cstdlib>

#include <xcb/xcb.h>

#include "util/log.h"

namespace vorn_linux {
namespace {

// Other programs offer UTF-8 text under these names too; ours answers them all with the same bytes.
constexpr std::string_view text_aliases[] = {"text/plain;charset=utf-8", "TEXT"};

struct EventDeleter {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, EventDeleter>;

}  // namespace

std::unique_ptr<X11Clipboard> X11Clipboard::connect(std::string const& display)
{
    int screen_number = 0;
    xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), &screen_number);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        util::log::warn("vorn_linux::clipboard", "cannot connect to the X display: copy and paste with other programs is off");
        return nullptr;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen_number && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    // An input-only window never shows; it owns the selection and receives what others send.
    std::uint32_t const window = xcb_generate_id(connection);
    std::uint32_t const events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(connection, window));
}

X11Clipboard::X11Clipboard(xcb_connection_t* connection, std::uint32_t window)
    : connection_(connection), window_(window)
{
    // The longest request is counted in 4-byte units: a quarter of it in bytes leaves room for the
    // request's header, and 256 KiB at most keeps one chunk from holding up the server.
    incr_chunk_ = std::clamp<std::size_t>(xcb_get_maximum_request_length(connection_), 4096, 256 * 1024);
}

X11Clipboard::~X11Clipboard()
{
    xcb_destroy_window(connection_, window_);
    xcb_disconnect(connection_);
}

int X11Clipboard::fd() const
{
    return xcb_get_file_descriptor(connection_);
}

std::uint32_t X11Clipboard::atom(std::string_view name)
{
    if (auto it = atoms_.find(name); it != atoms_.end()) {
        return it->second;
    }
    auto cookie = xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.data());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection_, cookie, nullptr), &std::free);
    std::uint32_t const value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    atoms_.emplace(std::string(name), value);
    return value;
}

std::string X11Clipboard::atom_name(std::uint32_t atom)
{
    for (auto const& [name, value] : atoms_) {
        if (value == atom) {
            return name;
        }
    }
    std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
        xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr), &std::free);
    if (!reply) {
        return {};
    }
    std::string name(xcb_get_atom_name_name(reply.get()), std::size_t(xcb_get_atom_name_name_length(reply.get())));
    atoms_.emplace(name, atom);
    return name;
}

// The server's current time, as the protocol wants for ownership and conversions: a zero-length
// append to our own window answers with a PropertyNotify that carries it.
std::uint32_t X11Clipboard::server_time()
{
    std::uint32_t const property = atom("_VORN_CLIPBOARD_TIME");
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, property, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_);
    Event event(wait_for(
        [&](xcb_generic_event_t* e) {
            auto const* notify = reinterpret_cast<xcb_property_notify_event_t*>(e);
            return event_type(e) == XCB_PROPERTY_NOTIFY && notify->window == window_ && notify->atom == property;
        },
        Clock::now() + answer_timeout));
    return event ? reinterpret_cast<xcb_property_notify_event_t*>(event.get())->time : XCB_CURRENT_TIME;
}

void X11Clipboard::write(vorn::ClipboardItem const& item)
{
    offered_.clear();
    for (auto& flavor : vorn::encode_clipboard_item(item)) {
        auto bytes = std::make_shared<std::vector<std::uint8_t> const>(std::move(flavor.bytes));
        if (flavor.type == vorn::clipboard_text_type) {
            for (auto const alias : text_aliases) {
                offered_[atom(alias)] = bytes;
            }
        }
        offered_[atom(flavor.type)] = std::move(bytes);
    }
    std::uint32_t const clipboard = atom("CLIPBOARD");
    if (offered_.empty()) {
        // Clearing gives up ownership, so readers see an empty clipboard rather than our old item.
        owned_item_.reset();
        xcb_set_selection_owner(connection_, XCB_NONE, clipboard, server_time());
        (void)selection_owner(clipboard);
        return;
    }
    owned_item_ = item;
    owned_since_ = server_time();
    xcb_set_selection_owner(connection_, window_, clipboard, owned_since_);
    if (selection_owner(clipboard) != window_) {
        // Another program copied at a later moment; its copy is the clipboard, as the last copy is.
        offered_.clear();
        owned_item_.reset();
        util::log::warn("vorn_linux::clipboard", "the copy did not reach the clipboard: another program took it at the same moment");
    }
}

// The server answers requests of one connection in order, so the answer comes after it has made
// the ownership change sent before it. Until then a paste in another program, whose requests the
// server may take first, would still find the previous owner: a copy is done only once this returns.
std::uint32_t X11Clipboard::selection_owner(std::uint32_t selection)
{
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection), nullptr), &std::free);
    return reply ? reply->owner : std::uint32_t(XCB_NONE);
}

void X11Clipboard::dispatch(bool read_socket)
{
    while (Event event{read_socket ? xcb_poll_for_event(connection_) : xcb_poll_for_queued_event(connection_)}) {
        handle(event.get());
    }
    xcb_flush(connection_);
}

void X11Clipboard::handle(xcb_generic_event_t* event)
{
    switch (event_type(event)) {
    case XCB_SELECTION_REQUEST:
        answer_request(event);
        break;
    case XCB_SELECTION_CLEAR: {
        auto const* clear = reinterpret_cast<xcb_selection_clear_event_t*>(event);
        if (clear->selection == atom("CLIPBOARD")) {
            // Another program copied: what we offered is no longer the clipboard.
            offered_.clear();
            owned_item_.reset();
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        auto const* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (notify->state == XCB_PROPERTY_DELETE) {
            continue_transfer(notify->window, notify->atom);
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace vorn_linux
