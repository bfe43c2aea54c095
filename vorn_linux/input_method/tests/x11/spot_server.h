/*
 * Runs a minimal input method server inside the test process and logs the candidate spots its
 * clients send. The constructor connects, creates a window to serve from and registers the server;
 * open() tells whether that worked. Nothing runs in the background: a test has to keep calling
 * serve(), which passes waiting events to the library, which in turn calls callback to fill spots.
 */
#pragma once

// A small XIM server of the tests' own (xcb-imdkit's server side, on a connection of its own) that
// records the spot each input context is given.

#include <cstdlib>
#include <string>
#include <vector>

#include <xcb-imdkit/imdkit.h>

#include "vorn_linux/input_method/candidate_spot.h"

namespace vorn_linux::testing {

class SpotServer {
public:
    // Serves the input method named "vorntest" (XMODIFIERS "@im=vorntest") on `display`.
    explicit SpotServer(std::string const& display)
    {
        connection_ = xcb_connect(display.c_str(), nullptr);
        // Leaves im_ null and open_ false, so the destructor only disconnects, which xcb requires
        // even for a failed connection.
        if (xcb_connection_has_error(connection_)) {
            return;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        static std::uint32_t styles[] = {XCB_IM_PreeditCallbacks | XCB_IM_StatusNothing,
                                         XCB_IM_PreeditPosition | XCB_IM_StatusNothing};
        static xcb_im_styles_t const input_styles{2, styles};
        static xcb_im_trigger_keys_t const no_keys{0, nullptr};
        static xcb_im_encoding_t encoding_names[] = {const_cast<char*>("COMPOUND_TEXT")};
        static xcb_im_encodings_t const encodings{1, encoding_names};
        // The library is handed this as user data, so the object must stay at the same address
        // until it is destroyed.
        im_ = xcb_im_create(connection_, 0, window_, "vorntest", XCB_IM_ALL_LOCALES, &input_styles, &no_keys, &no_keys,
                            &encodings, 0, &SpotServer::callback, this);
        open_ = im_ && xcb_im_open_im(im_);
        xcb_flush(connection_);
    }
    ~SpotServer()
    {
        if (im_) {
            // Teardown runs in reverse: close if opened, destroy, then drop the connection that
            // both of them use.
            if (open_) {
                xcb_im_close_im(im_);
            }
            xcb_im_destroy(im_);
        }
        xcb_disconnect(connection_);
    }
    bool open() const { return open_; }

    void serve()
    {
        // Polling never blocks, so this handles what has arrived and returns. Each event is freed
        // here because xcb hands it over to the caller.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            xcb_im_filter_event(im_, event);
            std::free(event);
        }
        xcb_flush(connection_);
    }

    // Every spot an input context was given, in order.
    std::vector<CandidateSpot> spots;

private:
    static void callback(xcb_im_t*, xcb_im_client_t*, xcb_im_input_context_t* ic, xcb_im_packet_header_fr_t const* header,
                         void*, void*, void* user_data)
    {
        auto& self = *static_cast<SpotServer*>(user_data);
        // Only changes to an existing context count, and only when its preedit attributes include
        // a spot. Values sent while creating a context are not recorded.
        if (header->major_opcode == XCB_XIM_SET_IC_VALUES && ic &&
            (xcb_im_input_context_get_preedit_attr_mask(ic) & XCB_XIM_XNSpotLocation_MASK)) {
            auto const spot = xcb_im_input_context_get_preedit_attr(ic)->spot_location;
            self.spots.push_back({spot.x, spot.y});
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_im_t* im_ = nullptr;
    bool open_ = false;
};

}  // namespace vorn_linux::testing
