#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <xcb/xcb.h>

#include "vorn_linux/input_method/candidate_spot.h"
#include "vorn_linux/input_method/input_method_edits.h"

struct _xcb_xim_t;

namespace vorn {
class PlatformWindowInput;
}

namespace vorn_linux {

class XimInputContext;

// The connection to the X input method server that XMODIFIERS names ("@im=fcitx"), shared by the
// windows of one X connection. It connects when the server is there and again when it comes back.
class XimConnection {
public:
    // None when XMODIFIERS names no input method.
    static std::unique_ptr<XimConnection> open(xcb_connection_t* connection, int screen);
    ~XimConnection();
    XimConnection(XimConnection const&) = delete;
    XimConnection& operator=(XimConnection const&) = delete;

    // Every X event of the connection passes here first; true when it was the input method
    // protocol's own and needs nothing more.
    bool filter_event(xcb_generic_event_t* event);
    // Connected to the server.
    bool is_open() const { return open_; }

private:
    friend class XimInputContext;
    struct Callbacks;

    XimConnection() = default;
    void opened();
    void created(std::uint16_t ic);
    XimInputContext* context_of(std::uint16_t ic) const;

    _xcb_xim_t* im_ = nullptr;
    bool open_ = false;
    std::unordered_map<std::uint32_t, XimInputContext*> contexts_;  // by window
    // Windows whose input contexts were asked for, in order: the server answers in that order.
    std::deque<std::uint32_t> creating_;
};

// One window's input context: key presses go to the input method server first; its composing text
// becomes the focused element's marked text and its commits are typed; the keys it hands back take
// the window's key path as if there were no input method.
class XimInputContext {
public:
    using KeyReturned = std::function<void(xcb_key_press_event_t const&)>;

    XimInputContext(XimConnection& xim, std::uint32_t window, vorn::PlatformWindowInput& input,
                    KeyReturned key_returned);
    ~XimInputContext();
    XimInputContext(XimInputContext const&) = delete;
    XimInputContext& operator=(XimInputContext const&) = delete;

    // Sends a key press or release to the server; false when the window handles the key now (no
    // server, no context yet, or a key the server handed back).
    bool filter_key(xcb_key_press_event_t const& event);
    void focus_in();
    void focus_out();
    // The candidate window goes under the caret of the focused element, when the caret has moved
    // since the server last heard.
    void update_position(float scale_factor);
    // The server made the window's context: keys go to it.
    bool is_ready() const { return ic_.has_value() && xim_.open_; }

private:
    friend class XimConnection;
    friend struct XimConnection::Callbacks;
    void create();
    bool forward(xcb_key_press_event_t const& event);
    void send_spot(CandidateSpot spot);
    // Once the server has answered a spot, the keys held meanwhile go to it, then the newest spot.
    void send_held();
    // Without a server, the held keys take the window's own key path.
    void return_held();

    XimConnection& xim_;
    std::uint32_t window_;
    vorn::PlatformWindowInput& input_;
    KeyReturned key_returned_;
    InputMethodEdits edits_;
    std::optional<std::uint16_t> ic_;
    bool focused_ = false;
    bool returning_ = false;
    std::optional<CandidateSpot> sent_spot_;
    // The library sends nothing queued behind a spot until it is next called, so while the server
    // has not answered a spot, keys and newer spots wait here instead.
    bool spot_unanswered_ = false;
    std::deque<xcb_key_press_event_t> held_keys_;
    std::optional<CandidateSpot> held_spot_;
};

// The input method named by XMODIFIERS ("@im=NAME"), if any.
std::optional<std::string> input_method_name(char const* modifiers);

}  // namespace vorn_linux
