// The owner's half of the clipboard: answering other clients' conversion requests for what we
// copied, in one property or, for large values, by INCR.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

#include "vorn_linux/clipboard/x11_clipboard.h"

namespace vorn_linux {

void X11Clipboard::answer_request(xcb_generic_event_t* event)
{
    auto const* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
    // Obsolete clients name no property; the target's own name is used then. MULTIPLE lists its
    // conversions in the property, so it cannot do without one.
    bool const multiple = request->target == atom("MULTIPLE");
    std::uint32_t const property = request->property == XCB_NONE ? request->target : request->property;
    bool const answered = request->selection == atom("CLIPBOARD") && !offered_.empty() &&
                          (multiple ? request->property != XCB_NONE && send_multiple(request->requestor, property)
                                    : send_value(request->requestor, property, request->target));

    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = answered ? property : XCB_NONE;
    xcb_send_event(connection_, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&notify));
    xcb_flush(connection_);
}

bool X11Clipboard::send_value(std::uint32_t requestor, std::uint32_t property, std::uint32_t target)
{
    if (target == atom("TARGETS")) {
        std::vector<std::uint32_t> targets{atom("TARGETS"), atom("TIMESTAMP"), atom("MULTIPLE")};
        for (auto const& [type, _] : offered_) {
            targets.push_back(type);
        }
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            std::uint32_t(targets.size()), targets.data());
        return true;
    }
    if (target == atom("TIMESTAMP")) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1,
                            &owned_since_);
        return true;
    }
    auto const found = offered_.find(target);
    if (found == offered_.end()) {
        return false;
    }
    auto const& bytes = found->second;
    if (bytes->size() <= incr_chunk_) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, target, 8,
                            std::uint32_t(bytes->size()), bytes->data());
        return true;
    }
    // INCR: announce the size, then send a chunk each time the requestor deletes the property,
    // ending with an empty one. A requestor asking again on the same property restarts.
    std::erase_if(transfers_, [&](OutgoingTransfer const& t) { return t.requestor == requestor && t.property == property; });
    std::uint32_t const events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &events);
    std::uint32_t const size = std::uint32_t(std::min<std::size_t>(bytes->size(), UINT32_MAX));
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, atom("INCR"), 32, 1, &size);
    transfers_.push_back({requestor, property, target, bytes, 0});
    return true;
}

bool X11Clipboard::send_multiple(std::uint32_t requestor, std::uint32_t property)
{
    // The requestor's list of (target, property) pairs; a conversion that fails has its property
    // replaced by None in the list written back. 256 pairs is more than any client asks for.
    constexpr std::uint32_t most_pairs = 256;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                most_pairs * 2),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32) {
        return false;
    }
    auto const* values = static_cast<std::uint32_t const*>(xcb_get_property_value(reply.get()));
    std::vector<std::uint32_t> pairs(values, values + xcb_get_property_value_length(reply.get()) / 4);
    pairs.resize(pairs.size() / 2 * 2);
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        // A MULTIPLE inside MULTIPLE would only recurse.
        if (pairs[i + 1] == XCB_NONE || pairs[i] == atom("MULTIPLE") || !send_value(requestor, pairs[i + 1], pairs[i])) {
            pairs[i + 1] = XCB_NONE;
        }
    }
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, atom("ATOM_PAIR"), 32,
                        std::uint32_t(pairs.size()), pairs.data());
    return true;
}

void X11Clipboard::continue_transfer(std::uint32_t window, std::uint32_t property)
{
    auto const found = std::find_if(transfers_.begin(), transfers_.end(), [&](OutgoingTransfer const& t) {
        return t.requestor == window && t.property == property;
    });
    if (found == transfers_.end()) {
        return;
    }
    std::size_t const length = std::min(incr_chunk_, found->bytes->size() - found->offset);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, found->type, 8, std::uint32_t(length),
                        found->bytes->data() + found->offset);
    found->offset += length;
    if (length == 0) {
        // The empty chunk was the end; the requestor's window is its own again.
        std::uint32_t const events = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &events);
        transfers_.erase(found);
    }
    xcb_flush(connection_);
}

}  // namespace vorn_linux
