// The platform's clipboard, credentials, notifications and accessibility, each served by its own
// module and woken by the platform's event loop.

#include <xcb/xproto.h>
#include <xkbcommon/xkbcommon.h>

#include "util/log.h"
#include "vorn/credentials/credential_tasks.h"
#include "vorn_linux/a11y/atspi_bridge.h"
#include "vorn_linux/a11y/atspi_connection.h"
#include "vorn_linux/a11y/unbridged_a11y.h"
#include "vorn_linux/clipboard/x11_clipboard.h"
#include "vorn_linux/keyboard/keyboard_state.h"
#include "vorn_linux/window/key_routing.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/notifications/system_notifications.h"

namespace vorn_linux {

void LinuxPlatform::connect_clipboard()
{
    if (connection_) {
        clipboard_ = X11Clipboard::connect();
    }
    if (!clipboard_) {
        util::log::warn("vorn_linux::clipboard", "no X clipboard: copies are kept in this process only");
        clipboard_in_process_ = std::make_unique<vorn::MemoryClipboard>();
        return;
    }
    // Other clients' requests for what we copied are served from the loop; what xcb read while
    // our own read waited for an answer is served before the loop sleeps, from xcb's queue alone:
    // a read of the socket each turn would cost an idle window a system call a wake-up.
    loop_.add(clipboard_->fd(), [this] { clipboard_->dispatch(); });
    loop_.add_before_wait([this] { clipboard_->dispatch(false); });
}

void LinuxPlatform::write_to_clipboard(vorn::ClipboardItem const& item)
{
    if (clipboard_) {
        clipboard_->write(item);
    } else {
        clipboard_in_process_->write(item);
    }
}

std::optional<vorn::ClipboardItem> LinuxPlatform::read_from_clipboard()
{
    return clipboard_ ? clipboard_->read() : clipboard_in_process_->read();
}

vorn::Task<util::Result<std::optional<vorn::Credential>>> LinuxPlatform::read_credentials(std::string url)
{
    return vorn::spawn_read_credentials(background_, credentials_, std::move(url));
}

vorn::Task<util::Result<void>> LinuxPlatform::write_credentials(std::string url, std::string account,
                                                                std::vector<std::uint8_t> secret)
{
    return vorn::spawn_write_credentials(background_, credentials_, std::move(url), std::move(account),
                                         std::move(secret));
}

vorn::Task<util::Result<void>> LinuxPlatform::delete_credentials(std::string url)
{
    return vorn::spawn_delete_credentials(background_, credentials_, std::move(url));
}

void LinuxPlatform::show_system_notification(vorn::SystemNotification notification)
{
    notifications_->show(std::move(notification));
    watch_notifications();
}

void LinuxPlatform::dismiss_system_notification(std::string const& id)
{
    notifications_->dismiss(id);
    watch_notifications();
}

void LinuxPlatform::on_system_notification_response(
    std::move_only_function<void(vorn::SystemNotificationResponse)> callback)
{
    notifications_->on_response(std::move(callback));
    watch_notifications();
}

void LinuxPlatform::watch_notifications()
{
    int fd = notifications_->fd();
    if (notifications_watched_ || fd < 0) {
        return;
    }
    notifications_watched_ = true;
    loop_.add(fd, [this] { notifications_->process(); });
    loop_.add_before_wait([this] { notifications_->process_held(); });
}

std::unique_ptr<vorn::A11yBridge> LinuxPlatform::a11y_bridge()
{
    // The accessibility bus is looked for once, when the first window opens: a desktop without
    // one keeps every window working, unseen by assistive technology.
    if (!atspi_looked_for_) {
        atspi_looked_for_ = true;
        atspi_ = AtspiConnection::connect();
        if (atspi_) {
            loop_.add(atspi_->fd(), [atspi = atspi_] { atspi->process(); });
            loop_.add_before_wait([atspi = atspi_] { atspi->process_held(); });
        }
    }
    if (!atspi_) {
        return std::make_unique<UnbridgedA11y>();
    }
    return std::make_unique<AtspiBridge>(atspi_);
}

bool LinuxPlatform::assistive_technology_consumes(xcb_key_press_event_t const& event)
{
    if (!atspi_ || !atspi_->listens_for_keys() || !keyboard_) {
        return false;
    }
    atspi::KeyEvent key;
    key.type = (event.response_type & 0x7f) == XCB_KEY_RELEASE ? atspi::KeyEvent::Type::Released
                                                                : atspi::KeyEvent::Type::Pressed;
    key.keysym = keyboard_->keysym(event);
    key.keycode = event.detail;
    key.modifiers = event.state;
    key.timestamp = event.time;
    key.text = keyboard_->typed_text(event);
    key.is_text = KeyRouter::is_printable(key.text);
    if (!key.is_text) {
        char name[64] = {};
        key.text = xkb_keysym_get_name(key.keysym, name, sizeof name) > 0 ? name : "";
    }
    return atspi_->key_consumed(key);
}

}  // namespace vorn_linux
