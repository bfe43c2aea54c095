// A window as the target of XDND drags.

#include "vorn_linux/dnd/xdnd_target.h"
#include "vorn_linux/x11_client_message.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "util/log.h"
#include "vorn/clipboard/uri_list.h"
#include "vorn_linux/dnd/xdnd_atoms.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/xcb_reply.h"

namespace vorn_linux {
namespace {

// Turns an XDND source's client messages into a drop session's events and answers the source's
// positions and drops. An enter records the source and whether it offers a file list. The first
// position requests that list and stays unanswered until it arrives; later positions are passed on
// and answered at once. A drop that comes before the list is held and replayed afterwards.
// `source_`, `fetching_`, `pending_position_` and `answered_` carry the drag from one call to the
// next, and ending a drag clears them.
constexpr std::uint32_t our_version = 5;
constexpr std::uint32_t oldest_version = 3;
// A list of files is a few kilobytes; a megabyte bounds what a source can make us hold.
constexpr std::uint32_t largest_list_words = 1u << 18;

}  // namespace

// A named type of its own lets the header hold the atoms through a forward declaration; the
// inherited constructor takes the connection.
struct XdndTarget::Atoms : XdndAtoms {
    using XdndAtoms::XdndAtoms;
};

XdndTarget::XdndTarget(xcb_connection_t* connection, xcb_window_t window, Send send, std::function<float()> scale,
                       std::function<bool(xcb_window_t)> own_window)
    : connection_(connection),
      window_(window),
      send_(std::move(send)),
      scale_(std::move(scale)),
      own_window_(std::move(own_window)),
      atoms_(std::make_unique<Atoms>(connection))
{
    // Sources look for this property before they send a window any XDND message; its single 32-bit
    // value is the highest version spoken here.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, (*atoms_)[Atoms::XdndAware], XCB_ATOM_ATOM, 32,
                        1, &our_version);
    xcb_flush(connection_);
}

// Defined here because destroying the `unique_ptr` needs `Atoms` to be a complete type.
XdndTarget::~XdndTarget() = default;

bool XdndTarget::handle_event(xcb_generic_event_t const* event)
{
    // The top bit marks events sent by another client with SendEvent, as XDND messages are: 0xa1
    // becomes 0x21 (33), a client message.
    auto const type = event->response_type & 0x7f;
    if (type == XCB_SELECTION_NOTIFY) {
        auto const& n = *reinterpret_cast<xcb_selection_notify_event_t const*>(event);
        if (n.requestor != window_ || n.selection != (*atoms_)[Atoms::XdndSelection]) {
            return false;
        }
        files_arrived(n);
        return true;
    }
    if (type != XCB_CLIENT_MESSAGE) {
        return false;
    }
    auto const& m = *reinterpret_cast<xcb_client_message_event_t const*>(event);
    // The handlers read `data32`, which holds meaningful values only in format 32.
    if (m.window != window_ || m.format != 32) {
        return false;
    }
    auto const& a = *atoms_;
    if (m.type == a[Atoms::XdndEnter]) {
        enter(m);
    } else if (m.type == a[Atoms::XdndPosition]) {
        position(m);
    } else if (m.type == a[Atoms::XdndDrop]) {
        drop(m);
    } else if (m.type == a[Atoms::XdndLeave]) {
        if (from_source(m)) {
            leave();
        }
    } else {
        return false;
    }
    return true;
}

