// Notifications through the desktop's notification service.

#include "vorn_linux/notifications/system_notifications.h"

#include <cstring>

#include <systemd/sd-bus.h>

#include "util/log.h"
#include "vorn_linux/bus_held_work.h"
#include "vorn_linux/dbus.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {
namespace {

constexpr char const* service = "org.freedesktop.Notifications";
constexpr char const* object = "/org/freedesktop/Notifications";
constexpr char const* interface = "org.freedesktop.Notifications";
// The action key the service reports for a click on the notification itself.
constexpr char const* default_action = "default";

struct MessageDeleter {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageDeleter>;

struct ErrorText {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~ErrorText() { sd_bus_error_free(&error); }
    std::string describe(int r) const
    {
        return sd_bus_error_is_set(&error) ? std::string(error.message ? error.message : error.name)
                                           : std::string(strerror(-r));
    }
};

}  // namespace

struct SystemNotifications::Bus {
    sd_bus* bus = nullptr;
    sd_bus_slot* invoked = nullptr;
    sd_bus_slot* closed = nullptr;

    ~Bus()
    {
        sd_bus_slot_unref(invoked);
        sd_bus_slot_unref(closed);
        sd_bus_flush_close_unref(bus);
    }
};

SystemNotifications::SystemNotifications() = default;
SystemNotifications::~SystemNotifications() = default;

void SystemNotifications::initialize()
{
    if (initialized_) {
        return;
    }
    initialized_ = true;
    auto bus = std::make_unique<Bus>();
    int r = sd_bus_open_user(&bus->bus);
    if (r < 0) {
        util::log::info(log_targets::notifications, "system notifications disabled: no session bus ({})", strerror(-r));
        return;
    }
    sd_bus_set_method_call_timeout(bus->bus, bus_call_timeout_us);
    // Asking for the capabilities starts a service that is activated on demand, and tells whether
    // anyone answers at all.
    ErrorText error;
    sd_bus_message* reply = nullptr;
    r = sd_bus_call_method(bus->bus, service, object, interface, "GetCapabilities", &error.error, &reply, "");
    Message owned_reply(reply);
    if (r < 0) {
        util::log::info(log_targets::notifications, "system notifications disabled: no notification service answers ({})",
                        error.describe(r));
        return;
    }
    auto const on_invoked = [](sd_bus_message* message, void* self, sd_bus_error*) -> int {
        std::uint32_t id = 0;
        char const* key = nullptr;
        if (sd_bus_message_read(message, "us", &id, &key) >= 0 && key) {
            static_cast<SystemNotifications*>(self)->deliver(id, key);
        }
        return 0;
    };
    auto const on_closed = [](sd_bus_message* message, void* self, sd_bus_error*) -> int {
        std::uint32_t id = 0;
        std::uint32_t reason = 0;
        if (sd_bus_message_read(message, "uu", &id, &reason) >= 0) {
            static_cast<SystemNotifications*>(self)->forget(id);
        }
        return 0;
    };
    sd_bus_match_signal(bus->bus, &bus->invoked, service, object, interface, "ActionInvoked", on_invoked, this);
    sd_bus_match_signal(bus->bus, &bus->closed, service, object, interface, "NotificationClosed", on_closed, this);
    bus_ = std::move(bus);
}

void SystemNotifications::show(vorn::SystemNotification notification)
{
    initialize();
    if (!bus_) {
        return;
    }
    sd_bus_message* raw = nullptr;
    if (sd_bus_message_new_method_call(bus_->bus, &raw, service, object, interface, "Notify") < 0) {
        return;
    }
    Message call(raw);
    // A notification shown again under the same id replaces the one on screen.
    auto const shown = server_ids_.find(notification.id);
    std::uint32_t const replaces = shown == server_ids_.end() ? 0 : shown->second;
    int r = sd_bus_message_append(call.get(), "susss", "", replaces, "", notification.title.c_str(),
                                  notification.body.c_str());
    // Actions go as key and label pairs; the default action is what a click on the body reports.
    r = r < 0 ? r : sd_bus_message_open_container(call.get(), 'a', "s");
    r = r < 0 ? r : sd_bus_message_append(call.get(), "ss", default_action, "");
    for (auto const& action : notification.actions) {
        r = r < 0 ? r : sd_bus_message_append(call.get(), "ss", action.id.c_str(), action.title.c_str());
    }
    r = r < 0 ? r : sd_bus_message_close_container(call.get());
    r = r < 0 ? r : sd_bus_message_open_container(call.get(), 'a', "{sv}");
    if (!notification.actions.empty()) {
        std::string const& category = categories_.category_for(notification.actions);
        r = r < 0 ? r : sd_bus_message_append(call.get(), "{sv}", "category", "s", category.c_str());
    }
    r = r < 0 ? r : sd_bus_message_close_container(call.get());
    r = r < 0 ? r : sd_bus_message_append(call.get(), "i", -1);
    if (r < 0) {
        util::log::warn(log_targets::notifications, "failed to deliver system notification: {}", strerror(-r));
        return;
    }
    ErrorText error;
    sd_bus_message* reply = nullptr;
    r = sd_bus_call(bus_->bus, call.get(), 0, &error.error, &reply);
    Message owned_reply(reply);
    std::uint32_t server_id = 0;
    if (r < 0 || sd_bus_message_read(reply, "u", &server_id) < 0) {
        util::log::warn(log_targets::notifications, "failed to deliver system notification: {}", error.describe(r));
        return;
    }
    if (replaces != 0 && replaces != server_id) {
        ids_.erase(replaces);
    }
    server_ids_[notification.id] = server_id;
    ids_[server_id] = notification.id;
}

void SystemNotifications::dismiss(std::string const& id)
{
    initialize();
    if (!bus_) {
        return;
    }
    auto const shown = server_ids_.find(id);
    if (shown == server_ids_.end()) {
        return;
    }
    ErrorText error;
    int const r = sd_bus_call_method(bus_->bus, service, object, interface, "CloseNotification", &error.error,
                                     nullptr, "u", shown->second);
    if (r < 0) {
        util::log::debug(log_targets::notifications, "closing a notification failed: {}", error.describe(r));
    }
    ids_.erase(shown->second);
    server_ids_.erase(shown);
}

void SystemNotifications::on_response(std::move_only_function<void(vorn::SystemNotificationResponse)> callback)
{
    initialize();
    response_callback_.set(std::move(callback));
}

int SystemNotifications::fd()
{
    return bus_ ? sd_bus_get_fd(bus_->bus) : -1;
}

void SystemNotifications::process()
{
    if (!bus_) {
        return;
    }
    while (sd_bus_process(bus_->bus, nullptr) > 0) {
    }
}

void SystemNotifications::process_held()
{
    if (bus_ && bus_holds_work(bus_->bus)) {
        process();
    }
}

void SystemNotifications::deliver(std::uint32_t server_id, std::string const& action_key)
{
    // The service signals every client; only our own notifications are answered.
    auto const found = ids_.find(server_id);
    if (found == ids_.end()) {
        return;
    }
    vorn::SystemNotificationResponse response{found->second, std::nullopt};
    if (action_key != default_action) {
        response.action_id = action_key;
    }
    response_callback_.call(std::move(response));
}

void SystemNotifications::forget(std::uint32_t server_id)
{
    auto const found = ids_.find(server_id);
    if (found == ids_.end()) {
        return;
    }
    server_ids_.erase(found->second);
    ids_.erase(found);
}

}  // namespace vorn_linux
