/*
 * Asks the X server for XKB's keyboard, keymap and state notices and picks out those that mean
 * another layout. `start` must negotiate the extension before selecting events, and keeps the
 * event code the server assigned. Reading events is left to the caller, which passes each one's
 * code and bytes to is_layout_change.
 */
#include "vorn_linux/keyboard_layout_watch.h"

#include <cstdlib>

#include <xcb/xcb.h>
// xkb.h names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "util/log.h"

namespace vorn_linux {

std::unique_ptr<KeyboardLayoutWatch> KeyboardLayoutWatch::start(xcb_connection_t* c)
{
    auto const* xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    auto* version = xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, 1, 0), nullptr);
    bool usable = xkb && xkb->present && version && version->supported;
    // The reply is the caller's to free, while the extension data belongs to xcb's cache and must
    // not be freed.
    std::free(version);
    if (!usable) {
        util::log::warn("vorn_linux::keyboard", "the X server has no XKB: keyboard layout changes are not heard");
        return nullptr;
    }
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr std::uint16_t map_parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                                        XCB_XKB_MAP_PART_MODIFIER_MAP;
    xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, map_parts, map_parts, nullptr);
    return std::unique_ptr<KeyboardLayoutWatch>(new KeyboardLayoutWatch(xkb->first_event));
}

bool KeyboardLayoutWatch::is_layout_change(std::uint8_t type, void const* event) const
{
    if (type != first_event_) {
        return false;
    }
    // Every XKB event shares this event code; the kind is in the second byte.
    auto const* any = static_cast<std::uint8_t const*>(event);
    switch (any[1]) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY: return true;
    case XCB_XKB_STATE_NOTIFY:
        // State notices also come when only modifiers change, so pressing Shift must not count;
        // the group bit has to be set.
        return static_cast<xcb_xkb_state_notify_event_t const*>(event)->changed & XCB_XKB_STATE_PART_GROUP_STATE;
    default: return false;
    }
}

}  // namespace vorn_linux
