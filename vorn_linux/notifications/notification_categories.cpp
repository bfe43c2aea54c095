// Numbering notification categories by their actions.

#include "vorn_linux/notifications/notification_categories.h"

namespace vorn_linux {

std::string const& NotificationCategories::category_for(std::vector<vorn::SystemNotificationAction> const& actions)
{
    auto found = categories_.find(actions);
    if (found == categories_.end()) {
        found = categories_.emplace(actions, "vorn-system-notification-" + std::to_string(categories_.size())).first;
    }
    return found->second;
}

}  // namespace vorn_linux
