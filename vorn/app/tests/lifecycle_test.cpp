// The application's quit, shutdown, displays and platform notices.

#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/log.h"
#include "vorn/application/application.h"
#include "vorn/application/test_app_context.h"

using namespace std::chrono_literals;

namespace vorn {
namespace {

// Captures what the logger writes at error level while it lives.
class ErrorLog {
public:
    // The capture starts before the logger is set up. GoogleTest allows one stderr capture at a
    // time, so each ErrorLog needs its take() before another is made.
    ErrorLog()
    {
        testing::internal::CaptureStderr();
        util::log::init(util::log::Filter::parse("error"), util::log::Style::never);
    }
    std::string take()
    {
        // Flushing first brings pending lines into the capture. Fetching the text then ends the
        // capture, so take() works once per object.
        util::log::flush();
        return testing::internal::GetCapturedStderr();
    }
};

// The arguments are taken by value because they are kept in the coroutine's frame while it is
// suspended. The flag is only pointed to and must outlive the task; it stays false if the task is
// abandoned during the wait.
Task<void> wait_for(BackgroundExecutor background, Duration duration, bool* finished)
{
    co_await background.timer(duration);
    *finished = true;
}

TEST(ShutdownTest, QuitHandlersGetAtMost200MillisecondsOfFakeTime)
{
    struct Case {
        Duration handler_needs;
        bool finishes;
    };
    // The cases lie on either side of the limit: 150 ms finishes and moves the clock by 150 ms,
    // while 300 ms is cut off at 200 ms and logs an error.
    for (Case c : {Case{150ms, true}, Case{300ms, false}}) {
        TestAppContext cx;
        bool finished = false;
        cx.update([&](App& app) {
            app.on_app_quit([&](App& app) { return wait_for(app.background_executor(), c.handler_needs, &finished); })
                .detach();
        });
        // Created after the set-up, so that only what the shutdown logs is captured.
        ErrorLog log;
        Instant const start = cx.dispatcher().now();
        cx.platform().simulate_quit();
        cx.run_until_parked();
        std::string const written = log.take();
        EXPECT_EQ(finished, c.finishes);
        EXPECT_EQ(cx.dispatcher().now() - start, c.finishes ? c.handler_needs : Duration(200ms));
        // Checks both directions: the message must appear when the handler is cut off and must be
        // absent when it finishes.
        EXPECT_EQ(written.find("timed out waiting on app_will_quit") != std::string::npos, !c.finishes) << written;
        // The quitting state ends with the shutdown, and the App can still be updated afterwards.
        cx.update([](App& app) { EXPECT_FALSE(app.quitting()); });
    }
}

TEST(ShutdownTest, WithoutHandlersShutdownEndsAtOnceAndReleasesTheWindows)
{
    TestAppContext cx;
    cx.update([](App& app) {
        app.add_window(TypeId::of<WindowBase>(), [](AnyWindowHandle h, App&) { return std::make_unique<WindowBase>(h); });
    });
    ErrorLog log;
    Instant const start = cx.dispatcher().now();
    cx.platform().simulate_quit();
    cx.run_until_parked();
    // With no handler there is nothing to wait for: no timeout is logged and the fake clock does
    // not move, not even by the 200 ms allowance.
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(cx.dispatcher().now(), start);
    cx.update([](App& app) { EXPECT_TRUE(app.windows().empty()); });
}

TEST(ShutdownTest, AHandlerWaitingForAMainThreadTaskTimesOut)
{
    TestAppContext cx;
    cx.update([](App& app) {
        app.on_app_quit([](App& app) {
            // The body would finish at once if it could run, so the timeout comes from where the
            // task has to run and not from how long it takes.
            return app.spawn([](AsyncApp) -> Task<void> { co_return; });  // needs the parked main thread
        }).detach();
    });
    ErrorLog log;
    cx.platform().simulate_quit();
    cx.run_until_parked();
    EXPECT_NE(log.take().find("timed out waiting on app_will_quit"), std::string::npos);
}

TEST(ShutdownTest, AQuitNoticeArrivingDuringAnUpdateIsDeliveredAfterIt)
{
    TestAppContext cx;
    int quit_handlers_run = 0;
    cx.update([&](App& app) {
        app.on_app_quit([&](App&) -> Task<void> {
            ++quit_handlers_run;
            // An already finished task gives the shutdown nothing to wait for, so the counter
            // alone shows when the notice was delivered.
            return Task<void>::ready();
        }).detach();
    });
    // Sent before the update begins, so the notice is already pending when the loop is run inside
    // it.
    cx.platform().simulate_quit();
    cx.update([&](App&) {
        // The loop turns while the application is busy (a nested loop of a modal, say).
        cx.run_until_parked();
        EXPECT_EQ(quit_handlers_run, 0) << "never delivered inside an update";
    });
    // The platform met a busy application once and kept the notice. The next run of the loop, now
    // outside any update, delivers it.
    EXPECT_EQ(cx.platform().busy_quit_notices(), 1);
    cx.run_until_parked();
    EXPECT_EQ(quit_handlers_run, 1) << "and never lost";
}

TEST(ShutdownTest, QuitHandlerTasksCannotReachTheBlockedApplication)
{
    TestAppContext cx;
    bool spawned_ran = false;
    cx.update([&](App& app) {
        app.on_app_quit([&](App& app) -> Task<void> {
            // This lambda is a coroutine called on the spot, and the closure is gone once the
            // return statement ends. It therefore captures nothing and takes what it needs as
            // parameters, which are copied into the coroutine's frame.
            return [](AsyncApp cx, bool* ran) -> Task<void> {
                auto task = cx.update([&](App& app) {
                    // The flag is set inside the spawned task, so it would turn true only if the
                    // update reached the App and the task then ran.
                    return app.spawn([ran](AsyncApp) -> Task<void> {
                        *ran = true;
                        co_return;
                    });
                });
                (void)task;
                co_return;
            }(app.to_async(), &spawned_ran);
        }).detach();
    });
    cx.platform().simulate_quit();
    cx.run_until_parked();
    EXPECT_FALSE(spawned_ran) << "an async update during shut-down finds the app borrowed";
}

// Records what a display observer is told, as text in events, and when it was told, as entries in
// order that a window can share. The observer refers to the fixture's own members, so a fixture
// must stay where it was built.
struct DisplayFixture {
    TestAppContext cx;
    std::vector<std::string> events;
    std::vector<std::string> order;

