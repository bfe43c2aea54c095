// The test platform: its windows, displays, prompts, clipboard and what tests simulate on it.

#include "vorn/application/test_platform.h"

#include <algorithm>

#include "util/log.h"
#include "util/try.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/credentials/credential_tasks.h"
#include "vorn/input/key_equivalent_table.h"
#include "vorn/input/touch_gestures.h"
#include "vorn/platform/app_paths.h"
#include "vorn/platform/window_options.h"

namespace vorn {

// Answers the application's platform calls from what a test set up and records what was asked.
// Platform events come from the simulate calls: most queue a notice through post(), which runs
// when the test drives the dispatcher, while the menu ones call back at once. A queued notice
// looks for its callback when it runs, so one registered in between is still called, and with none
// registered nobody is told. These notices hold a plain `this`, so the platform must still exist
// when they run.
util::Result<std::shared_ptr<PlatformWindow>> TestPlatform::open_window(AnyWindowHandle handle,
                                                                     WindowOptions const& options)
{
    if (options.kind == WindowKind::PopUp && !supports_popups) {
        return std::unexpected(PopupNotSupportedError::error());
    }
    // Taking the failure out makes it hit one open; the next succeeds. A pop-up refused above
    // returns earlier and leaves the failure waiting.
    if (open_failure) {
        return std::unexpected(*std::exchange(open_failure, std::nullopt));
    }
    auto window = std::make_shared<TestPlatformWindow>();
    if (options.window_bounds) {
        window->size = options.window_bounds->bounds.size;
        window->frame = options.window_bounds->bounds;
    }
    // Handed to this window and cleared here, so windows opened later don't inherit it.
    window->map_failure = std::exchange(map_failure, std::nullopt);
    // The record shares ownership of the window and keeps its own copy of the options, so tests
    // can inspect both after the caller's are gone.
    opened_windows_.push_back({handle, window, std::make_shared<WindowOptions const>(options)});
    return window;
}

TestPlatform::TestPlatform(std::shared_ptr<runtime::TestDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)), background_(dispatcher_), foreground_(dispatcher_)
{
}

void TestPlatform::run(std::move_only_function<void()> on_launched)
{
    // Set before the launch callback, so code run at launch already finds the application running.
    activation_.set_running(true);
    // Headless: launching is immediate, and the test drives the loop itself.
    on_launched();
}

void TestPlatform::post(std::move_only_function<void()> notice)
{
    dispatcher_->dispatch_on_main_thread(Runnable::from_fn(std::move(notice), dispatcher_->now()));
}

void TestPlatform::quit()
{
    // The count rises at once, while the quit callback waits in the queue. A test can check the
    // request without running the dispatcher.
    ++quit_requests_;
    simulate_quit();
}

void TestPlatform::restart(std::optional<std::filesystem::path>, std::vector<std::string>)
{
    ++restarts_;
    // A restart counts as a quit too: one call raises both counters by one.
    quit();
}

void TestPlatform::open_url(std::string_view url, std::span<std::string_view const> allowed_schemes)
{
    if (!url_allowed(url, allowed_schemes)) {
        util::log::warn("vorn::platform", "refused to open a link of a scheme not allowed here");
        return;
    }
    opened_urls_.emplace_back(url);
}

void TestPlatform::simulate_open_urls(std::vector<std::string> urls)
{
    post([this, urls = std::move(urls)]() mutable {
        if (open_urls_) {
            open_urls_(std::move(urls));
        }
    });
}

PathsPrompt TestPlatform::prompt_for_paths(OpenPanelOptions options)
{
    path_prompts_.push_back(std::move(options));
    auto [sender, receiver] = oneshot<util::Result<std::optional<std::vector<std::filesystem::path>>>>();
    std::optional<std::vector<std::filesystem::path>> answer;
    // Prepared answers are used in the order they were queued, one for each prompt. With none left
    // the prompt still completes, with a successful result that holds no paths.
    if (!paths_answers_.empty()) {
        answer = std::move(paths_answers_.front());
        paths_answers_.pop_front();
    }
    // The answer is posted, not sent here, so the caller has the receiver before the reply
    // arrives.
    post([sender = std::move(sender), answer = std::move(answer)]() mutable { sender.send(std::move(answer)); });
    return std::move(receiver);
}

