// The connection to the X input method server.

#include "vorn_linux/input_method/xim_input_method.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include <xcb-imdkit/encoding.h>
#include <xcb-imdkit/imclient.h>

#include "util/log.h"
#include "vorn/input/platform_window_input.h"
#include "vorn/window_input/text_input_client.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {

namespace {

// Text from the server in the encoding the connection agreed on.
std::string server_text(xcb_xim_t* im, char const* bytes, std::size_t length)
{
    // The encoding is asked for with each text, since it is settled with the server and not known
    // when the connection is set up.
    if (xcb_xim_get_encoding(im) == XCB_XIM_UTF8_STRING) {
        return std::string(bytes, length);
    }
    std::size_t converted_length = 0;
    char* converted = xcb_compound_text_to_utf8(bytes, length, &converted_length);
    // Text that cannot be converted becomes an empty string. A converted buffer belongs to the
    // caller and is freed below, after the copy.
    if (!converted) {
        return {};
    }
    std::string text(converted, converted_length);
    std::free(converted);
    return text;
}

}  // namespace

// Takes what stands between "@im=" and the next '@' or the end: "@im=fcitx" gives "fcitx", and
// "@im=ibus@x=1" gives "ibus". A null pointer, a string without "@im=", an empty name and "none"
// all give no name, and open() then makes no connection.
std::optional<std::string> input_method_name(char const* modifiers)
{
    if (!modifiers) {
        return std::nullopt;
    }
    std::string_view const text(modifiers);
    auto const at = text.find("@im=");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view name = text.substr(at + 4);
    name = name.substr(0, name.find('@'));
    if (name.empty() || name == "none") {
        return std::nullopt;
    }
    return std::string(name);
}

// The server's calls, each reaching the input context it names.
struct XimConnection::Callbacks {
    // Each registration in this file passes the XimConnection as user data, never a context. A
    // context may be gone when an answer arrives, so the callbacks find it by its id and do
    // nothing when there is none.
    static XimConnection& connection(void* user_data) { return *static_cast<XimConnection*>(user_data); }

    static void opened(xcb_xim_t*, void* user_data) { connection(user_data).opened(); }

    static void created(xcb_xim_t*, xcb_xic_t ic, void* user_data) { connection(user_data).created(ic); }

    static void forward_event(xcb_xim_t*, xcb_xic_t ic, xcb_key_press_event_t* event, void* user_data)
    {
        if (auto* context = connection(user_data).context_of(ic); context && context->key_returned_) {
            context->returning_ = true;
            context->key_returned_(*event);
            context->returning_ = false;
        }
    }

    static void commit_string(xcb_xim_t* im, xcb_xic_t ic, std::uint32_t flag, char* text, std::uint32_t length,
                              std::uint32_t*, std::size_t, void* user_data)
    {
        auto* context = connection(user_data).context_of(ic);
        // A commit may carry a key symbol without characters; it types nothing here.
        if (context && (flag & XCB_XIM_LOOKUP_CHARS) && text) {
            context->edits_.commit(server_text(im, text, length));
        }
    }

    static void preedit_draw(xcb_xim_t* im, xcb_xic_t ic, xcb_im_preedit_draw_fr_t* frame, void* user_data)
    {
        auto* context = connection(user_data).context_of(ic);
        if (!context) {
            return;
        }
        // Status bit 0: the draw has no string, only deletes.
        bool const no_string = (frame->status & 1) != 0;
        // When the flag is set the frame's string is not read at all. The empty text then replaces
        // chg_length characters, which deletes them.
        std::string const text = no_string ? std::string()
                                           : server_text(im, reinterpret_cast<char const*>(frame->preedit_string),
                                                         frame->length_of_preedit_string);
        context->edits_.preedit_draw(frame->chg_first, frame->chg_length, text, frame->caret);
    }

    static void preedit_caret(xcb_xim_t*, xcb_xic_t ic, xcb_im_preedit_caret_fr_t* frame, void* user_data)
    {
        if (auto* context = connection(user_data).context_of(ic)) {
            context->edits_.preedit_caret(frame->position);
        }
    }

    static void preedit_done(xcb_xim_t*, xcb_xic_t ic, void* user_data)
    {
        if (auto* context = connection(user_data).context_of(ic)) {
            context->edits_.preedit_done();
        }
    }

    static void spot_answered(xcb_xim_t*, xcb_xic_t ic, void* user_data)
    {
        if (auto* context = connection(user_data).context_of(ic)) {
            // This just lifts the hold. The waiting keys go out from filter_event, after the
            // library has returned from its own handling.
            context->spot_unanswered_ = false;
        }
    }

    static void disconnected(xcb_xim_t*, void* user_data)
    {
        XimConnection& xim = connection(user_data);
        util::log::info(log_targets::input_method, "the input method server went away: keys are typed through the keyboard layout");
        // Cleared before any held key is returned, so that a key passing through filter_key again
        // is declined instead of forwarded.
        xim.open_ = false;
        // The requests under way will get no answer. Left in the queue, they would pair the next
        // server's first answer with the wrong window.
        xim.creating_.clear();
        for (auto& [window, context] : xim.contexts_) {
            // The id meant something to the lost server alone. The context stays registered, and
            // opened() asks for a new id when a server is back.
            context->ic_.reset();
            context->return_held();
        }
    }
};

