#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "vorn/platform/callback_slot.h"
#include "vorn_linux/notifications/notification_categories.h"
#include "vorn/platform/system_notification.h"

namespace vorn_linux {

// Notifications through org.freedesktop.Notifications on the session bus. The bus is reached on
// the first use of any operation; when no notification service answers then, notifications are
// off for the run, which is logged once. Clicks come back as signals, read when the event loop
// finds `fd()` readable and calls `process()`, and reach the response callback on that thread.
class SystemNotifications {
public:
    SystemNotifications();
    ~SystemNotifications();
    SystemNotifications(SystemNotifications const&) = delete;
    SystemNotifications& operator=(SystemNotifications const&) = delete;

    void show(vorn::SystemNotification notification);
    // Closes the notification of `id`; an id never shown is ignored.
    void dismiss(std::string const& id);
    // Replaces the response callback. A response arriving while none is set is dropped.
    void on_response(std::move_only_function<void(vorn::SystemNotificationResponse)> callback);

    // The bus's descriptor, or -1 while notifications are off or not yet started.
    int fd();
    void process();
    // Processes what the bus holds without its descriptor saying so (what arrived while a call of
    // ours waited for its reply); nothing, not even a read, when it holds nothing.
    void process_held();

private:
    struct Bus;
    void initialize();
    void deliver(std::uint32_t server_id, std::string const& action_key);
    void forget(std::uint32_t server_id);

    bool initialized_ = false;
    std::unique_ptr<Bus> bus_;
    NotificationCategories categories_;
    // The service's numbers of the notifications shown, by our ids, and back.
    std::map<std::string, std::uint32_t> server_ids_;
    std::map<std::uint32_t, std::string> ids_;
    vorn::CallbackSlot<void(vorn::SystemNotificationResponse)> response_callback_;
};

}  // namespace vorn_linux