NewPathPrompt TestPlatform::prompt_for_new_path(std::filesystem::path, std::optional<std::string>)
{
    auto [sender, receiver] = oneshot<util::Result<std::optional<std::filesystem::path>>>();
    std::optional<std::filesystem::path> answer;
    // Same rule as for the open prompt: first queued, first used, and an empty queue answers with
    // no path.
    if (!new_path_answers_.empty()) {
        answer = std::move(new_path_answers_.front());
        new_path_answers_.pop_front();
    }
    post([sender = std::move(sender), answer = std::move(answer)]() mutable { sender.send(std::move(answer)); });
    return std::move(receiver);
}

std::vector<std::shared_ptr<PlatformDisplay>> TestPlatform::displays()
{
    return {displays_.begin(), displays_.end()};
}

std::shared_ptr<PlatformDisplay> TestPlatform::primary_display()
{
    // The display added first is the primary one. Removing it makes the next in the list primary,
    // and an empty list gives null.
    return displays_.empty() ? nullptr : displays_.front();
}

void TestPlatform::set_menus(std::vector<Menu> menus)
{
    std::vector<OwnedMenu> owned;
    for (auto& menu : menus) {
        owned.push_back(std::move(menu).owned());
    }
    menus_ = std::move(owned);
}

std::shared_ptr<TestDisplay> TestPlatform::add_display(DisplayId id, Bounds<Pixels> bounds,
                                                        std::optional<Duration> refresh_interval)
{
    auto display = std::make_shared<TestDisplay>(id, bounds, refresh_interval);
    displays_.push_back(display);
    return display;
}

void TestPlatform::remove_display(DisplayId id)
{
    // Changes the list without telling the application; simulate_displays_changed() sends that
    // notice.
    std::erase_if(displays_, [&](auto const& display) { return display->id() == id; });
}

void TestPlatform::simulate_quit()
{
    post([this] {
        // A callback that answers false is counted as a busy notice. With no callback set nothing
        // is counted.
        if (quit_ && !quit_()) {
            ++busy_quit_notices_;
        }
    });
}

void TestPlatform::simulate_reopen()
{
    post([this] {
        if (reopen_) {
            reopen_();
        }
    });
}

void TestPlatform::simulate_keyboard_layout(std::string id, std::string name)
{
    // The mapper is looked up before `id` is moved from. The new layout can be read at once,
    // though the change callback runs later.
    keyboard_mapper_ = keyboard_mapper_for_layout(id);
    keyboard_layout_id_ = std::move(id);
    keyboard_layout_name_ = std::move(name);
    simulate_keyboard_layout_change();
}

void TestPlatform::simulate_keyboard_layout_change()
{
    post([this] {
        if (keyboard_layout_) {
            keyboard_layout_();
        }
    });
}

void TestPlatform::simulate_thermal_state_change()
{
    post([this] {
        if (thermal_) {
            thermal_();
        }
    });
}

void TestPlatform::simulate_active_change(bool active)
{
    post([this, active] {
        // The state changes inside the notice, so until the dispatcher runs, the platform still
        // holds the old value.
        active_ = active;
        if (active_change_) {
            active_change_(active);
        }
    });
}

void TestPlatform::simulate_displays_changed()
{
    post([this] {
        if (displays_changed_) {
            displays_changed_();
        }
    });
}

void TestPlatform::simulate_sleep()
{
    post([this] {
        if (sleep_) {
            sleep_();
        }
    });
}

void TestPlatform::simulate_wake()
{
    post([this] {
        if (wake_) {
            wake_();
        }
    });
}

