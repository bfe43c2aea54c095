#pragma once

#include <map>
#include <string>
#include <vector>

#include "vorn/platform/system_notification.h"

namespace vorn_linux {

// One category per distinct list of actions, numbered in the order lists are first seen, so that
// notifications with the same buttons share a category for the life of the platform.
class NotificationCategories {
public:
    // The category of `actions` ("vorn-system-notification-" and a number), made on first sight.
    std::string const& category_for(std::vector<vorn::SystemNotificationAction> const& actions);
    std::size_t size() const { return categories_.size(); }

private:
    std::map<std::vector<vorn::SystemNotificationAction>, std::string> categories_;
};

}  // namespace vorn_linux