void XdndTarget::enter(xcb_client_message_event_t const& m)
{
    // The version is the top byte and bit 0 flags a longer type list: 0x05000001 is version 5 with
    // more than three types.
    std::uint32_t const version = m.data.data32[1] >> 24;
    if (version < oldest_version || version > our_version) {
        util::log::debug(log_targets::dnd, "a drag of XDND version {} is ignored", version);
        return;
    }
    if (source_ != XCB_NONE) {
        // The last drag never said it left (its source may have ended): it ends now.
        leave();
    }
    xcb_window_t const source = m.data.data32[0];
    // Set before the ownership check, which compares the selection's owner with `source_`, and
    // undone when the check fails.
    source_ = source;
    if (!source_owns_selection()) {
        util::log::warn(log_targets::dnd, "a drag entry from window {:#x}, which does not own the drag, is ignored", source);
        source_ = XCB_NONE;
        return;
    }
    std::vector<xcb_atom_t> types;
    if (m.data.data32[1] & 1) {
        // More than three types: the source lists them on its window.
        auto list = reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, source, (*atoms_)[Atoms::XdndTypeList], XCB_ATOM_ATOM, 0, 64), nullptr));
        // At most 64 atoms are read, and the value's length is in bytes: 48 bytes make 12 atoms.
        // Without a usable reply `types` stays empty and the drag counts as one without files.
        if (list && list->format == 32) {
            auto const* values = static_cast<xcb_atom_t const*>(xcb_get_property_value(list.get()));
            types.assign(values, values + xcb_get_property_value_length(list.get()) / 4);
        }
    } else {
        types.assign(m.data.data32 + 2, m.data.data32 + 5);
    }
    offers_files_ = std::find(types.begin(), types.end(), (*atoms_)[Atoms::UriList]) != types.end();
}

void XdndTarget::position(xcb_client_message_event_t const& m)
{
    if (!from_source(m)) {
        return;
    }
    auto const at = window_position(m.data.data32[2]);
    if (session_.active()) {
        pending_position_ = at;
        report_position();
        return;
    }
    // Without files there is nothing to fetch, so the session begins with no paths and the
    // position is answered straight away.
    if (!offers_files_) {
        session_.begin(std::nullopt);
        pending_position_ = at;
        report_position();
        return;
    }
    // The files are asked for once, at the first position; later positions wait for them, as
    // the source sends the next one only after our answer to this one.
    pending_position_ = at;
    if (!fetching_) {
        fetching_ = true;
        xcb_convert_selection(connection_, window_, (*atoms_)[Atoms::XdndSelection], (*atoms_)[Atoms::UriList],
                              (*atoms_)[Atoms::Data], m.data.data32[3]);
        xcb_flush(connection_);
    }
}

void XdndTarget::files_arrived(xcb_selection_notify_event_t const& n)
{
    if (!fetching_) {
        return;  // an answer for a drag that has ended
    }
    fetching_ = false;
    std::vector<std::filesystem::path> paths;
    // No property means the source could not convert the list; `paths` then stays empty and the
    // session begins without files.
    if (n.property != XCB_NONE) {
        auto data = reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 1, window_, n.property, XCB_GET_PROPERTY_TYPE_ANY, 0, largest_list_words),
            nullptr));
        // The limit of 2^18 words is 1,048,576 bytes. One byte more leaves `bytes_after` at 1, and
        // the whole list is refused rather than cut within a path.
        if (data && data->format == 8 && data->bytes_after == 0) {
            paths = vorn::decode_uri_list(
                {static_cast<char const*>(xcb_get_property_value(data.get())),
                 std::size_t(xcb_get_property_value_length(data.get()))});
        } else if (data) {
            util::log::warn(log_targets::dnd, "a dragged list of files too large or of another form is refused");
        }
    }
    // Links to the web or to other hosts are no files here: such a drag is refused.
    session_.begin(paths.empty() ? std::nullopt : std::optional(vorn::ExternalPaths{std::move(paths)}));
    // The position goes before a held drop, because it sets `answered_`, by which `drop` decides
    // whether to accept.
    if (pending_position_) {
        report_position();
    }
    if (drop_waiting_) {
        drop_waiting_ = false;
        // Only the source and time are filled in. `fetching_` is already false, so this call
        // cannot put the drop off again.
        xcb_client_message_event_t m{};
        m.data.data32[0] = source_;
        m.data.data32[2] = drop_time_;
        drop(m);
    }
}

// Callers must have set `pending_position_`, which is consumed here. The resulting operation is
// kept in `answered_` for the drop as well as sent in the status.
void XdndTarget::report_position()
{
    auto event = session_.position(*pending_position_);
    pending_position_.reset();
    bool const taken = send_event(std::move(event));
    answered_ = session_.answer(taken, own_window_ && own_window_(source_));
    send_status(answered_);
}

