// The headless platform's clipboard, find buffer, credentials and notifications: what UI tests
// rely on behaves as the desktop's would.

#include <gtest/gtest.h>

#include "vorn/application/test_platform.h"

namespace vorn {
namespace {

// Drives the headless platform through a test dispatcher, with a fresh fixture in each test so
// that no clipboard, credential or notification carries over. Calls that return a task go through
// await, which spawns the task on the foreground executor, runs the loop until nothing is left to
// do and hands over the output. Notification responses also need the loop to be run before their
// effect is checked.
struct Fixture {
    std::shared_ptr<runtime::TestDispatcher> dispatcher = std::make_shared<runtime::TestDispatcher>(0);
    // Must stay below dispatcher: members are initialised in the order they are declared, and this
    // one is built from that pointer.
    TestPlatform platform{dispatcher};

    // Runs `task` to its end on the test's loop and gives its output.
    template <typename T>
    T await(Task<T> task)
    {
        // Optional, so that T needs no default constructor and a task that has not finished shows
        // up as an empty value.
        std::optional<T> output;
        // The detached task writes to output by reference, so the loop has to run before this
        // function returns.
        platform.foreground_executor()
            .spawn([&, task = std::move(task)]() mutable -> Task<void> { output.emplace(co_await std::move(task)); })
            .detach();
        dispatcher->run_until_parked();
        EXPECT_TRUE(output.has_value());
        return std::move(*output);
    }
};

TEST(TestPlatform, ClipboardAndFindBufferAreApartAndKeepMetadataOnlyBesideItsText)
{
    Fixture f;
    f.platform.write_to_clipboard(ClipboardItem{{ClipboardString{"slice", R"({"nodes":[]})"}}});
    // Both stores are written before either is read, so a shared one would show "needle" in the
    // clipboard.
    f.platform.write_to_find_pasteboard(ClipboardItem{{ClipboardString{"needle", std::nullopt}}});
    EXPECT_EQ(f.platform.read_from_clipboard(), (ClipboardItem{{ClipboardString{"slice", R"({"nodes":[]})"}}}));
    EXPECT_EQ(f.await(f.platform.read_from_clipboard_async()), f.platform.read_from_clipboard());
    EXPECT_EQ(f.platform.read_from_find_pasteboard(), (ClipboardItem{{ClipboardString{"needle", std::nullopt}}}));

    // Copying a lone file list replaces the clipboard rather than leaving the old text there.
    f.platform.write_to_clipboard(ClipboardItem{{ExternalPaths{{"/tmp/a.md"}}}});
    auto files = f.platform.read_from_clipboard();
    ASSERT_TRUE(files);
    EXPECT_EQ(std::get<ExternalPaths>(files->entries.front()).paths, (std::vector<std::filesystem::path>{"/tmp/a.md"}));
}

TEST(TestPlatform, CredentialsRunAsBackgroundTasksAndDeletingTwiceFails)
{
    Fixture f;
    // The outer result tells whether the lookup worked and the inner optional whether anything is
    // stored: an unknown address is a success with nothing in it.
    EXPECT_EQ(f.await(f.platform.read_credentials("https://orlith.example/session")).value(), std::nullopt);
    ASSERT_TRUE(f.await(f.platform.write_credentials("https://orlith.example/session", "w@example.org", {1, 2})));
    // A second write to the same address replaces the user name and the secret together.
    ASSERT_TRUE(f.await(f.platform.write_credentials("https://orlith.example/session", "v@example.org", {3})));
    EXPECT_EQ(f.await(f.platform.read_credentials("https://orlith.example/session")).value(),
              (Credential{"v@example.org", {3}}));
    EXPECT_TRUE(f.await(f.platform.delete_credentials("https://orlith.example/session")));
    auto again = f.await(f.platform.delete_credentials("https://orlith.example/session"));
    // Unlike reading, deleting what is not there is an error.
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().message().starts_with("keychain Delete failed"));
}

TEST(TestPlatform, NotificationResponsesBeforeAnyCallbackAreDropped)
{
    Fixture f;
    f.platform.show_system_notification({"n1", "Draft saved", "", {{"open", "Open"}}});
    f.platform.dismiss_system_notification("n1");
    // Dismissing is recorded apart from showing, so n1 stays in the shown list.
    EXPECT_EQ(f.platform.shown_notifications().size(), 1u);
    EXPECT_EQ(f.platform.dismissed_notifications(), (std::vector<std::string>{"n1"}));

    std::vector<SystemNotificationResponse> heard;
    f.platform.simulate_notification_response({"n1", std::nullopt});
    // Lets the first response be handled while there is still no callback; registering one before
    // this run could let it be heard.
    f.dispatcher->run_until_parked();
    f.platform.on_system_notification_response([&](SystemNotificationResponse r) { heard.push_back(std::move(r)); });
    f.platform.simulate_notification_response({"n1", "open"});
    f.dispatcher->run_until_parked();
    EXPECT_EQ(heard, (std::vector<SystemNotificationResponse>{{"n1", "open"}}));
}

TEST(TestPlatform, IdleSleepIsPreventedWhileAGuardLives)
{
    Fixture f;
    auto first = f.platform.prevent_idle_sleep("dictating");
    auto second = f.platform.prevent_idle_sleep("exporting");
    // Guards are counted, so two reasons can overlap and each is released on its own.
    EXPECT_EQ(f.platform.idle_sleep_guards(), 2);
    first.reset();
    second.reset();
    EXPECT_EQ(f.platform.idle_sleep_guards(), 0);
}

}  // namespace
}  // namespace vorn
