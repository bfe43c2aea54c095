/*
 * Answers XIM clients from a fixed table of readings, on an X connection and a thread of its own.
 * serve() feeds X events to xcb-imdkit, which calls callback(); that records spots and passes
 * forwarded keys to key(), which sends back a preedit, a commit or the key itself. The constructor
 * finishes with the connection before it starts the thread, and the destructor joins the thread
 * before it tears anything down, so the two never use the connection at once. Recorded spots and
 * commits cross threads under mutex_, the pause and stop flags as atomics.
 */
#include <chrono>
#include "vorn_linux/tests/x11/xim_server.h"

#include <cstdlib>

#include <poll.h>

#include <xcb-imdkit/imdkit.h>

// xcb-imdkit keeps each forwarded key event and the connection's own records past the connection's
// end; those are its leaks, not ours. Every test binary that talks to an input method server links
// this file.
extern "C" char const* __lsan_default_suppressions() { return "leak:libxcb-imdkit.so\n"; }

namespace vorn_linux::testing {
namespace {

constexpr std::uint32_t return_keysym = 0xff0d;
constexpr std::uint32_t escape_keysym = 0xff1b;

// Counts the bytes that do not continue a character, which in UTF-8 are those not of the form
// 10xxxxxx. A Hangul syllable stored as EA B0 80 counts once, for EA. The input is taken to be
// valid UTF-8.
std::uint32_t characters(std::string const& utf8)
{
    std::uint32_t count = 0;
    for (char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }
    return count;
}

// Text in the encoding the server offers: COMPOUND_TEXT, as one UTF-8 segment. Written here rather
// than by xcb-imdkit's converter, whose tables belong to the process: the client under test must
// set them up itself.
std::string compound_text(std::string const& utf8) { return utf8.empty() ? utf8 : "\x1b%G" + utf8 + "\x1b%@"; }

}  // namespace

XimServer::XimServer(std::string const& display, Readings readings) : readings_(std::move(readings))
{
    connection_ = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so the destructor can disconnect it either
    // way. open_ stays false and no thread starts.
    if (xcb_connection_has_error(connection_)) {
        return;
    }
    xcb_setup_t const* setup = xcb_get_setup(connection_);
    min_keycode_ = setup->min_keycode;
    // One request covers the whole keycode range; 8 to 255 is 248 codes, which fits the byte.
    // Without a reply keysyms_ stays empty, keysym_of() gives 0 and every key is forwarded.
    if (auto* map = xcb_get_keyboard_mapping_reply(
            connection_,
            xcb_get_keyboard_mapping(connection_, setup->min_keycode,
                                     std::uint8_t(setup->max_keycode - setup->min_keycode + 1)),
            nullptr)) {
        keysyms_per_keycode_ = map->keysyms_per_keycode;
        xcb_keysym_t const* syms = xcb_get_keyboard_mapping_keysyms(map);
        keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
        std::free(map);
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // Static, so these arrays stay valid after the constructor returns, whether or not the library
    // keeps pointers to them.
    static std::uint32_t styles[] = {XCB_IM_PreeditCallbacks | XCB_IM_StatusNothing,
                                     XCB_IM_PreeditPosition | XCB_IM_StatusNothing};
    static xcb_im_styles_t const input_styles{2, styles};
    static xcb_im_trigger_keys_t const no_keys{0, nullptr};
    static xcb_im_encoding_t encoding_names[] = {const_cast<char*>("COMPOUND_TEXT")};
    static xcb_im_encodings_t const encodings{1, encoding_names};
    // Clients send the server every key press and release (the mask), since it is always on.
    im_ = xcb_im_create(connection_, 0, window_, "vorntest", XCB_IM_ALL_LOCALES, &input_styles, &no_keys, &no_keys,
                        &encodings, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE, &XimServer::callback,
                        this);
    // Kept apart from im_ because creation can succeed and opening fail; the destructor then
    // destroys without closing.
    open_ = im_ && xcb_im_open_im(im_);
    xcb_flush(connection_);
    if (open_) {
        thread_ = std::thread([this] { serve(); });
    }
}

XimServer::~XimServer()
{
    // serve() uses im_ and connection_, so both must outlast the join. The loop sees the flag
    // after its current round, whose poll waits at most 20 ms.
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (im_) {
        if (open_) {
            xcb_im_close_im(im_);
        }
        xcb_im_destroy(im_);
    }
    xcb_disconnect(connection_);
}

std::vector<CandidateSpot> XimServer::spots() const
{
    // The copy is made under the lock, so a test can go through it while the serving thread adds
    // more.
    std::lock_guard lock(mutex_);
    return spots_;
}

std::vector<std::string> XimServer::commits() const
{
    std::lock_guard lock(mutex_);
    return commits_;
}

void XimServer::serve()
{
    // The poll's result is not looked at: its timeout bounds how late stopping_ is noticed, and
    // events xcb has already queued, which the descriptor no longer signals, are still picked up.
    pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
    while (!stopping_ && !xcb_connection_has_error(connection_)) {
        ::poll(&fd, 1, 20);
        // Unread input makes poll return at once, so without the sleep a paused server would spin.
        if (paused_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            xcb_im_filter_event(im_, event);
            std::free(event);
        }
        // Answers made while filtering events may still be in the output buffer, and a client
        // could wait for them.
        xcb_flush(connection_);
    }
}

void XimServer::callback(xcb_im_t*, xcb_im_client_t*, xcb_im_input_context_t* ic, xcb_im_packet_header_fr_t const* header,
                         void*, void* arg, void* user_data)
{
    auto& self = *static_cast<XimServer*>(user_data);
    // Messages that concern no input context have nothing to record or compose.
    if (!ic) {
        return;
    }
    // The mask tells whether the context has a spot at all; without that check a meaningless
    // position could be recorded.
    if (header->major_opcode == XCB_XIM_SET_IC_VALUES &&
        (xcb_im_input_context_get_preedit_attr_mask(ic) & XCB_XIM_XNSpotLocation_MASK)) {
        auto const spot = xcb_im_input_context_get_preedit_attr(ic)->spot_location;
        std::lock_guard lock(self.mutex_);
        self.spots_.push_back({spot.x, spot.y});
    } else if (header->major_opcode == XCB_XIM_FORWARD_EVENT && arg) {
        self.key(ic, static_cast<xcb_key_press_event_t*>(arg));
    }
}

// With readings g and gk, typing g starts a preedit and shows the first, k replaces it with the
// second, and Return commits that. Each shorter prefix needs an entry of its own: without g, gk
// could not be reached. A key that extends to no known sequence is forwarded and leaves the
// composition as it was.
void XimServer::key(xcb_im_input_context_t* ic, xcb_key_press_event_t* event)
{
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) {
        // Releases mean nothing to a reading; the client's key path gets them.
        xcb_im_forward_event(im_, ic, event);
        return;
    }
    std::uint32_t const keysym = keysym_of(*event);
    if (!composing_.empty() && (keysym == return_keysym || keysym == escape_keysym)) {
        // This cannot throw: composing_ is only ever set to a key found in readings_, which is
        // const. The text is copied before composing_, its key, is cleared.
        std::string const reading = readings_.at(composing_);
        composing_.clear();
        if (keysym == return_keysym) {
            // The commit replaces the preedit; the emptied preedit then ends the composition.
            std::string const text = compound_text(reading);
            xcb_im_commit_string(im_, ic, XCB_XIM_LOOKUP_CHARS, text.data(), static_cast<std::uint32_t>(text.size()), 0);
            std::lock_guard lock(mutex_);
            // The plain UTF-8 is recorded, not the encoded text. The lock ends with this block,
            // before the preedit is drawn.
            commits_.push_back(reading);
        }
        draw_preedit(ic, "");
        xcb_im_preedit_done_callback(im_, ic);
        return;
    }
    // In this range a keysym equals its ASCII code, so the cast yields the letter. Space and
    // Delete are left out.
    if (keysym > 0x20 && keysym < 0x7f) {
        std::string const keys = composing_ + static_cast<char>(keysym);
        if (auto const reading = readings_.find(keys); reading != readings_.end()) {
            // The start must come before the first draw, and once per composition.
            if (composing_.empty()) {
                xcb_im_preedit_start_callback(im_, ic);
            }
            composing_ = keys;
            draw_preedit(ic, reading->second);
            return;
        }
    }
    xcb_im_forward_event(im_, ic, event);
}

// Replaces the whole preedit each time, counting in characters. With one character showing,
// drawing another sends a change length of 1 and a caret of 1; drawing the empty text then deletes
// 1 and leaves drawn_length_ at 0.
void XimServer::draw_preedit(xcb_im_input_context_t* ic, std::string const& text)
{
    std::string encoded = compound_text(text);
    std::uint32_t const length = characters(text);
    std::vector<std::uint32_t> feedback(length, XCB_XIM_UNDERLINE);
    xcb_im_preedit_draw_fr_t frame{};
    frame.caret = length;
    frame.chg_first = 0;
    frame.chg_length = drawn_length_;
    // Status bit 0: no string (the draw only deletes); bit 1: no feedback.
    frame.status = text.empty() ? 3 : 0;
    // Bytes here, unlike the character counts around it: a three-byte syllable with its two
    // three-byte escapes makes 9, while length is 1.
    frame.length_of_preedit_string = static_cast<std::uint16_t>(encoded.size());
    frame.preedit_string = reinterpret_cast<std::uint8_t*>(encoded.data());
    frame.feedback_array.size = length;
    frame.feedback_array.items = feedback.data();
    xcb_im_preedit_draw_callback(im_, ic, &frame);
    drawn_length_ = length;
}

std::uint32_t XimServer::keysym_of(xcb_key_press_event_t const& event) const
{
    // Keysyms lie in rows, one per keycode. With a minimum of 8 and 7 to a row, keycode 38 is at
    // (38 - 8) * 7 = 210, its first level; modifiers are not considered. A keycode below the
    // minimum wraps to a huge index, which the bound turns into 0.
    std::size_t const at = std::size_t(event.detail - min_keycode_) * keysyms_per_keycode_;
    return at < keysyms_.size() ? keysyms_[at] : 0;
}

}  // namespace vorn_linux::testing
