#pragma once

// An XIM server of the tests' own (xcb-imdkit's server side, on a connection and a thread of its
// own) that composes deterministically. Real input method engines decide for themselves when they
// are on (uim's Korean method never switches on under XTEST), so a test that must see composition
// end to end needs a server whose answers it knows in advance.
//
// It records the spot each input context is given, and composes from a table of readings: each key
// sequence it knows is shown as the reading's preedit, underlined, with the caret at its end; Return
// commits the reading and Escape drops it. Keys that start no reading are handed back to the client,
// as a real server hands back what it does not want.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include "vorn_linux/input_method/candidate_spot.h"

struct _xcb_im_t;
struct _xcb_im_input_context_t;
struct _xcb_im_client_t;
struct _xcb_im_packet_header_fr_t;

namespace vorn_linux::testing {

class XimServer {
public:
    // XMODIFIERS for a client of this server.
    static constexpr char const* modifiers = "@im=vorntest";

    // Typed keys (as the letters of the keymap's first level) to the preedit they show.
    using Readings = std::map<std::string, std::string>;

    // Serves on `display`, with no readings unless given some.
    explicit XimServer(std::string const& display, Readings readings = {});
    ~XimServer();
    XimServer(XimServer const&) = delete;
    XimServer& operator=(XimServer const&) = delete;

    bool open() const { return open_; }

    // Every spot an input context was given, in order.
    std::vector<CandidateSpot> spots() const;
    // Every text committed, in order.
    std::vector<std::string> commits() const;
    // While paused the server reads nothing, as a busy server answers late.
    void set_paused(bool paused) { paused_ = paused; }

private:
    static void callback(_xcb_im_t* im, _xcb_im_client_t* client, _xcb_im_input_context_t* ic,
                         _xcb_im_packet_header_fr_t const* header, void* frame, void* arg, void* user_data);
    void serve();
    void key(_xcb_im_input_context_t* ic, xcb_key_press_event_t* event);
    void draw_preedit(_xcb_im_input_context_t* ic, std::string const& text);
    std::uint32_t keysym_of(xcb_key_press_event_t const& event) const;

    Readings const readings_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    _xcb_im_t* im_ = nullptr;
    bool open_ = false;

    // The keymap, read once: keysyms by keycode.
    std::uint8_t min_keycode_ = 0;
    std::uint8_t keysyms_per_keycode_ = 0;
    std::vector<std::uint32_t> keysyms_;

    // Touched only on the serving thread: the keys of the reading under way, and the preedit's
    // length in characters that the next draw replaces.
    std::string composing_;
    std::uint32_t drawn_length_ = 0;

    std::atomic<bool> paused_ = false;
    mutable std::mutex mutex_;
    std::vector<CandidateSpot> spots_;
    std::vector<std::string> commits_;

    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace vorn_linux::testing
