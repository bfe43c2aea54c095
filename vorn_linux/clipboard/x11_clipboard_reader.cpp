// The requestor's half of the clipboard: asking the owner for its targets and then for each value
// the clipboard format wants, receiving large values by INCR. Whatever arrives is another
// program's data; the clipboard format decides what of it is believed.
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <xcb/xcb.h>

#include "vorn_linux/clipboard/x11_clipboard.h"

namespace vorn_linux {
namespace {

// A value larger than this is refused: no paste needs it, and an owner could otherwise fill memory.
constexpr std::size_t largest_value = std::size_t(256) << 20;

}  // namespace

xcb_generic_event_t* X11Clipboard::wait_for(std::function<bool(xcb_generic_event_t*)> const& matches,
                                             Clock::time_point deadline)
{
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if (matches(event)) {
                return event;
            }
            handle(event);
            std::free(event);
        }
        xcb_flush(connection_);
        if (xcb_connection_has_error(connection_)) {
            return nullptr;
        }
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return nullptr;
        }
        pollfd waiting{fd(), POLLIN, 0};
        poll(&waiting, 1, int(left));
    }
}

std::optional<vorn::ClipboardItem> X11Clipboard::read()
{
    dispatch();
    std::uint32_t const clipboard = atom("CLIPBOARD");
    std::uint32_t const owner = selection_owner(clipboard);
    if (owner == XCB_NONE) {
        return std::nullopt;
    }
    if (owner == window_ && owned_item_) {
        // Our own copy is read as the clipboard format would read it back from another program.
        vorn::ClipboardOffer offer;
        for (auto const& [type, _] : offered_) {
            offer.types.push_back(atom_name(type));
        }
        offer.data_for_type = [this](std::string_view type) -> std::optional<std::vector<std::uint8_t>> {
            auto const found = offered_.find(atom(type));
            if (found == offered_.end()) {
                return std::nullopt;
            }
            return *found->second;
        };
        return vorn::decode_clipboard_offer(offer);
    }

    vorn::ClipboardOffer offer;
    auto const targets = convert(atom("TARGETS"));
    if (!targets) {
        return std::nullopt;
    }
    for (std::size_t at = 0; at + 4 <= targets->size(); at += 4) {
        std::uint32_t target;
        std::memcpy(&target, targets->data() + at, 4);
        if (target != XCB_ATOM_NONE) {
            offer.types.push_back(atom_name(target));
        }
    }
    offer.data_for_type = [this](std::string_view type) { return convert(atom(type)); };
    return vorn::decode_clipboard_offer(offer);
}

std::optional<std::vector<std::uint8_t>> X11Clipboard::convert(std::uint32_t target)
{
    std::uint32_t const clipboard = atom("CLIPBOARD");
    std::uint32_t const property = atom("_VORN_CLIPBOARD_VALUE");
    std::uint32_t const time = server_time();
    xcb_delete_property(connection_, window_, property);
    xcb_convert_selection(connection_, window_, clipboard, target, property, time);
    xcb_flush(connection_);
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
        wait_for(
            [&](xcb_generic_event_t* e) {
                auto const* notify = reinterpret_cast<xcb_selection_notify_event_t*>(e);
                return event_type(e) == XCB_SELECTION_NOTIFY && notify->requestor == window_ &&
                       notify->selection == clipboard && notify->target == target;
            },
            Clock::now() + answer_timeout),
        &std::free);
    if (!event || reinterpret_cast<xcb_selection_notify_event_t*>(event.get())->property == XCB_NONE) {
        return std::nullopt;
    }
    std::uint32_t type = XCB_NONE;
    bool incr = false;
    auto value = read_property(type, incr);
    if (incr) {
        return read_incr();
    }
    return value;
}

// Reads and deletes our value property; `incr` tells that the owner announced an INCR transfer.
std::optional<std::vector<std::uint8_t>> X11Clipboard::read_property(std::uint32_t& type, bool& incr)
{
    std::uint32_t const property = atom("_VORN_CLIPBOARD_VALUE");
    std::vector<std::uint8_t> bytes;
    std::uint32_t offset = 0;  // in 32-bit units, as the protocol counts
    while (true) {
        auto cookie = xcb_get_property(connection_, 0, window_, property, XCB_GET_PROPERTY_TYPE_ANY, offset,
                                       std::uint32_t(incr_chunk_ / 4 + 1));
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        if (!reply || reply->type == XCB_NONE) {
            return std::nullopt;
        }
        type = reply->type;
        int const length = xcb_get_property_value_length(reply.get());
        auto const* data = static_cast<std::uint8_t const*>(xcb_get_property_value(reply.get()));
        if (bytes.size() + std::size_t(length) > largest_value) {
            xcb_delete_property(connection_, window_, property);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), data, data + length);
        offset += std::uint32_t(length) / 4;
        if (reply->bytes_after == 0) {
            break;
        }
    }
    incr = type == atom("INCR");
    // Deleting the property is what asks an INCR owner for its next chunk.
    xcb_delete_property(connection_, window_, property);
    xcb_flush(connection_);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> X11Clipboard::read_incr()
{
    std::uint32_t const property = atom("_VORN_CLIPBOARD_VALUE");
    std::vector<std::uint8_t> bytes;
    while (true) {
        // Each chunk gets its own time; a transfer that stops moving is abandoned.
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            wait_for(
                [&](xcb_generic_event_t* e) {
                    auto const* notify = reinterpret_cast<xcb_property_notify_event_t*>(e);
                    return event_type(e) == XCB_PROPERTY_NOTIFY && notify->window == window_ &&
                           notify->atom == property && notify->state == XCB_PROPERTY_NEW_VALUE;
                },
                Clock::now() + answer_timeout),
            &std::free);
        if (!event) {
            return std::nullopt;
        }
        std::uint32_t type = XCB_NONE;
        bool incr = false;
        auto chunk = read_property(type, incr);
        if (!chunk) {
            return std::nullopt;
        }
        if (chunk->empty()) {
            return bytes;
        }
        if (bytes.size() + chunk->size() > largest_value) {
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk->begin(), chunk->end());
    }
}

}  // namespace vorn_linux
