// A window as the source of an XDND file drag.

#include "vorn_linux/dnd/xdnd_source.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>

#include <xcb/xinput.h>

#include "util/log.h"
#include "vorn/base/runtime.h"
#include "vorn_linux/dnd/xdnd_atoms.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/x11_client_message.h"
#include "vorn_linux/xcb_reply.h"

namespace vorn_linux {
namespace {

// How long a target may take to answer the release or to finish with the drop before the drag
// ends without it; a hung program must not keep the writer's drag for ever.
constexpr auto answer_wait = std::chrono::seconds(5);
// Windows nest a few levels under a window manager's frames; the search stops far beyond that.
constexpr int deepest_window = 32;

std::int16_t from_fp1616(std::int32_t value) { return std::int16_t(std::clamp(value >> 16, -32768, 32767)); }

// Whether the event saw the left button (button 1) held.
bool left_button_down(xcb_input_button_press_event_t const& e)
{
    return e.buttons_len > 0 && (xcb_input_button_press_button_mask(&e)[0] & (1u << 1)) != 0;
}

}  // namespace

struct XdndSource::Atoms : XdndAtoms {
    // The offered types, in the order of `drag_offered_types`.
    std::vector<xcb_atom_t> types;

    explicit Atoms(xcb_connection_t* c) : XdndAtoms(c)
    {
        std::vector<xcb_intern_atom_cookie_t> cookies;
        for (auto const name : drag_offered_types()) {
            cookies.push_back(xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()));
        }
        for (auto const cookie : cookies) {
            auto r = reply(xcb_intern_atom_reply(c, cookie, nullptr));
            types.push_back(r ? r->atom : XCB_NONE);
        }
    }
};

XdndSource::XdndSource(xcb_connection_t* connection, xcb_window_t window, Send send,
                       std::shared_ptr<vorn::PlatformDispatcher> dispatcher)
    : connection_(connection),
      window_(window),
      send_(std::move(send)),
      dispatcher_(std::move(dispatcher)),
      atoms_(std::make_unique<Atoms>(connection)),
      self_(std::make_shared<XdndSource*>(this))
{
    // Targets with more than three types to choose from read them from the source window.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, (*atoms_)[Atoms::XdndTypeList], XCB_ATOM_ATOM,
                        32, std::uint32_t(atoms_->types.size()), atoms_->types.data());
}

XdndSource::~XdndSource()
{
    if (session_) {
        send(session_->abandon());
    }
}

bool XdndSource::start(vorn::ExternalDragPayload const& payload, bool left_button_held)
{
    if (payload.entries.empty()) {
        util::log::warn(log_targets::window, "start_external_drag declined: no paths");
        return false;
    }
    if (!left_button_held || last_time_ == 0) {
        util::log::warn(log_targets::window, "start_external_drag declined: no retained left mouse down event");
        return false;
    }
    auto paths = dragged_paths(payload);
    if (paths.empty()) {
        util::log::warn(log_targets::window, "start_external_drag declined: no dragging items");
        return false;
    }
    if (session_) {
        // A drag still waiting for its last target gives way to the new one.
        send(session_->abandon());
        end_if_over();
    }
    paths_ = std::move(paths);
    owned_since_ = last_time_;
    xcb_set_selection_owner(connection_, window_, (*atoms_)[Atoms::XdndSelection], owned_since_);
    auto owner = reply(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, (*atoms_)[Atoms::XdndSelection]), nullptr));
    bool const started = owner && owner->owner == window_;
    if (started) {
        session_.emplace();
        ++drag_number_;
        escape_keys_ = escape_keycodes();
    }
    util::log::debug(log_targets::window, "start_external_drag completed: started={}, item_count={}", started, paths_.size());
    return started;
}