std::unique_ptr<XimConnection> XimConnection::open(xcb_connection_t* connection, int screen)
{
    auto const name = input_method_name(std::getenv("XMODIFIERS"));
    if (!name) {
        return nullptr;
    }
    // The converter's tables are the process's and start empty: a server that speaks COMPOUND_TEXT
    // rather than UTF-8 would otherwise crash the converter with its first composing text.
    static std::once_flag converter_tables;
    std::call_once(converter_tables, [] { xcb_compound_text_init(); });
    std::unique_ptr<XimConnection> xim(new XimConnection());
    xim->im_ = xcb_xim_create(connection, screen, name->c_str());
    if (!xim->im_) {
        util::log::warn(log_targets::input_method, "the input method {} could not be set up: keys are typed through the keyboard layout",
                        *name);
        return nullptr;
    }
    static xcb_xim_im_callback const callbacks{
        .forward_event = &Callbacks::forward_event,
        .commit_string = &Callbacks::commit_string,
        .preedit_draw = &Callbacks::preedit_draw,
        .preedit_caret = &Callbacks::preedit_caret,
        .preedit_done = &Callbacks::preedit_done,
        .disconnected = &Callbacks::disconnected,
    };
    xcb_xim_set_im_callback(xim->im_, &callbacks, xim.get());
    // Both encodings are offered to the server; server_text asks which one was agreed.
    xcb_xim_set_use_compound_text(xim->im_, true);
    xcb_xim_set_use_utf8_string(xim->im_, true);
    // Connects now if the server is there, otherwise as soon as it appears.
    xcb_xim_open(xim->im_, &Callbacks::opened, true, xim.get());
    return xim;
}

XimConnection::~XimConnection()
{
    // im_ is null when open() gave up after xcb_xim_create failed.
    if (im_) {
        xcb_xim_destroy(im_);
    }
}

bool XimConnection::filter_event(xcb_generic_event_t* event)
{
    // The callbacks above run inside this call. An event the library does not claim is the
    // window's, and no held keys are sent for it.
    if (!im_ || !xcb_xim_filter_event(im_, event)) {
        return false;
    }
    // Outside the library's own handling, where a request is sent at once rather than queued. A key
    // handed back to its window may close a window, so each context is looked up afresh.
    std::vector<std::uint32_t> windows;
    for (auto const& [window, context] : contexts_) {
        windows.push_back(window);
    }
    for (auto const window : windows) {
        if (auto const found = contexts_.find(window); found != contexts_.end()) {
            found->second->send_held();
        }
    }
    return true;
}

void XimConnection::opened()
{
    util::log::info(log_targets::input_method, "connected to the input method server");
    open_ = true;
    // Covers contexts made before the server was there as well as those that lost their id in a
    // disconnect.
    for (auto& [window, context] : contexts_) {
        context->create();
    }
}

void XimConnection::created(std::uint16_t ic)
{
    // The answer names no window, so it is matched by order: if A and then B asked, the first
    // answer is A's. A closing window leaves its entry in the queue, which keeps the later ones in
    // step; the lookup below then fails for it.
    std::uint32_t window = 0;
    if (!creating_.empty()) {
        window = creating_.front();
        creating_.pop_front();
    }
    auto const found = contexts_.find(window);
    if (found == contexts_.end()) {
        // The window closed while its context was being made.
        xcb_xim_destroy_ic(im_, ic, nullptr, nullptr);
        return;
    }
    XimInputContext& context = *found->second;
    context.ic_ = ic;
    // A new context knows no spot yet.
    context.sent_spot_.reset();
    context.spot_unanswered_ = false;
    // The window may have gained the focus before it had an id, when focus_in could do no more
    // than set the flag.
    if (context.focused_) {
        xcb_xim_set_ic_focus(im_, ic);
    }
}

XimInputContext* XimConnection::context_of(std::uint16_t ic) const
{
    for (auto const& [window, context] : contexts_) {
        // A context still waiting for its id holds an empty optional, which equals no id.
        if (context->ic_ == ic) {
            return context;
        }
    }
    return nullptr;
}

XimInputContext::XimInputContext(XimConnection& xim, std::uint32_t window, vorn::PlatformWindowInput& input,
                                 KeyReturned key_returned)
    : xim_(xim), window_(window), input_(input), key_returned_(std::move(key_returned)), edits_(vorn::TextInputClient(input))
{
    // Replaces an older context registered for the same window; the destructor checks for that
    // before it erases the entry.
    xim_.contexts_[window_] = this;
    // Otherwise opened() creates it once the server answers.
    if (xim_.open_) {
        create();
    }
}

