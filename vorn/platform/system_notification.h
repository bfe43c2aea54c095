#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// A button of a notification; `id` is what a click on it reports back.
struct SystemNotificationAction {
    std::string id;
    std::string title;

    friend bool operator==(SystemNotificationAction const&, SystemNotificationAction const&) = default;
    friend auto operator<=>(SystemNotificationAction const&, SystemNotificationAction const&) = default;
};

// A notification posted to the desktop's notification service.
struct SystemNotification {
    std::string id;
    std::string title;
    std::string body;
    std::vector<SystemNotificationAction> actions;
};

// A click on a notification: `action_id` is none for the notification itself.
struct SystemNotificationResponse {
    std::string notification_id;
    std::optional<std::string> action_id;

    friend bool operator==(SystemNotificationResponse const&, SystemNotificationResponse const&) = default;
};

}  // namespace vorn
