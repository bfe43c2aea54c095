// Notifications against a small notification service of the test's own on a private session bus,
// which records every call it was sent and clicks as the writer would.

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include <systemd/sd-bus.h>

#include <gtest/gtest.h>

#include "vorn_linux/credentials/tests/private_keyring.h"
#include "vorn_linux/notifications/system_notifications.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;
using vorn::SystemNotification;
using vorn::SystemNotificationAction;
using vorn::SystemNotificationResponse;

// What a Notify call carried.
struct Received {
    std::uint32_t replaces = 0;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;
    std::string category;
};

class RecordingNotificationService {
public:
    RecordingNotificationService()
    {
        if (sd_bus_open_user(&bus_) < 0 || sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0 ||
            sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                     vtable, this) < 0) {
            throw std::runtime_error("the notification service could not start");
        }
        thread_ = std::thread([this] { serve(); });
    }

    ~RecordingNotificationService()
    {
        stop_ = true;
        thread_.join();
        sd_bus_flush_close_unref(bus_);
    }

    std::vector<Received> received()
    {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<std::uint32_t> closed()
    {
        std::lock_guard lock(mutex_);
        return closed_;
    }
    // A click on notification `id` (the service's number), on the body for "default".
    void click(std::uint32_t id, std::string key)
    {
        std::lock_guard lock(mutex_);
        signals_.push_back({id, std::move(key)});
    }
    // The writer closes notification `id` in the notification list.
    void close_by_writer(std::uint32_t id)
    {
        std::lock_guard lock(mutex_);
        signals_.push_back({id, std::nullopt});
    }

private:
    void serve()
    {
        while (!stop_) {
            while (sd_bus_process(bus_, nullptr) > 0) {
            }
            std::vector<std::pair<std::uint32_t, std::optional<std::string>>> signals;
            {
                std::lock_guard lock(mutex_);
                signals.swap(signals_);
            }
            for (auto const& [id, key] : signals) {
                if (key) {
                    sd_bus_emit_signal(bus_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                       "ActionInvoked", "us", id, key->c_str());
                } else {
                    sd_bus_emit_signal(bus_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                       "NotificationClosed", "uu", id, 2u);
                }
            }
            sd_bus_wait(bus_, 10'000);
        }
    }

    static int notify(sd_bus_message* m, void* self_pointer, sd_bus_error*)
    {
        auto* self = static_cast<RecordingNotificationService*>(self_pointer);
        Received received;
        char const *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        sd_bus_message_read(m, "susss", &app, &received.replaces, &icon, &summary, &body);
        received.summary = summary;
        received.body = body;
        sd_bus_message_enter_container(m, 'a', "s");
        char const* action = nullptr;
        while (sd_bus_message_read(m, "s", &action) > 0) {
            received.actions.emplace_back(action);
        }
        sd_bus_message_exit_container(m);
        sd_bus_message_enter_container(m, 'a', "{sv}");
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            char const* key = nullptr;
            sd_bus_message_read(m, "s", &key);
            if (std::string_view(key) == "category") {
                char const* category = nullptr;
                sd_bus_message_read(m, "v", "s", &category);
                received.category = category;
            } else {
                sd_bus_message_skip(m, "v");
            }
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        std::uint32_t id;
        {
            std::lock_guard lock(self->mutex_);
            id = received.replaces != 0 ? received.replaces : ++self->last_id_;
            self->received_.push_back(std::move(received));
        }
        return sd_bus_reply_method_return(m, "u", id);
    }

    static int close_notification(sd_bus_message* m, void* self_pointer, sd_bus_error*)
    {
        auto* self = static_cast<RecordingNotificationService*>(self_pointer);
        std::uint32_t id = 0;
        sd_bus_message_read(m, "u", &id);
        {
            std::lock_guard lock(self->mutex_);
            self->closed_.push_back(id);
        }
        return sd_bus_reply_method_return(m, "");
    }

    static int capabilities(sd_bus_message* m, void*, sd_bus_error*)
    {
        return sd_bus_reply_method_return(m, "as", 2, "actions", "body");
    }

    static constexpr sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", notify, 0),
        SD_BUS_METHOD("CloseNotification", "u", "", close_notification, 0),
        SD_BUS_METHOD("GetCapabilities", "", "as", capabilities, 0),
        SD_BUS_SIGNAL("ActionInvoked", "us", 0),
        SD_BUS_SIGNAL("NotificationClosed", "uu", 0),
        SD_BUS_VTABLE_END,
    };

    sd_bus* bus_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::vector<Received> received_;
    std::vector<std::uint32_t> closed_;
    std::vector<std::pair<std::uint32_t, std::optional<std::string>>> signals_;
    std::uint32_t last_id_ = 0;
};

