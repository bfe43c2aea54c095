// The driver's CLIPBOARD selection, read and served.

#include "computer/driver/clipboard.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>

#include <xcb/xcb.h>

namespace computer::driver {

namespace {

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// xcb allocates events with malloc, so they are released with free. A null event is fine: the
// pointer then holds nothing and frees nothing.
Event owned(xcb_generic_event_t* event)
{
    return Event(event, &std::free);
}

// The top bit marks an event another client sent with SendEvent, as SelectionNotify is. Masking it
// off lets both forms compare equal to the XCB constant: 159 (128 + 31) becomes 31,
// XCB_SELECTION_NOTIFY.
std::uint8_t kind(xcb_generic_event_t const* event)
{
    return event->response_type & 0x7f;
}

}  // namespace

// The window is never mapped. It exists to own the selection and to receive converted text in its
// property. The connection is borrowed and must outlive this object, since the destructor still
// sends requests on it.
Clipboard::Clipboard(xcb_connection_t* connection) : connection_(connection)
{
    xcb_screen_t const* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    // INCR chunks are announced by PropertyNotify on this window. Without this mask read() would
    // wait for them until its deadline.
    std::uint32_t const mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    clipboard_ = atom("CLIPBOARD");
    targets_ = atom("TARGETS");
    utf8_ = atom("UTF8_STRING");
    text_ = atom("TEXT");
    incr_ = atom("INCR");
    property_ = atom("CUA_DRIVER_CLIPBOARD");
    manager_ = atom("CLIPBOARD_MANAGER");
    save_targets_ = atom("SAVE_TARGETS");
    atom_pair_ = atom("ATOM_PAIR");
    xcb_flush(connection_);
}

// Destroying the window also ends its ownership of the selection. The flush is needed because the
// request would otherwise sit in xcb's buffer.
Clipboard::~Clipboard()
{
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
}

std::uint32_t Clipboard::atom(char const* name) const
{
    // The 0 means the atom is created when it does not exist yet. Waiting for the reply costs one
    // round trip; a failed request gives XCB_ATOM_NONE.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<std::string> Clipboard::read(std::chrono::milliseconds limit)
{
    // Text this object wrote is returned without a conversion, but only after the server confirms
    // the ownership: a SelectionClear may still be waiting unread in the queue, and owned_ would
    // then be stale.
    if (owned_) {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr), &std::free);
        if (owner && owner->owner == window_) {
            return owned_;
        }
        owned_.reset();
    }
    // Removes anything an earlier read that timed out may have left in the property before the new
    // conversion uses it.
    xcb_delete_property(connection_, window_, property_);
    xcb_convert_selection(connection_, window_, clipboard_, utf8_, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    // One deadline covers the whole read. Chunks that keep arriving do not extend it.
    auto const deadline = std::chrono::steady_clock::now() + limit;
    std::string text;
    bool incremental = false;
    // One property's bytes, deleted once read (which asks an INCR owner for the next chunk).
    auto const take = [&](bool& was_incr) -> std::optional<std::string> {
        // The 1 deletes the property together with reading it. The length counts 4-byte units, so
        // 1 << 28 asks for up to 1 GiB and the value comes in one reply.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, xcb_get_property(connection_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 28),
                                   nullptr),
            &std::free);
        xcb_flush(connection_);
        if (!reply) {
            return std::nullopt;
        }
        // With type INCR the value is a size hint and not text, so the caller must not use the
        // returned bytes.
        was_incr = reply->type == incr_;
        auto const* bytes = static_cast<char const*>(xcb_get_property_value(reply.get()));
        return std::string(bytes, std::size_t(xcb_get_property_value_length(reply.get())));
    };
    for (;;) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        // The queue is checked before sleeping on the descriptor, because xcb may already have
        // read events off the socket while it waited for a reply, and poll() would not report
        // those.
        auto event = owned(xcb_poll_for_event(connection_));
        if (!event) {
            if (xcb_connection_has_error(connection_) != 0) {
                return std::nullopt;
            }
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&descriptor, 1, int(left.count()));
            continue;
        }
        if (kind(event.get()) == XCB_SELECTION_NOTIFY && !incremental) {
            auto const* notify = reinterpret_cast<xcb_selection_notify_event_t const*>(event.get());
            // A refusal gives an empty string, while none is kept for a timeout, a failed property
            // read or a broken connection.
            if (notify->property == XCB_ATOM_NONE) {
                // No owner, or one that has no text.
                return std::string();
            }
            bool was_incr = false;
            auto got = take(was_incr);
            if (!got) {
                return std::nullopt;
            }
            if (!was_incr) {
                return got;
            }
            // Reading the INCR marker deleted it, which tells the owner to begin. The marker's own
            // PropertyNotify came before the SelectionNotify and went to handle(), which ignores
            // it, so it is not mistaken for a chunk.
            incremental = true;
        } else if (incremental && kind(event.get()) == XCB_PROPERTY_NOTIFY) {
            auto const* change = reinterpret_cast<xcb_property_notify_event_t const*>(event.get());
            // Each deletion by take() raises a PropertyNotify too, with the state "deleted"; only
            // new values are chunks.
            if (change->atom != property_ || change->state != XCB_PROPERTY_NEW_VALUE) {
                continue;
            }
            bool was_incr = false;
            auto chunk = take(was_incr);
            if (!chunk) {
                return std::nullopt;
            }
            // A chunk of no bytes ends the transfer: "ab", "cd" and "" give "abcd".
            if (chunk->empty()) {
                return text;
            }
            text += *chunk;
        } else {
            // Requests from other clients are still answered, and a loss of ownership still noted,
            // while this read waits.
            handle(event.get());
        }
    }
}

