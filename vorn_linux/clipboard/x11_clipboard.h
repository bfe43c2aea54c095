#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <xcb/xcb.h>

#include "vorn/clipboard/clipboard.h"
#include "vorn/clipboard/clipboard_format.h"


namespace vorn_linux {

// The X11 CLIPBOARD selection, as owner and as requestor. It keeps an X connection and a hidden
// window of its own, so that waiting for another client's answer never swallows the window
// events of the platform's connection; the event loop polls `fd()` and calls `dispatch()` to
// serve other clients' requests. Transfers larger than one request go by INCR, in both directions.
class X11Clipboard {
public:
    // Connects to `display` (the DISPLAY environment variable when empty); null when it cannot.
    static std::unique_ptr<X11Clipboard> connect(std::string const& display = {});
    ~X11Clipboard();
    X11Clipboard(X11Clipboard const&) = delete;
    X11Clipboard& operator=(X11Clipboard const&) = delete;

    // Puts `item` on the clipboard, replacing what was there (an empty item clears it).
    void write(vorn::ClipboardItem const& item);
    // The item on the clipboard, whoever owns it; none when it is empty, its owner offers nothing
    // readable or does not answer in time.
    std::optional<vorn::ClipboardItem> read();

    int fd() const;
    // Serves whatever the connection has queued: requests for our contents, INCR steps, loss of
    // ownership. Never blocks. Without `read_socket` it serves only what xcb already read (while
    // one of our own calls waited for its answer), which no readable fd announces.
    void dispatch(bool read_socket = true);

    // Above this many bytes a value goes by INCR, in chunks of this size.
    std::size_t incr_threshold() const { return incr_chunk_; }

private:
    struct OutgoingTransfer {
        std::uint32_t requestor;
        std::uint32_t property;
        std::uint32_t type;
        std::shared_ptr<std::vector<std::uint8_t> const> bytes;
        std::size_t offset;
    };
    using Clock = std::chrono::steady_clock;
    // How long the other program has to answer one of our requests.
    static constexpr auto answer_timeout = std::chrono::seconds(2);
    // An event's type without the bit that says it was sent by another client.
    static std::uint8_t event_type(xcb_generic_event_t const* event) { return event->response_type & 0x7F; }

    X11Clipboard(xcb_connection_t* connection, std::uint32_t window);
    std::uint32_t atom(std::string_view name);
    std::string atom_name(std::uint32_t atom);
    std::uint32_t server_time();
    // Who owns `selection` once the server has handled everything this connection sent before.
    std::uint32_t selection_owner(std::uint32_t selection);

    void handle(xcb_generic_event_t* event);
    void answer_request(xcb_generic_event_t* event);
    bool send_value(std::uint32_t requestor, std::uint32_t property, std::uint32_t target);
    // ICCCM's MULTIPLE: several conversions in one request, listed in `property`.
    bool send_multiple(std::uint32_t requestor, std::uint32_t property);
    void continue_transfer(std::uint32_t window, std::uint32_t property);

    // Waits for an event `matches` accepts, serving all others meanwhile; null at the deadline.
    xcb_generic_event_t* wait_for(std::function<bool(xcb_generic_event_t*)> const& matches,
                                  Clock::time_point deadline);
    std::optional<std::vector<std::uint8_t>> convert(std::uint32_t target);
    std::optional<std::vector<std::uint8_t>> read_property(std::uint32_t& type, bool& incr);
    std::optional<std::vector<std::uint8_t>> read_incr();

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::size_t incr_chunk_;
    std::map<std::string, std::uint32_t, std::less<>> atoms_;
    // What we offer while we own the selection, by target atom, and since when we own it.
    std::map<std::uint32_t, std::shared_ptr<std::vector<std::uint8_t> const>> offered_;
    std::optional<vorn::ClipboardItem> owned_item_;
    std::uint32_t owned_since_ = 0;
    std::vector<OutgoingTransfer> transfers_;
};

}  // namespace vorn_linux