void XdndTarget::drop(xcb_client_message_event_t const& m)
{
    if (!from_source(m)) {
        return;
    }
    // The list is still on its way, so whether the drop can be taken is not yet known;
    // `files_arrived` resumes it.
    if (fetching_) {
        drop_waiting_ = true;
        drop_time_ = m.data.data32[2];
        return;
    }
    if (!session_.active() || answered_ == vorn::DragOperation::None || !source_owns_selection()) {
        // Dropped where we refused it: as if it had left.
        leave_keeping_source();
        send_finished(false, vorn::DragOperation::None);
        source_ = XCB_NONE;
        return;
    }
    auto [dropped, exited] = session_.drop();
    bool const taken = send_event(std::move(dropped));
    send_event(std::move(exited));
    // `source_` and `answered_` are cleared only after this message, which is addressed to the one
    // and reports the other.
    send_finished(taken, answered_);
    source_ = XCB_NONE;
    answered_ = vorn::DragOperation::None;
}

void XdndTarget::leave()
{
    leave_keeping_source();
    source_ = XCB_NONE;
}

void XdndTarget::leave_keeping_source()
{
    if (auto exited = session_.leave()) {
        send_event(std::move(*exited));
    }
    // Clearing this makes `files_arrived` ignore a list that comes after the drag ended, and
    // clearing `drop_waiting_` keeps its drop from being replayed.
    fetching_ = false;
    drop_waiting_ = false;
    pending_position_.reset();
    offers_files_ = false;
    answered_ = vorn::DragOperation::None;
}

bool XdndTarget::from_source(xcb_client_message_event_t const& m) const
{
    // Without the first test, a message naming window 0 would match while no drag is in progress.
    return source_ != XCB_NONE && m.data.data32[0] == source_;
}

// Asks the X server each time, as ownership can change during a drag; a failed reply counts as not
// owning.
bool XdndTarget::source_owns_selection() const
{
    auto owner = reply(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, (*atoms_)[Atoms::XdndSelection]), nullptr));
    return owner && owner->owner == source_;
}

vorn::Point<vorn::Pixels> XdndTarget::window_position(std::uint32_t root_xy) const
{
    // x is the high half and y the low half, both signed: 0x0064fff6 gives x = 100 and y = -10.
    auto const x = std::int16_t(root_xy >> 16), y = std::int16_t(root_xy & 0xffff);
    auto geometry = reply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr));
    float const scale = scale_ ? scale_() : 1.0f;
    if (!geometry) {
        return {};
    }
    auto translated = reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, geometry->root, window_, x, y), nullptr));
    if (!translated) {
        return {};
    }
    // The translated point is in device pixels: at scale 2, a `dst_x` of 300 becomes 150 logical
    // pixels.
    return {vorn::px(float(translated->dst_x) / scale), vorn::px(float(translated->dst_y) / scale)};
}

bool XdndTarget::send_event(vorn::FileDropEvent event) { return send_ && send_(std::move(event)); }

void XdndTarget::send_status(vorn::DragOperation operation)
{
    std::uint32_t const accept = operation == vorn::DragOperation::None ? 0 : 1;
    // Bit 1: send every position, as the framework follows the pointer over the whole window.
    send_to_source((*atoms_)[Atoms::XdndStatus], accept | 2, 0, 0, action(operation));
}

void XdndTarget::send_finished(bool accepted, vorn::DragOperation operation)
{
    send_to_source((*atoms_)[Atoms::XdndFinished], accepted ? 1 : 0, accepted ? action(operation) : XCB_NONE, 0, 0);
}

xcb_atom_t XdndTarget::action(vorn::DragOperation operation) const
{
    switch (operation) {
    case vorn::DragOperation::Copy:
        return (*atoms_)[Atoms::XdndActionCopy];
    case vorn::DragOperation::Move:
        return (*atoms_)[Atoms::XdndActionMove];
    default:
        return XCB_NONE;
    }
}

void XdndTarget::send_to_source(xcb_atom_t type, std::uint32_t d1, std::uint32_t d2, std::uint32_t d3, std::uint32_t d4)
{
    if (source_ == XCB_NONE) {
        return;
    }
    // `window_` goes first so that the source can tell which target is answering. With an empty
    // event mask, the server delivers the message to the client that created the source window.
    auto const message = client_message(source_, type, {window_, d1, d2, d3, d4});
    xcb_send_event(connection_, 0, source_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&message));
    xcb_flush(connection_);
}

}  // namespace vorn_linux