void Clipboard::write(std::string text)
{
    // Stored before ownership is claimed, so the text is already there when the first request is
    // handled.
    owned_ = std::move(text);
    xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> manager(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, manager_), nullptr), &std::free);
    if (manager && manager->owner != XCB_NONE) {
        // The manager's answer is not awaited here. It fetches the text through ordinary selection
        // requests, so events must go on reaching handle() after write() returns.
        xcb_convert_selection(connection_, window_, manager_, save_targets_, XCB_NONE, XCB_CURRENT_TIME);
    }
    xcb_flush(connection_);
}

// Every request gets a SelectionNotify, since the requestor waits for one. A property of XCB_NONE
// in it means refusal.
void Clipboard::answer_request(xcb_generic_event_t const* event)
{
    auto const* request = reinterpret_cast<xcb_selection_request_event_t const*>(event);
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    // Old clients name no property; the target's name stands in for it.
    notify.property = request->property == XCB_NONE ? request->target : request->property;
    if (!owned_ || request->selection != clipboard_) {
        notify.property = XCB_NONE;
    } else if (request->target == targets_) {
        // The atoms offered here must match the targets accepted below. With format 32 the length
        // passed counts atoms, not bytes.
        std::array<xcb_atom_t, 4> const offered{targets_, utf8_, XCB_ATOM_STRING, text_};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, notify.property, XCB_ATOM_ATOM, 32,
                            std::uint32_t(offered.size()), offered.data());
    } else if ((request->target == utf8_ || request->target == XCB_ATOM_STRING || request->target == text_) &&
               owned_->size() + 64 <= std::size_t(xcb_get_maximum_request_length(connection_)) * 4) {
        // Text beyond one request would need INCR; it is refused rather than break the connection.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, notify.property,
                            request->target == XCB_ATOM_STRING ? xcb_atom_t(XCB_ATOM_STRING) : xcb_atom_t(utf8_), 8,
                            std::uint32_t(owned_->size()), owned_->data());
    } else {
        // An unknown target or too long a text ends here. The maximum request length is in 4-byte
        // units: at 65535 units, or 262140 bytes, the longest text served is 262076 bytes, with 64
        // left for the request itself.
        notify.property = XCB_NONE;
    }
    // Sent after the property is written, so the requestor finds the data in place when it hears
    // of it.
    xcb_send_event(connection_, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&notify));
    xcb_flush(connection_);
}

void Clipboard::handle(xcb_generic_event_t const* event)
{
    switch (kind(event)) {
    case XCB_SELECTION_REQUEST:
        answer_request(event);
        break;
    case XCB_SELECTION_CLEAR:
        // Another client took the selection. With the copy gone, read() asks the new owner.
        owned_.reset();
        break;
    default:
        break;
    }
}

// Drains the queue without blocking. The poll gives null both for an empty queue and for a broken
// connection, so the error check afterwards tells them apart.
bool Clipboard::serve()
{
    while (auto event = owned(xcb_poll_for_event(connection_))) {
        handle(event.get());
    }
    return xcb_connection_has_error(connection_) == 0;
}

}  // namespace computer::driver