// Reads the bus until `done` holds or a few seconds have gone.
template <typename Done>
bool process_until(SystemNotifications& notifications, Done done)
{
    auto const deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        notifications.process();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(SystemNotifications, ShownWithActionsAndCategoriesAndDismissed)
{
    vorn::testing_support::PrivateKeyring bus(false);
    RecordingNotificationService service;
    SystemNotifications notifications;

    std::vector<SystemNotificationAction> const reply_actions{{"reply", "Reply"}, {"later", "Later"}};
    notifications.show({"a", "Draft saved", "Your draft is safe.", reply_actions});
    notifications.show({"b", "Second", "", reply_actions});
    notifications.show({"c", "Third", "", {{"open", "Open"}}});
    notifications.show({"d", "Plain", "no buttons", {}});

    auto const received = service.received();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].summary, "Draft saved");
    EXPECT_EQ(received[0].body, "Your draft is safe.");
    EXPECT_EQ(received[0].actions, (std::vector<std::string>{"default", "", "reply", "Reply", "later", "Later"}));
    // The same buttons share a category; other buttons make the next one; no buttons, none.
    EXPECT_EQ(received[0].category, "vorn-system-notification-0");
    EXPECT_EQ(received[1].category, "vorn-system-notification-0");
    EXPECT_EQ(received[2].category, "vorn-system-notification-1");
    EXPECT_EQ(received[3].category, "");
    EXPECT_EQ(received[3].actions, (std::vector<std::string>{"default", ""}));

    // Shown again under its id, a notification replaces the one on screen.
    notifications.show({"a", "Draft saved again", "", reply_actions});
    EXPECT_EQ(service.received().back().replaces, 1u);

    notifications.dismiss("b");
    notifications.dismiss("never shown");
    EXPECT_EQ(service.closed(), std::vector<std::uint32_t>{2u});
}

TEST(SystemNotifications, ClicksReachTheNewestCallbackAndOnlyOnce)
{
    vorn::testing_support::PrivateKeyring bus(false);
    RecordingNotificationService service;
    SystemNotifications notifications;
    notifications.show({"first", "One", "", {{"reply", "Reply"}}});
    notifications.show({"second", "Two", "", {}});

    // A click before any callback is dropped, not replayed later.
    service.click(1, "reply");
    std::this_thread::sleep_for(100ms);
    notifications.process();

    std::vector<SystemNotificationResponse> first_responses;
    std::vector<SystemNotificationResponse> second_responses;
    notifications.on_response([&](SystemNotificationResponse response) {
        first_responses.push_back(response);
        // Replacing the callback from inside it: the replacement gets the next response.
        notifications.on_response([&](SystemNotificationResponse next) { second_responses.push_back(next); });
    });
    service.click(2, "default");
    ASSERT_TRUE(process_until(notifications, [&] { return !first_responses.empty(); }));
    service.click(1, "reply");
    ASSERT_TRUE(process_until(notifications, [&] { return !second_responses.empty(); }));

    // Closed by the writer: no response, and its number is no longer ours; nor is another
    // program's notification.
    service.close_by_writer(1);
    service.click(1, "reply");
    service.click(999, "default");
    std::this_thread::sleep_for(200ms);
    notifications.process();

    EXPECT_EQ(first_responses, (std::vector<SystemNotificationResponse>{{"second", std::nullopt}}));
    EXPECT_EQ(second_responses, (std::vector<SystemNotificationResponse>{{"first", "reply"}}));
}

TEST(SystemNotifications, OffWhenNoServiceAnswers)
{
    vorn::testing_support::PrivateKeyring bus(false);
    SystemNotifications notifications;
    bool called = false;
    notifications.on_response([&](SystemNotificationResponse) { called = true; });
    notifications.show({"a", "Nobody listens", "", {}});
    notifications.dismiss("a");
    notifications.process();
    EXPECT_EQ(notifications.fd(), -1);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace vorn_linux