XimInputContext::~XimInputContext()
{
    // A newer context of the same window stays registered.
    if (auto found = xim_.contexts_.find(window_); found != xim_.contexts_.end() && found->second == this) {
        xim_.contexts_.erase(found);
    }
    // After a disconnect there is no server left to tell, and the id has already been dropped.
    if (ic_ && xim_.open_) {
        xcb_xim_destroy_ic(xim_.im_, *ic_, nullptr, nullptr);
    }
}

void XimInputContext::create()
{
    // The server sends its composing text for the element to show (on the spot) and shows no
    // status of its own in the window.
    std::uint32_t style = XCB_IM_PreeditCallbacks | XCB_IM_StatusNothing;
    // The attributes are passed as name and pointer pairs ended by a null pointer, so each value
    // needs a variable with an address.
    xcb_window_t window = window_;
    if (xcb_xim_create_ic(xim_.im_, &XimConnection::Callbacks::created, &xim_, XCB_XIM_XNInputStyle, &style,
                          XCB_XIM_XNClientWindow, &window, XCB_XIM_XNFocusWindow, &window, nullptr)) {
        // Queued just when the request was accepted: an entry without an answer to come would
        // shift every later match in created().
        xim_.creating_.push_back(window_);
    }
}

bool XimInputContext::filter_key(xcb_key_press_event_t const& event)
{
    // returning_ is set while a key is being handed back. Without this check the window's own key
    // path would send that key to the server again, and it would go round without end.
    if (returning_ || !ic_ || !xim_.open_) {
        return false;
    }
    // The queue is checked as well as the flag: once the spot is answered, keys may still be
    // waiting for send_held, and a new key must not overtake them. True tells the window the key
    // is taken; it comes back through key_returned_ if it cannot be sent later.
    if (spot_unanswered_ || !held_keys_.empty()) {
        held_keys_.push_back(event);
        return true;
    }
    return forward(event);
}

bool XimInputContext::forward(xcb_key_press_event_t const& event)
{
    // The library takes a pointer to a non-const event, so it gets a copy of the caller's.
    xcb_key_press_event_t copy = event;
    return xcb_xim_forward_event(xim_.im_, *ic_, &copy);
}

void XimInputContext::send_held()
{
    if (spot_unanswered_ || !ic_ || !xim_.open_) {
        return;
    }
    while (!held_keys_.empty()) {
        auto const event = held_keys_.front();
        held_keys_.pop_front();
        if (!forward(event)) {
            // Not sent: the key is the window's after all.
            returning_ = true;
            key_returned_(event);
            returning_ = false;
        }
    }
    // The spot goes last because sending it starts a new wait, which would hold the keys again. If
    // the caret went from A to B and back to A meanwhile, the held A equals the sent A and nothing
    // is sent.
    if (auto const spot = std::exchange(held_spot_, std::nullopt); spot && spot != sent_spot_) {
        send_spot(*spot);
    }
}

void XimInputContext::return_held()
{
    spot_unanswered_ = false;
    held_spot_.reset();
    // The keys are moved out first, so the queue is already empty while the window handles them.
    auto keys = std::exchange(held_keys_, {});
    returning_ = true;
    for (auto const& event : keys) {
        key_returned_(event);
    }
    returning_ = false;
}

void XimInputContext::focus_in()
{
    // Kept even without an id, for created() to act on.
    focused_ = true;
    if (ic_ && xim_.open_) {
        xcb_xim_set_ic_focus(xim_.im_, *ic_);
    }
}

void XimInputContext::focus_out()
{
    focused_ = false;
    if (ic_ && xim_.open_) {
        xcb_xim_unset_ic_focus(xim_.im_, *ic_);
    }
}

void XimInputContext::update_position(float scale_factor)
{
    if (!ic_ || !xim_.open_) {
        return;
    }
    auto const caret = caret_bounds(input_);
    if (!caret) {
        return;  // the candidate window stays where it was
    }
    auto const spot = candidate_spot(*caret, scale_factor);
    // Frames come far more often than the caret moves; the server hears only of moves.
    if (spot_unanswered_) {
        // Overwrites an earlier held spot, so just the newest is sent. This comes before the
        // comparison below: with A unanswered and B held, a move back to A has to replace B, or
        // the candidate window would end up at B.
        held_spot_ = spot;
        return;
    }
    if (spot == sent_spot_) {
        return;
    }
    send_spot(spot);
}

void XimInputContext::send_spot(CandidateSpot spot)
{
    // Recorded before the server answers, so that further frames with the same caret send nothing.
    sent_spot_ = spot;
    xcb_point_t point{spot.x, spot.y};
    xcb_xim_nested_list attributes = xcb_xim_create_nested_list(xim_.im_, XCB_XIM_XNSpotLocation, &point, nullptr);
    // Takes the call's own result: if it reports failure, no answer is awaited and keys are not
    // held.
    spot_unanswered_ = xcb_xim_set_ic_values(xim_.im_, *ic_, &XimConnection::Callbacks::spot_answered, &xim_,
                                             XCB_XIM_XNPreeditAttributes, &attributes, nullptr);
    // The nested list's buffer belongs to the caller, which releases it once the request has been
    // made.
    std::free(attributes.data);
}

}  // namespace vorn_linux
