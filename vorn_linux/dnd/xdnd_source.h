#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

#include "vorn/base/runtime.h"
#include "vorn/input/events.h"
#include "vorn/input/external_paths.h"
#include "vorn_linux/dnd/xdnd_source_session.h"

namespace vorn_linux {

// A window as the source of a drag of files to other X clients (and to its own application's
// windows), by the XDND protocol: the window owns the XdndSelection and offers the files as a URI
// list and as text; the drag follows the pointer while the button that began it stays held (the
// window keeps the pointer from the press), talking to the XDND-aware window under it, and the
// release drops the files there or leaves. The window's input hears when the drag is over.
class XdndSource {
public:
    // Sends one drop event to the window's input.
    using Send = std::function<void(vorn::FileDropEvent)>;

    XdndSource(xcb_connection_t* connection, xcb_window_t window, Send send,
               std::shared_ptr<vorn::PlatformDispatcher> dispatcher);
    ~XdndSource();
    XdndSource(XdndSource const&) = delete;
    XdndSource& operator=(XdndSource const&) = delete;

    // Begins a drag of the payload's files; `left_button_held` tells whether the left button
    // pressed in the window is still down. Answers whether the drag began.
    bool start(vorn::ExternalDragPayload const& payload, bool left_button_held);
    // A drag is under way (it may be released and waiting for its target to finish).
    bool active() const { return session_.has_value(); }

    // An XInput 2 pointer event of the window. While the button still drives a drag, its motion
    // and release belong to the drag (true); other events only leave their time, which a drag that
    // begins takes as its own.
    bool handle_pointer(std::uint16_t event_type, void const* event);
    // Handles the event when it belongs to the window's drag: a target's answers, a request for
    // the files, the drag's selection taken by another client, Escape pressed while the button is
    // held (which calls the drag off). False for any other event.
    bool handle_event(xcb_generic_event_t const* event);
    // Stops the drag under way, if any, without a drop.
    void cancel();

private:
    struct Atoms;
    struct Target {
        xcb_window_t window = XCB_NONE;
        std::uint32_t version = 0;
    };

    Target target_at(std::int16_t root_x, std::int16_t root_y);
    std::vector<xcb_keycode_t> escape_keycodes();
    void send(XdndSourceSession::Messages const& messages);
    void answer_request(xcb_selection_request_event_t const& request);
    void end_if_over();
    void wait_for_finish();

    xcb_connection_t* connection_;
    xcb_window_t window_;
    Send send_;
    std::shared_ptr<vorn::PlatformDispatcher> dispatcher_;
    std::unique_ptr<Atoms> atoms_;
    // Kept by waits for a target, which do nothing once it is gone.
    std::shared_ptr<XdndSource*> self_;

    std::uint32_t last_time_ = 0;
    std::optional<XdndSourceSession> session_;
    // Counts drags, so a wait of an earlier drag leaves a later one alone.
    std::uint64_t drag_number_ = 0;
    std::vector<std::filesystem::path> paths_;
    xcb_timestamp_t owned_since_ = 0;
    std::vector<xcb_keycode_t> escape_keys_;
};

}  // namespace vorn_linux