    DisplayFixture()
    {
        cx.update([&](App& app) {
            app.observe_displays([&](DisplayEvent const& event, App&) {
                   events.push_back(std::visit(
                       [](auto const& e) {
                           using E = std::decay_t<decltype(e)>;
                           if constexpr (std::is_same_v<E, display_event::Added>) {
                               return fmt::format("added {}", e.id);
                           } else if constexpr (std::is_same_v<E, display_event::Removed>) {
                               return fmt::format("removed {}", e.id);
                           } else {
                               // Reached by whichever event is neither Added nor Removed; the two
                               // flags say which property differs.
                               return fmt::format("changed {} bounds={} interval={}", e.id, e.bounds_changed,
                                                  e.refresh_interval_changed);
                           }
                       },
                       event));
                   order.push_back("observer");
                   // Answering true keeps the observer registered for the next notice.
                   return true;
               })
                .detach();
        });
    }
    // Returns only the events of this one notice, because the list is cleared first. The order
    // list is not cleared here, so a test that compares it must do so itself.
    std::vector<std::string> change()
    {
        events.clear();
        cx.platform().simulate_displays_changed();
        cx.run_until_parked();
        return events;
    }
};

// Takes an origin and a size, not two corners: box(100, 0, 1920, 1080) ends at x = 2020.
Bounds<Pixels> box(float x, float y, float w, float h) { return {{Pixels(x), Pixels(y)}, {Pixels(w), Pixels(h)}}; }

using Events = std::vector<std::string>;

TEST(DisplaysTest, ChangesAreReportedRemovalsFirst)
{
    DisplayFixture f;
    auto one = f.cx.platform().add_display(1, box(0, 0, 1920, 1080));
    EXPECT_EQ(f.change(), (Events{"added 1"}));
    EXPECT_EQ(f.change(), (Events{})) << "unchanged displays tell nobody";

    // Only the origin moves, from x = 0 to x = 100. The size is the same, yet this counts as a
    // bounds change.
    one->set_bounds(box(100, 0, 1920, 1080));
    EXPECT_EQ(f.change(), (Events{"changed 1 bounds=true interval=false"}));
    EXPECT_EQ(f.change(), (Events{})) << "no interval before and after is no change";
    one->set_refresh_interval(16ms);
    EXPECT_EQ(f.change(), (Events{"changed 1 bounds=false interval=true"}));
    one->set_refresh_interval(std::nullopt);
    EXPECT_EQ(f.change(), (Events{"changed 1 bounds=false interval=true"})) << "losing the interval is a change";

    // Both edits happen before a single notice, so they are reported together.
    f.cx.platform().remove_display(1);
    f.cx.platform().add_display(2, box(0, 0, 800, 600));
    EXPECT_EQ(f.change(), (Events{"removed 1", "added 2"}));
    f.cx.update([](App& app) {
        EXPECT_TRUE(app.find_display(2));
        EXPECT_FALSE(app.find_display(1));
    });
}

class DisplayWindow final : public WindowBase {
public:
    DisplayWindow(AnyWindowHandle handle, std::vector<std::string>& order) : WindowBase(handle), order_(order) {}
    // Matches the id of the display added in the test below, which is how a change to that display
    // concerns this window.
    std::optional<std::uint64_t> display_id() const override { return 7; }
    void notify_display_observers(App&) override { order_.push_back("window"); }

private:
    std::vector<std::string>& order_;
};

TEST(DisplaysTest, WindowsOnAChangedDisplayLearnBeforeObservers)
{
    DisplayFixture f;
    auto display = f.cx.platform().add_display(7, box(0, 0, 100, 100));
    // Makes display 7 known before the window exists, so that the later notice reports a change
    // and not an addition.
    f.change();
    f.cx.update([&](App& app) {
        app.add_window(TypeId::of<DisplayWindow>(),
                       [&](AnyWindowHandle h, App&) { return std::make_unique<DisplayWindow>(h, f.order); });
    });
    // Removes the observer entry left by the first notice.
    f.order.clear();
    display->set_bounds(box(0, 0, 200, 100));
    f.change();
    // The observer was registered first, in the fixture's constructor, so this order does not come
    // from registration.
    EXPECT_EQ(f.order, (std::vector<std::string>{"window", "observer"}));
}

TEST(PlatformNoticeTest, ObserversRunForEachNoticeUntilTheyAnswerFalse)
{
    TestAppContext cx;
    std::vector<std::string> log;
    bool layout_kept = true;
    cx.update([&](App& app) {
        app.on_keyboard_layout_change([&](App&) {
            log.push_back("layout");
            // Captured by reference, so the value at the time of the notice counts. It is false by
            // then: the first notice still logs, the answer removes the observer, and the second
            // notice logs nothing.
            return layout_kept;
        }).detach();
        app.on_thermal_state_change([&](App&) {
            log.push_back("thermal");
            return true;
        }).detach();
        app.on_application_active_change([&](App& app) {
            // Asks the App instead of receiving the state, so the new state must be in place
            // before observers run.
            log.push_back(app.is_active() ? "active" : "inactive");
            return true;
        }).detach();
        app.on_system_sleep([&](App&) {
            log.push_back("sleep");
            return true;
        }).detach();
        app.on_system_wake([&](App&) {
            log.push_back("wake");
            return true;
        }).detach();
    });
    layout_kept = false;
    cx.platform().simulate_keyboard_layout_change();
    cx.platform().simulate_keyboard_layout_change();
    cx.platform().simulate_thermal_state_change();
    cx.platform().simulate_active_change(true);
    cx.platform().simulate_sleep();
    cx.platform().simulate_wake();
    cx.run_until_parked();
    EXPECT_EQ(log, (std::vector<std::string>{"layout", "thermal", "active", "sleep", "wake"}));
}

TEST(ApplicationTest, RunReadsTheDisplaysThenLaunches)
{
    auto dispatcher = std::make_shared<runtime::TestDispatcher>(0);
    auto platform = std::make_shared<TestPlatform>(dispatcher);
    auto application = Application::with_platform(platform);
    // Added after the Application is made but before run(), so the launch callback finds it only
    // if run() reads the displays.
    platform->add_display(3, box(0, 0, 640, 480));
    int reopened = 0;
    application.on_reopen([&](App&) { ++reopened; });
    bool launched = false;
    application.run([&](App& app) {
        launched = true;
        EXPECT_TRUE(app.known_displays().contains(3));
        EXPECT_FALSE(app.http_client()->user_agent());
    });
    EXPECT_TRUE(launched);
    platform->simulate_reopen();
    dispatcher->run_until_parked();
    EXPECT_EQ(reopened, 1);
}

TEST(ApplicationTest, TheNullClientFailsEveryRequestAndAddressErrorsComeFirst)
{
    TestAppContext cx;
    auto client = cx.update([](App& app) { return app.http_client(); });
    std::vector<std::string> errors;
    cx.update([&](App& app) {
        app.spawn([&, client](AsyncApp) -> Task<void> {
               // The first address is well formed and reaches the null client. The others lack a
               // scheme, a host, or the scheme before "://", and must fail on the address before
               // the client has a say.
               for (auto uri : {"https://example.test/a.png", "not an address", "https://", "://host"}) {
                   auto response = co_await client->get(uri, "", true);
                   errors.push_back(response ? "ok" : response.error().message());
               }
               auto posted = co_await client->post_json("http://127.0.0.1/x", "{}");
               errors.push_back(posted ? "ok" : posted.error().message());
           })
            .detach();
    });
    cx.run_until_parked();
    // Four gets and one post. Stopping here on a mismatch keeps the indexing below within the
    // vector.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "No HttpClient available");
    EXPECT_NE(errors[1].find("invalid uri"), std::string::npos);
    EXPECT_NE(errors[2].find("invalid uri"), std::string::npos);
    EXPECT_NE(errors[3].find("invalid uri"), std::string::npos);
    EXPECT_EQ(errors[4], "No HttpClient available");

    auto source = cx.update([](App& app) { return app.asset_source(); });
    auto loaded = source->load("icons/pen.svg");
    // There are two layers: the outer result says whether loading worked, the inner one whether
    // the asset exists.
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(*loaded) << "a missing asset is absent, not an error";
    EXPECT_TRUE(source->list("icons")->empty());
}

TEST(ApplicationDeathTest, TheAppIsMadeOnTheMainThreadOnly)
{
    // The platform is made on the calling thread and the Application on a new one. The whole block
    // runs in the death test's child process, so the stop on the worker thread ends that child.
    EXPECT_DEATH(
        {
            auto platform = std::make_shared<TestPlatform>(std::make_shared<runtime::TestDispatcher>(0));
            std::thread([&] { (void)Application::with_platform(platform); }).join();
        },
        "must construct App on main thread");
}

}  // namespace
}  // namespace vorn
