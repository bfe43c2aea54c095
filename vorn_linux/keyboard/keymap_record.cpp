// Recording the symbols the keymap gave the server's keys, each change with its server time.

#include "vorn_linux/keyboard/keymap_record.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
// xkb.h names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "util/log.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {

struct KeymapRecord::Shared {
    std::mutex lock;
    std::vector<Change> changes;
    int stop = -1;
    std::thread thread;
};

namespace {

// Changes older than this before a key's press are let go: a key mapped that long stays mapped in
// the keymap the window's thread reads, and needs no record.
constexpr std::uint32_t kept_for_ms = 10'000;

// Server times are milliseconds that wrap after 49 days: compared by their difference.
bool at_or_before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(b - a) >= 0; }

// A change the server announced: when, and which keys.
struct Notice {
    std::uint32_t time;
    unsigned first;
    unsigned end;
};

// The symbols of the changed keys, read at once in one request, so that the answer comes before a
// program that mapped a key for one press can map it back. Notices that waited together are
// answered by that one read: the server can only say what the keys hold now.
void note_changes(xcb_connection_t* connection, std::vector<Notice> const& notices, KeymapRecord::Shared& shared)
{
    unsigned first = 255;
    unsigned end = 0;
    for (Notice const& notice : notices) {
        first = std::min(first, notice.first);
        end = std::max(end, notice.end);
    }
    if (first >= end) {
        return;
    }
    auto* reply = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, static_cast<xcb_keycode_t>(first), static_cast<std::uint8_t>(end - first)),
        nullptr);
    if (reply == nullptr) {
        return;
    }
    xcb_keysym_t const* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    std::vector<std::uint32_t> const read(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply));
    std::uint8_t const per_key = reply->keysyms_per_keycode;
    std::free(reply);
    std::lock_guard const held(shared.lock);
    for (Notice const& notice : notices) {
        shared.changes.push_back({notice.time, static_cast<std::uint8_t>(first), per_key, read});
    }
}

// Reads each change of the core keyboard's keys until `stop` is signalled. Owns the connection.
void record(xcb_connection_t* connection, std::int32_t device, std::uint8_t xkb_event, KeymapRecord::Shared* shared)
{
    pollfd watched[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {shared->stop, POLLIN, 0}};
    while (!xcb_connection_has_error(connection)) {
        std::vector<Notice> notices;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            auto const* bytes = reinterpret_cast<std::uint8_t const*>(event);
            // The server tells each keyboard device of a change; the core keyboard's notice is the one.
            if ((event->response_type & 0x7f) == xkb_event && bytes[1] == XCB_XKB_MAP_NOTIFY) {
                auto const& notice = *reinterpret_cast<xcb_xkb_map_notify_event_t const*>(event);
                if (notice.deviceID == device && (notice.changed & XCB_XKB_MAP_PART_KEY_SYMS) && notice.nKeySyms > 0) {
                    notices.push_back({notice.time, notice.firstKeySym, unsigned(notice.firstKeySym) + notice.nKeySyms});
                }
            }
            std::free(event);
        }
        if (!notices.empty()) {
            // Waiting for the read's reply, the connection may have taken in further notices; they
            // wait in its queue, where polling its socket never sees them, so it is looked at again.
            note_changes(connection, notices, *shared);
            continue;
        }
        if (::poll(watched, 2, -1) < 0) {
            continue;  // a signal
        }
        if (watched[1].revents != 0) {
            break;
        }
    }
    xcb_disconnect(connection);
}

}  // namespace

bool KeymapRecord::Change::touches(std::uint8_t key) const
{
    return per_key != 0 && key >= first_key && static_cast<std::size_t>(key - first_key + 1) * per_key <= keysyms.size();
}

std::uint32_t KeymapRecord::Change::keysym(std::uint8_t key, unsigned column) const
{
    if (!touches(key)) {
        return 0;
    }
    std::size_t const at = static_cast<std::size_t>(key - first_key) * per_key;
    std::uint32_t const chosen = column < per_key ? keysyms[at + column] : 0;
    // A key given one symbol types it shifted too.
    return chosen != 0 ? chosen : keysyms[at];
}

std::unique_ptr<KeymapRecord> KeymapRecord::start()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        util::log::warn(log_targets::keyboard, "no second X connection: a key mapped for one press may type nothing");
        return nullptr;
    }
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint8_t first_event = 0;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &first_event, nullptr)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::int32_t const device = xkb_x11_get_core_keyboard_device_id(connection);
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    constexpr std::uint16_t map_parts = XCB_XKB_MAP_PART_KEY_SYMS;
    xcb_void_cookie_t const selected =
        xcb_xkb_select_events_checked(connection, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, map_parts, map_parts, nullptr);
    if (xcb_generic_error_t* error = xcb_request_check(connection, selected); error != nullptr || device < 0) {
        std::free(error);
        xcb_disconnect(connection);
        return nullptr;
    }
    auto shared = std::make_unique<Shared>();
    shared->stop = ::eventfd(0, EFD_CLOEXEC);
    if (shared->stop < 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    shared->thread = std::thread(record, connection, device, first_event, shared.get());
    return std::unique_ptr<KeymapRecord>(new KeymapRecord(std::move(shared)));
}

std::uint32_t KeymapRecord::keysym_at(std::uint32_t time, std::uint8_t key, unsigned column)
{
    {
        std::lock_guard const held(shared_->lock);
        for (auto& change : shared_->changes) {
            changes_.push_back(std::move(change));
        }
        shared_->changes.clear();
    }
    std::erase_if(changes_, [&](Change const& change) { return at_or_before(change.time + kept_for_ms, time); });
    std::optional<std::uint32_t> latest;
    std::uint32_t found = 0;
    for (Change const& change : changes_) {
        if (!at_or_before(change.time, time) || !change.touches(key)) {
            continue;
        }
        std::uint32_t const keysym = change.keysym(key, column);
        if (!latest || change.time != *latest) {
            latest = change.time;
            found = keysym;
        } else if (keysym != 0) {
            found = keysym;
        }
    }
    return found;
}

KeymapRecord::KeymapRecord(std::unique_ptr<Shared> shared) : shared_(std::move(shared)) {}

KeymapRecord::~KeymapRecord()
{
    std::uint64_t const one = 1;
    (void)::write(shared_->stop, &one, sizeof one);
    shared_->thread.join();
    ::close(shared_->stop);
}

}  // namespace vorn_linux