void TestPlatform::simulate_menu_will_open()
{
    if (will_open_menu_) {
        will_open_menu_();
    }
}

void TestPlatform::simulate_menu_action(Action const& action)
{
    if (menu_action_) {
        menu_action_(action);
    }
}

bool TestPlatform::simulate_menu_validation(Action const& action)
{
    // With no validator registered the answer is false.
    return validate_menu_ ? validate_menu_(action) : false;
}

void TestPlatform::set_initial_windowing(bool windowed)
{
    set_activation_policy(windowed ? ActivationPolicy::Regular : ActivationPolicy::Accessory);
}

util::Result<void> TestPlatform::request_windowing(bool windowed)
{
    // A refused switch returns its error here, before the activation policy is touched.
    auto policy = activation_.windowing_switch(windowed);
    ORLITH_TRY(policy);
    set_activation_policy(*policy);
    return {};
}

std::unique_ptr<IdleSleepGuard> TestPlatform::prevent_idle_sleep(std::string_view)
{
    // The counter is shared with the platform, so a guard may outlive it. Two live guards read as
    // 2, and dropping one gives 1.
    struct CountedGuard final : IdleSleepGuard {
        explicit CountedGuard(std::shared_ptr<int> count) : count(std::move(count)) { ++*this->count; }
        ~CountedGuard() override { --*count; }
        std::shared_ptr<int> count;
    };
    return std::make_unique<CountedGuard>(idle_sleep_guards_);
}

Task<util::Result<std::optional<Credential>>> TestPlatform::read_credentials(std::string url)
{
    // The background executor was built over the test dispatcher, so credential work goes through
    // the same queue control as the rest of the test.
    return spawn_read_credentials(background_, credentials_, std::move(url));
}

Task<util::Result<void>> TestPlatform::write_credentials(std::string url, std::string account,
                                                         std::vector<std::uint8_t> secret)
{
    return spawn_write_credentials(background_, credentials_, std::move(url), std::move(account), std::move(secret));
}

Task<util::Result<void>> TestPlatform::delete_credentials(std::string url)
{
    return spawn_delete_credentials(background_, credentials_, std::move(url));
}

void TestPlatform::simulate_notification_response(SystemNotificationResponse response)
{
    post([this, response = std::move(response)]() mutable {
        // Responses with nobody listening are dropped, not replayed later.
        if (notification_response_) {
            notification_response_(std::move(response));
        }
    });
}

util::Result<std::filesystem::path> TestPlatform::app_path()
{
    // A path set by the test wins. Otherwise the running program is found through Linux's /proc
    // link, and a failed read becomes an error result, not an exception.
    if (app_path_) {
        return *app_path_;
    }
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return util::fail(fmt::format("cannot tell the running program: {}", error.message()));
    }
    return path;
}

util::Result<std::filesystem::path> TestPlatform::path_for_auxiliary_executable(std::string_view name)
{
    auto program = app_path();
    ORLITH_TRY(program);
    // The lookup starts from the directory that holds the program, so a path set by the test moves
    // its helpers too.
    return auxiliary_executable_path(program->parent_path(), name);
}

void TestPlatform::set_app_identity(std::string_view identity, std::string_view display_name)
{
    app_identity_.emplace(std::string(identity), std::string(display_name));
}

Task<util::Result<void>> TestPlatform::register_url_scheme(std::string scheme)
{
    registered_url_schemes_.push_back(std::move(scheme));
    // Recording the scheme is all the work there is, so the task is already complete.
    return Task<util::Result<void>>::ready();
}

Task<util::Result<std::vector<std::shared_ptr<ScreenCaptureSource>>>> TestPlatform::screen_capture_sources()
{
    return Task<util::Result<std::vector<std::shared_ptr<ScreenCaptureSource>>>>::ready(
        util::fail(screen_capture_unavailable));
}

std::optional<gestures::TouchGestureConfig> TestPlatform::gestures() { return std::nullopt; }

}  // namespace vorn
