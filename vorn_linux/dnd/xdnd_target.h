#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

#include "vorn/platform/drop_session.h"

namespace vorn_linux {

// A window as the target of drags from other X clients, by the XDND protocol (versions 3 to 5):
// files offered as text/uri-list become the framework's file-drop events with their local paths;
// a drag of text alone reports its positions and is refused, as there is nothing to drop.
//
// Messages are believed only from the source of the drag in progress: the window its XdndEnter
// named, which must own the XdndSelection, so a stray client message cannot start, move or drop a
// drag the writer never made.
class XdndTarget {
public:
    // Sends one drop event to the window's input; answers whether an input took it.
    using Send = std::function<bool(vorn::FileDropEvent)>;

    // Marks `window` as a drop target. `scale` gives the window's device pixels per logical pixel;
    // `own_window` tells whether a drag's source window is one of this application's.
    XdndTarget(xcb_connection_t* connection, xcb_window_t window, Send send, std::function<float()> scale,
               std::function<bool(xcb_window_t)> own_window);

    ~XdndTarget();
    XdndTarget(XdndTarget const&) = delete;
    XdndTarget& operator=(XdndTarget const&) = delete;

    // Handles the event when it is part of a drag over this window (a ClientMessage of XDND, or
    // the SelectionNotify that brings the drag's files); false for any other event.
    bool handle_event(xcb_generic_event_t const* event);

private:
    struct Atoms;
    void enter(xcb_client_message_event_t const& m);
    void position(xcb_client_message_event_t const& m);
    void drop(xcb_client_message_event_t const& m);
    void leave();
    // Ends the drag's events but keeps its source, to answer it.
    void leave_keeping_source();
    xcb_atom_t action(vorn::DragOperation operation) const;
    void files_arrived(xcb_selection_notify_event_t const& n);
    void report_position();
    void send_status(vorn::DragOperation operation);
    void send_finished(bool accepted, vorn::DragOperation operation);
    void send_to_source(xcb_atom_t type, std::uint32_t d1, std::uint32_t d2, std::uint32_t d3, std::uint32_t d4);
    bool from_source(xcb_client_message_event_t const& m) const;
    bool source_owns_selection() const;
    vorn::Point<vorn::Pixels> window_position(std::uint32_t root_xy) const;
    bool send_event(vorn::FileDropEvent event);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    Send send_;
    std::function<float()> scale_;
    std::function<bool(xcb_window_t)> own_window_;
    std::unique_ptr<Atoms> atoms_;

    // The drag in progress.
    xcb_window_t source_ = XCB_NONE;
    bool offers_files_ = false;
    // Waiting for the source's files before the first position is reported.
    bool fetching_ = false;
    bool drop_waiting_ = false;
    std::optional<vorn::Point<vorn::Pixels>> pending_position_;
    xcb_timestamp_t drop_time_ = XCB_CURRENT_TIME;
    vorn::DropSession session_;
    vorn::DragOperation answered_ = vorn::DragOperation::None;
};

}  // namespace vorn_linux