bool XdndSource::handle_pointer(std::uint16_t event_type, void const* event)
{
    if (event_type != XCB_INPUT_MOTION && event_type != XCB_INPUT_BUTTON_PRESS &&
        event_type != XCB_INPUT_BUTTON_RELEASE) {
        return false;
    }
    auto const& e = *static_cast<xcb_input_button_press_event_t const*>(event);
    last_time_ = e.time;
    if (!session_ || session_->released()) {
        return false;
    }
    // Times before the drag's own would make the target's request for the files fail.
    std::uint32_t const time = std::max<std::uint32_t>(e.time, owned_since_);
    bool const release = event_type == XCB_INPUT_BUTTON_RELEASE && e.detail == 1;
    // A motion without the button: its release went elsewhere (another client grabbed the pointer
    // meanwhile), and the drag must not wait for it for ever.
    bool const release_missed = event_type == XCB_INPUT_MOTION && !left_button_down(e);
    if (release || release_missed) {
        send(session_->released(time));
        end_if_over();
        if (session_) {
            wait_for_finish();
        }
        return true;
    }
    if (event_type == XCB_INPUT_MOTION) {
        auto const x = from_fp1616(e.root_x), y = from_fp1616(e.root_y);
        auto const target = target_at(x, y);
        send(session_->pointer_moved(target.window, target.version, x, y, time));
        return true;
    }
    // Other buttons change nothing while the drag runs.
    return true;
}

bool XdndSource::handle_event(xcb_generic_event_t const* event)
{
    auto const type = event->response_type & 0x7f;
    auto const& a = *atoms_;
    if (type == XCB_SELECTION_REQUEST) {
        auto const& request = *reinterpret_cast<xcb_selection_request_event_t const*>(event);
        if (request.owner != window_ || request.selection != a[Atoms::XdndSelection]) {
            return false;
        }
        answer_request(request);
        return true;
    }
    if (type == XCB_SELECTION_CLEAR) {
        auto const& clear = *reinterpret_cast<xcb_selection_clear_event_t const*>(event);
        if (clear.owner != window_ || clear.selection != a[Atoms::XdndSelection]) {
            return false;
        }
        // Giving the selection up at the end of a drag clears it too; only a drag whose selection
        // another client holds now is lost.
        auto owner = reply(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, a[Atoms::XdndSelection]), nullptr));
        if (session_ && !session_->awaiting_finish() && owner && owner->owner != window_) {
            util::log::info(log_targets::window, "another program took the drag's selection: the drag ends");
            send(session_->abandon());
            end_if_over();
        }
        return true;
    }
    if (type == XCB_KEY_PRESS) {
        // Escape while the button is held calls the drag off, as it does everywhere on the desktop.
        auto const& key = *reinterpret_cast<xcb_key_press_event_t const*>(event);
        if (!session_ || session_->released() ||
            std::find(escape_keys_.begin(), escape_keys_.end(), key.detail) == escape_keys_.end()) {
            return false;
        }
        cancel();
        return true;
    }
    if (type != XCB_CLIENT_MESSAGE) {
        return false;
    }
    auto const& m = *reinterpret_cast<xcb_client_message_event_t const*>(event);
    if (m.window != window_ || m.format != 32 || (m.type != a[Atoms::XdndStatus] && m.type != a[Atoms::XdndFinished])) {
        return false;
    }
    if (!session_) {
        return true;  // an answer to a drag that has ended
    }
    if (m.type == a[Atoms::XdndStatus]) {
        send(session_->status(m.data.data32[0], (m.data.data32[1] & 1) != 0));
    } else {
        session_->finished(m.data.data32[0]);
    }
    end_if_over();
    return true;
}

void XdndSource::cancel()
{
    if (session_) {
        send(session_->abandon());
        end_if_over();
    }
}

std::vector<xcb_keycode_t> XdndSource::escape_keycodes()
{
    constexpr std::uint32_t escape_keysym = 0xff1b;
    xcb_setup_t const* setup = xcb_get_setup(connection_);
    auto const count = std::uint8_t(setup->max_keycode - setup->min_keycode + 1);
    auto map = reply(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr));
    std::vector<xcb_keycode_t> keys;
    if (!map || map->keysyms_per_keycode == 0) {
        return keys;
    }
    auto const* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    int const length = xcb_get_keyboard_mapping_keysyms_length(map.get());
    for (int i = 0; i < length; ++i) {
        if (syms[i] == escape_keysym) {
            keys.push_back(xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode));
        }
    }
    return keys;
}

XdndSource::Target XdndSource::target_at(std::int16_t root_x, std::int16_t root_y)
{
    auto geometry = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
    if (!geometry) {
        return {};
    }
    xcb_window_t const root = geometry->root;
    // Down from the root through the windows under the pointer (a window manager's frame, then the
    // program's window within it) to the first that says it takes drops.
    xcb_window_t parent = root;
    for (int depth = 0; depth < deepest_window; ++depth) {
        auto under = reply(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, root, parent, root_x, root_y), nullptr));
        if (!under || under->child == XCB_NONE) {
            return {};
        }
        xcb_window_t const window = under->child;
        auto aware = reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, (*atoms_)[Atoms::XdndAware], XCB_ATOM_ATOM, 0, 1),
            nullptr));
        if (aware && aware->format == 32 && xcb_get_property_value_length(aware.get()) >= 4) {
            return {window, *static_cast<std::uint32_t const*>(xcb_get_property_value(aware.get()))};
        }
        parent = window;
    }
    return {};
}

