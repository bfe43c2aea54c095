// Notifications against a small notification service of the test's own on a private session bus.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <systemd/sd-bus.h>

#include <gtest/gtest.h>

#include "vorn/base/runtime.h"
#include "vorn_linux/credentials/tests/private_keyring.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/notifications/system_notifications.h"
#include "vorn_linux/notifications/tests/recording_notification_service.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;
using vorn::SystemNotification;
using vorn::SystemNotificationAction;
using vorn::SystemNotificationResponse;
using testing::RecordingNotificationService;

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
    testing_support::PrivateKeyring bus(false);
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
    testing_support::PrivateKeyring bus(false);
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
    testing_support::PrivateKeyring bus(false);
    SystemNotifications notifications;
    bool called = false;
    notifications.on_response([&](SystemNotificationResponse) { called = true; });
    notifications.show({"a", "Nobody listens", "", {}});
    notifications.dismiss("a");
    notifications.process();
    EXPECT_EQ(notifications.fd(), -1);
    EXPECT_FALSE(called);
}

// Runs a platform's loop (without an X server) from `launched` until the first response, or
// until `limit` has passed: the responses it heard, each on the main thread.
std::vector<SystemNotificationResponse> heard_by_the_loop(vorn::Duration limit,
                                                          std::function<void(LinuxPlatform&)> const& launched)
{
    unsetenv("DISPLAY");
    LinuxPlatform platform;
    std::vector<SystemNotificationResponse> heard;
    platform.on_system_notification_response([&](SystemNotificationResponse response) {
        EXPECT_TRUE(platform.dispatcher()->is_main_thread());
        heard.push_back(std::move(response));
        platform.quit();
    });
    auto dispatcher = platform.dispatcher();
    dispatcher->dispatch_after(limit, vorn::Runnable::from_fn([&] { platform.quit(); }, dispatcher->now()));
    platform.run([&] { launched(platform); });
    return heard;
}

TEST(SystemNotifications, ThePlatformsLoopDeliversClicksOnTheMainThread)
{
    testing_support::PrivateKeyring bus(false);
    RecordingNotificationService service;
    auto const heard = heard_by_the_loop(10s, [&](LinuxPlatform& platform) {
        platform.show_system_notification({"export", "Export finished", "", {{"open", "Open"}}});
        // No thread reads the bus for us: only the loop, woken by the bus's descriptor.
        service.click(1, "open");
    });
    EXPECT_EQ(heard, (std::vector<SystemNotificationResponse>{{"export", "open"}}));
}

TEST(SystemNotifications, AClickReadWhileACallWaitedIsDeliveredBeforeTheLoopSleeps)
{
    testing_support::PrivateKeyring bus(false);
    RecordingNotificationService service;
    // Far sooner than the service would send anything more: the click is already ours, in the
    // bus's queue, and nothing on the descriptor says so.
    auto const heard = heard_by_the_loop(1s, [&](LinuxPlatform& platform) {
        platform.show_system_notification({"export", "Export finished", "", {{"open", "Open"}}});
        service.click_before_next_reply(1, "open");
        platform.show_system_notification({"import", "Import finished", "", {}});
    });
    EXPECT_EQ(heard, (std::vector<SystemNotificationResponse>{{"export", "open"}}));
}

}  // namespace
}  // namespace vorn_linux