void XdndSource::send(XdndSourceSession::Messages const& messages)
{
    auto const& a = *atoms_;
    for (auto const& message : messages) {
        ClientMessageData data{window_, 0, 0, 0, 0};
        xcb_atom_t type = XCB_NONE;
        switch (message.kind) {
        case XdndSourceSession::Message::Kind::Enter: {
            type = a[Atoms::XdndEnter];
            auto const& types = atoms_->types;
            // Bit 0: more types than the message holds, listed on the source window.
            data[1] = (message.version << 24) | (types.size() > 3 ? 1u : 0u);
            for (std::size_t i = 0; i < std::min<std::size_t>(3, types.size()); ++i) {
                data[2 + i] = types[i];
            }
            break;
        }
        case XdndSourceSession::Message::Kind::Position:
            type = a[Atoms::XdndPosition];
            data[2] = (std::uint32_t(std::uint16_t(message.x)) << 16) | std::uint16_t(message.y);
            data[3] = message.time;
            data[4] = a[Atoms::XdndActionCopy];
            break;
        case XdndSourceSession::Message::Kind::Leave: type = a[Atoms::XdndLeave]; break;
        case XdndSourceSession::Message::Kind::Drop:
            type = a[Atoms::XdndDrop];
            data[2] = message.time;
            break;
        }
        auto const event = client_message(message.target, type, data);
        xcb_send_event(connection_, 0, message.target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&event));
    }
    if (!messages.empty()) {
        xcb_flush(connection_);
    }
}

void XdndSource::answer_request(xcb_selection_request_event_t const& request)
{
    auto const& a = *atoms_;
    // Obsolete clients name no property; the target's own name is used then.
    xcb_atom_t const property = request.property == XCB_NONE ? request.target : request.property;
    bool answered = false;
    if (session_ && request.target == a[Atoms::TARGETS]) {
        std::vector<xcb_atom_t> targets{a[Atoms::TARGETS]};
        targets.insert(targets.end(), atoms_->types.begin(), atoms_->types.end());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                            std::uint32_t(targets.size()), targets.data());
        answered = true;
    } else if (session_) {
        auto const offered = drag_offered_types();
        auto const found = std::find(atoms_->types.begin(), atoms_->types.end(), request.target);
        if (found != atoms_->types.end()) {
            auto const data = drag_data(paths_, offered[std::size_t(found - atoms_->types.begin())]);
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                                std::uint32_t(data->size()), data->data());
            answered = true;
        }
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = answered ? property : XCB_NONE;
    xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&notify));
    xcb_flush(connection_);
}

void XdndSource::end_if_over()
{
    if (!session_ || !session_->ended()) {
        return;
    }
    session_.reset();
    paths_.clear();
    // Gives up the selection unless another client has taken it since.
    xcb_set_selection_owner(connection_, XCB_NONE, (*atoms_)[Atoms::XdndSelection], owned_since_);
    xcb_flush(connection_);
    if (send_) {
        send_(vorn::FileDropEvent::session_ended());
    }
}

void XdndSource::wait_for_finish()
{
    if (!dispatcher_) {
        return;
    }
    std::weak_ptr<XdndSource*> weak = self_;
    auto main = [weak, number = drag_number_] {
        auto self = weak.lock();
        if (!self || (*self)->drag_number_ != number || !(*self)->session_) {
            return;
        }
        XdndSource& source = **self;
        util::log::info(log_targets::window, "the drop target did not answer: the drag ends");
        source.send(source.session_->abandon());
        source.end_if_over();
    };
    auto dispatcher = dispatcher_;
    dispatcher_->dispatch_after(answer_wait, vorn::Runnable::from_fn(
                                                 [dispatcher, main = std::move(main)]() mutable {
                                                     dispatcher->dispatch_on_main_thread(
                                                         vorn::Runnable::from_fn(std::move(main), dispatcher->now()));
                                                 },
                                                 dispatcher_->now()));
}

}  // namespace vorn_linux
