/*
 * Answers an application's calls to the desktop from plain member state and keeps a record of
 * them, so that UI tests can set up the answers and check the requests. Data goes both ways: the
 * overrides read what tests have set and leave counts and lists for tests to read, while callbacks
 * the application registers through the `on_` methods are made to run through the `simulate_`
 * ones. Setters such as `set_thermal_state` change only an answer, so a test sets the value first,
 * then simulates the notice, then runs the dispatcher. Displays are shared between the platform
 * and the test, but opened windows are only observed through weak pointers.
 */
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/test_dispatcher.h"
#include "vorn/clipboard/memory_clipboard.h"
#include "vorn/platform/cursor_state.h"
#include "vorn/platform/platform.h"

namespace vorn {

// A declaration is enough here because this header only holds weak pointers to the window; a file
// that locks one and uses the window includes its header.
class TestPlatformWindow;

// A display of the test platform; tests change it and then report the change.
class TestDisplay final : public PlatformDisplay {
public:
    // An empty `refresh_interval` stands for a display that reports no rate, so tests can exercise
    // callers that must do without one.
    TestDisplay(DisplayId id, Bounds<Pixels> bounds, std::optional<Duration> refresh_interval)
        : id_(id), bounds_(bounds), refresh_interval_(refresh_interval)
    {
    }

    DisplayId id() const override { return id_; }
    // The id's bytes twice: distinct per display, as a test needs.
    util::Result<DisplayUuid> uuid() const override
    {
        DisplayUuid uuid{};
        for (std::size_t i = 0; i < uuid.size(); ++i) {
            // The shift runs through 0, 8, up to 56 and starts over at byte 8, because `i % 8`
            // wraps. For id 0x0102, bytes 0 and 8 become 0x02, bytes 1 and 9 become 0x01 and the
            // others are 0. Taking bytes by shifting gives the same UUID whatever the byte order
            // of the machine.
            uuid[i] = std::uint8_t(id_ >> (8 * (i % 8)));
        }
        return uuid;
    }
    Bounds<Pixels> bounds() const override { return bounds_; }
    // The whole display unless a test leaves part of it to panels.
    Bounds<Pixels> visible_bounds() const override { return visible_bounds_.value_or(bounds_); }
    std::optional<Duration> refresh_interval() const override { return refresh_interval_; }

    // Leaves a visible area set earlier as it was, so a test that moves or resizes a display with
    // panels sets both. No notice is sent from here; `simulate_displays_changed` on the platform
    // is the way to report the change.
    void set_bounds(Bounds<Pixels> bounds) { bounds_ = bounds; }
    void set_visible_bounds(Bounds<Pixels> bounds) { visible_bounds_ = bounds; }
    void set_refresh_interval(std::optional<Duration> interval) { refresh_interval_ = interval; }

private:
    DisplayId id_;
    Bounds<Pixels> bounds_;
    // Empty means that no panels take up space. The fallback to `bounds_` is made at each read, so
    // the visible area then follows every later `set_bounds`.
    std::optional<Bounds<Pixels>> visible_bounds_;
    std::optional<Duration> refresh_interval_;
};

// The headless platform of UI tests, over the deterministic test dispatcher. Notices that the
// operating system would send are simulated by the test and, like real ones, posted to the main
// loop: they run when the test runs the dispatcher.
class TestPlatform final : public Platform {
public:
    explicit TestPlatform(std::shared_ptr<runtime::TestDispatcher> dispatcher);

    // Tests run this dispatcher to deliver notices that are waiting; until then, simulating one
    // has no effect that the application can see.
    std::shared_ptr<runtime::TestDispatcher> const& dispatcher() const { return dispatcher_; }

    BackgroundExecutor background_executor() override { return background_; }
    ForegroundExecutor foreground_executor() override { return foreground_; }
    void run(std::move_only_function<void()> on_launched) override;
    void quit() override;
    // Ignores the argument and leaves `active_` alone, so activating does not by itself make
    // `is_application_active` answer true. Tests report activation separately with
    // `simulate_active_change`.
    void activate(bool) override { ++activations_; }
    void restart(std::optional<std::filesystem::path> binary, std::vector<std::string> arguments) override;
    void set_activation_policy(ActivationPolicy policy) override { activation_.set_policy(policy); }
    void set_initial_windowing(bool windowed) override;
    util::Result<void> request_windowing(bool windowed) override;
    bool graphical_environment() override { return activation_.graphical_environment(); }
    bool is_application_active() override { return active_; }
    // Only counted: neither the active state nor the window stack changes when the application
    // hides.
    void hide() override { ++hides_; }
    void hide_other_apps() override { other_apps_hidden_ = true; }
    void unhide_other_apps() override { other_apps_hidden_ = false; }
    util::Result<std::shared_ptr<PlatformWindow>> open_window(AnyWindowHandle handle,
                                                             WindowOptions const& options) override;
    std::shared_ptr<PlatformTextSystem> text_system() override { return text_system_; }
    std::optional<AnyWindowHandle> active_window() override { return active_window_; }
    std::vector<AnyWindowHandle> window_stack() override { return window_stack_; }
    // The application's own choice wins over the desktop's setting, and the choice is made at each
    // call, so nothing has to be refreshed when either of them changes.
    WindowAppearance window_appearance() override { return chosen_appearance_.value_or(desktop_appearance_); }
    void set_window_appearance(std::optional<WindowAppearance> appearance) override
    {
        // An empty value takes the choice back, and the desktop's appearance shows through again.
        // No window is told from here; a test reports it with the window's
        // `simulate_appearance_changed`.
        chosen_appearance_ = appearance;
    }
    void set_cursor_style(CursorStyle style) override { cursor_.set_style(style); }
    // Works on the same `cursor_` as the style and `simulate_pointer_moved`, so a test can follow
    // hiding and movement through `is_cursor_visible`.
    void hide_cursor_until_mouse_moves() override { cursor_.hide(); }
    bool is_cursor_visible() override { return cursor_.visible(); }
    std::unique_ptr<IdleSleepGuard> prevent_idle_sleep(std::string_view reason) override;

    // The clipboard and the find buffer keep what the clipboard format writes, as the desktop's would.
    void write_to_clipboard(ClipboardItem const& item) override { clipboard_.write(item); }
    std::optional<ClipboardItem> read_from_clipboard() override { return clipboard_.read(); }
    void write_to_find_pasteboard(ClipboardItem const& item) override { find_buffer_.write(item); }
    // Reads a buffer of its own: text written for find never replaces what was copied, and the
    // other way round.
    std::optional<ClipboardItem> read_from_find_pasteboard() override { return find_buffer_.read(); }

    Task<util::Result<std::optional<Credential>>> read_credentials(std::string url) override;
    Task<util::Result<void>> write_credentials(std::string url, std::string account,
                                               std::vector<std::uint8_t> secret) override;
    Task<util::Result<void>> delete_credentials(std::string url) override;

    void show_system_notification(SystemNotification notification) override
    {
        // Notifications are appended in the order shown and stay in the list after a dismissal,
        // which is logged by id in a separate list. A test that wants those still on screen has to
        // compare the two.
        shown_notifications_.push_back(std::move(notification));
    }
    // The id is recorded even if no notification with that id was shown, and repeated dismissals
    // are recorded each time.
    void dismiss_system_notification(std::string const& id) override { dismissed_notifications_.push_back(id); }
    void on_system_notification_response(std::move_only_function<void(SystemNotificationResponse)> callback) override
    {
        // One callback is held, so registering again replaces the earlier one; the same goes for
        // the other `on_` methods here.
        notification_response_ = std::move(callback);
    }
    std::vector<std::shared_ptr<PlatformDisplay>> displays() override;
    std::shared_ptr<PlatformDisplay> primary_display() override;
    ThermalState thermal_state() override { return thermal_state_; }

    void set_menus(std::vector<Menu> menus) override;
    // Hands out a copy, so changing the result does not change the menus held here. It is empty at
    // the start, which differs from a menu list that was set but has no entries.
    std::optional<std::vector<OwnedMenu>> get_menus() override { return menus_; }
    // Only the number of items is kept. The items themselves are destroyed when the call ends, so
    // tests can check the size of the dock menu but not choose from it.
    void set_dock_menu(std::vector<MenuItem> items) override { dock_menu_items_ = items.size(); }
    void on_app_menu_action(std::move_only_function<void(Action const&)> callback) override
    {
        menu_action_ = std::move(callback);
    }
    void on_will_open_app_menu(std::move_only_function<void()> callback) override { will_open_menu_ = std::move(callback); }
    void on_validate_app_menu_command(std::move_only_function<bool(Action const&)> callback) override
    {
        validate_menu_ = std::move(callback);
    }

    // A default argument is picked by the static type of the call, not by the override that runs.
    // A call through a `Platform` reference therefore uses the default declared there, and the two
    // declarations have to agree.
    void open_url(std::string_view url, std::span<std::string_view const> allowed_schemes = link_schemes) override;
    void on_open_urls(std::move_only_function<void(std::vector<std::string>)> callback) override
    {
        open_urls_ = std::move(callback);
    }
    PathsPrompt prompt_for_paths(OpenPanelOptions options) override;
    NewPathPrompt prompt_for_new_path(std::filesystem::path directory, std::optional<std::string> suggested_name) override;
    // Only the path is recorded, without a check that it exists, so tests can use made-up paths.
    void reveal_path(std::filesystem::path path) override { revealed_paths_.push_back(std::move(path)); }
    void open_with_system(std::filesystem::path path) override { opened_paths_.push_back(std::move(path)); }

    void on_quit(std::move_only_function<bool()> callback) override { quit_ = std::move(callback); }
    void on_reopen(std::move_only_function<void()> callback) override { reopen_ = std::move(callback); }
    std::unique_ptr<PlatformKeyboardLayout> keyboard_layout() override
    {
        // Each call makes a new object from the current id and name, so a caller that wants the
        // layout after a change asks again instead of keeping the old object.
        return std::make_unique<KeyboardLayoutSnapshot>(keyboard_layout_id_, keyboard_layout_name_);
    }
    // Callers share ownership of the mapper. One who kept it across a layout change still holds a
    // valid object, but the mapper of the earlier layout.
    std::shared_ptr<PlatformKeyboardMapper> keyboard_mapper() override { return keyboard_mapper_; }
    void on_keyboard_layout_change(std::move_only_function<void()> callback) override
    {
        keyboard_layout_ = std::move(callback);
    }
    void on_thermal_state_change(std::move_only_function<void()> callback) override { thermal_ = std::move(callback); }
    void on_application_active_change(std::move_only_function<void(bool)> callback) override
    {
        active_change_ = std::move(callback);
    }
    void on_displays_changed(std::move_only_function<void()> callback) override
    {
        displays_changed_ = std::move(callback);
    }
    void on_system_sleep(std::move_only_function<void()> callback) override { sleep_ = std::move(callback); }
    void on_system_wake(std::move_only_function<void()> callback) override { wake_ = std::move(callback); }

    // The program is the test's own executable, and its helpers sit beside it, unless a test
    // places the application elsewhere.
    util::Result<std::filesystem::path> app_path() override;
    util::Result<std::filesystem::path> path_for_auxiliary_executable(std::string_view name) override;
    void set_app_identity(std::string_view identity, std::string_view display_name) override;
    std::optional<WindowButtonLayout> button_layout() override { return button_layout_; }
    bool should_auto_hide_scrollbars() override { return auto_hide_scrollbars_; }
    std::string compositor_name() override { return {}; }
    bool can_select_mixed_files_and_dirs() override { return true; }
    Task<util::Result<void>> register_url_scheme(std::string scheme) override;
    // Appends without looking for duplicates: a document added twice is listed twice, which lets
    // tests count the calls.
    void add_recent_document(std::filesystem::path const& path) override { recent_documents_.push_back(path); }
    bool is_screen_capture_supported() override { return false; }
    Task<util::Result<std::vector<std::shared_ptr<ScreenCaptureSource>>>> screen_capture_sources() override;
    std::optional<gestures::TouchGestureConfig> gestures() override;
    // Does nothing, whatever the index. `set_dock_menu` keeps no items, so there is no action to
    // look up.
    void perform_dock_menu_action(std::size_t) override {}

    // ---- what tests drive ----
    void set_app_path(std::filesystem::path path) { app_path_ = std::move(path); }
    // Empty until the application has set an identity, which lets a test tell "never set" from
    // "set to empty strings".
    std::optional<std::pair<std::string, std::string>> const& app_identity() const { return app_identity_; }
    void set_button_layout(std::optional<WindowButtonLayout> layout) { button_layout_ = std::move(layout); }
    void set_auto_hide_scrollbars(bool hide) { auto_hide_scrollbars_ = hide; }
    std::vector<std::string> const& registered_url_schemes() const { return registered_url_schemes_; }
    std::vector<std::filesystem::path> const& recent_documents() const { return recent_documents_; }

    std::shared_ptr<TestDisplay> add_display(DisplayId id, Bounds<Pixels> bounds,
                                             std::optional<Duration> refresh_interval = std::nullopt);
    void remove_display(DisplayId id);
    // The handle is stored as given. It is not checked against the opened windows, and
    // `window_stack_` is not reordered, so a test that needs both to agree sets both.
    void set_active_window(std::optional<AnyWindowHandle> window) { active_window_ = window; }
    // Windows: each opened window with the options it was opened with; the framework window owns
    // it, so it goes with that window. A popup fails with `PopupNotSupportedError` while
    // `supports_popups` is off (the desktop here has popups), and the next opening fails with
    // `open_failure` when one is set.
    struct OpenedWindow {
        AnyWindowHandle handle;
        // Lock this before use and check the result: it is null once the framework window that
        // owned the platform window is gone. A strong pointer here would keep closed windows alive
        // and hide mistakes in their lifetime.
        std::weak_ptr<TestPlatformWindow> window;
        // Shared and constant, so copies of the entry refer to the same options and nobody can
        // alter what was recorded.
        std::shared_ptr<WindowOptions const> options;
    };
    // The reference is to the live list. Adding an entry can move the elements, so copy an entry,
    // or lock its window, before opening another window.
    std::vector<OpenedWindow> const& opened_windows() const { return opened_windows_; }
    bool supports_popups = true;
    std::optional<util::Error> open_failure;
    // The next opened window fails to be shown with this error.
    std::optional<util::Error> map_failure;
    // The text system the application builds its own over; set it before the application is made.
    void set_text_system(std::shared_ptr<PlatformTextSystem> text_system) { text_system_ = std::move(text_system); }
    // Set this before `simulate_thermal_state_change`, because the callback takes no argument and
    // has to ask `thermal_state` for the new value.
    void set_thermal_state(ThermalState state) { thermal_state_ = state; }
    void set_window_stack(std::vector<AnyWindowHandle> stack) { window_stack_ = std::move(stack); }
    // Has no visible effect while the application has chosen an appearance. With `Light` chosen,
    // `window_appearance` still answers `Light` after any change made here, until the choice is
    // cleared.
    void set_desktop_appearance(WindowAppearance appearance) { desktop_appearance_ = appearance; }
    ActivationPolicy activation_policy() const { return activation_.policy(); }
    int hides() const { return hides_; }
    std::size_t dock_menu_items() const { return dock_menu_items_; }
    bool other_apps_hidden() const { return other_apps_hidden_; }
    CursorStyle cursor_style() const { return cursor_.style(); }
    void simulate_pointer_moved() { cursor_.pointer_moved(); }
    // How many idle-sleep guards are alive.
    int idle_sleep_guards() const { return *idle_sleep_guards_; }
    std::vector<SystemNotification> const& shown_notifications() const { return shown_notifications_; }
    std::vector<std::string> const& dismissed_notifications() const { return dismissed_notifications_; }
    void simulate_notification_response(SystemNotificationResponse response);

    void simulate_quit();
    void simulate_reopen();
    void simulate_keyboard_layout_change();
    // Makes the layout with that XKB id current, with its mapper, and reports the change.
    void simulate_keyboard_layout(std::string id, std::string name);
    // Carries no state of its own, so simulating it without a changed value tests how the
    // application takes a repeated notice.
    void simulate_thermal_state_change();
    void simulate_active_change(bool active);
    void simulate_displays_changed();
    void simulate_sleep();
    void simulate_wake();
    void simulate_menu_will_open();
    void simulate_menu_action(Action const& action);
    bool simulate_menu_validation(Action const& action);

    void simulate_open_urls(std::vector<std::string> urls);
    // The answers the next panels give, in order; a panel without a scripted answer is cancelled.
    void script_paths_answer(std::optional<std::vector<std::filesystem::path>> answer)
    {
        // An empty answer also takes a place in the queue. Scripting an empty one and then a list
        // leaves the first panel without paths and gives the list to the second.
        paths_answers_.push_back(std::move(answer));
    }
    void script_new_path_answer(std::optional<std::filesystem::path> answer)
    {
        // These answers are queued apart from those for opening paths, so the order between the
        // two kinds of panel does not matter, only the order within each.
        new_path_answers_.push_back(std::move(answer));
    }
    std::vector<std::string> const& opened_urls() const { return opened_urls_; }
    std::vector<std::filesystem::path> const& revealed_paths() const { return revealed_paths_; }
    std::vector<std::filesystem::path> const& opened_paths() const { return opened_paths_; }
    std::vector<OpenPanelOptions> const& path_prompts() const { return path_prompts_; }
    int restarts() const { return restarts_; }

    int quit_requests() const { return quit_requests_; }
    int activations() const { return activations_; }
    // How many quit notices reported that they found the application busy.
    int busy_quit_notices() const { return busy_quit_notices_; }

private:
    // Takes a move-only function, so a notice can own what it delivers, such as a notification
    // response or a list of URLs, until the loop runs it.
    void post(std::move_only_function<void()> notice);

    std::vector<OpenedWindow> opened_windows_;
    std::shared_ptr<PlatformTextSystem> text_system_;

    // Declared before the two executors because members are initialised in declaration order,
    // whatever order a constructor lists them in. Moving it below them would let an executor be
    // built from a pointer not yet set.
    std::shared_ptr<runtime::TestDispatcher> dispatcher_;
    BackgroundExecutor background_;
    ForegroundExecutor foreground_;
    // Held by their concrete type so that tests can alter them. A vector of these does not convert
    // to one of `PlatformDisplay` pointers, so `displays` has to build a new vector, whose
    // elements still point to the same displays.
    std::vector<std::shared_ptr<TestDisplay>> displays_;
    ActivationState activation_{false};
    // The application starts out inactive, so a test of active behaviour has to report activation
    // first.
    bool active_ = false;
    int hides_ = 0;
    std::size_t dock_menu_items_ = 0;
    bool other_apps_hidden_ = false;
    std::optional<AnyWindowHandle> active_window_;
    std::vector<AnyWindowHandle> window_stack_;
    WindowAppearance desktop_appearance_ = WindowAppearance::Light;
    std::optional<WindowAppearance> chosen_appearance_;
    CursorState cursor_;
    // On the heap and shared, so that a guard holding a copy can still lower the count after the
    // platform has been destroyed. A plain member could not be reached then.
    std::shared_ptr<int> idle_sleep_guards_ = std::make_shared<int>(0);
    MemoryClipboard clipboard_;
    MemoryClipboard find_buffer_;
    // Shared for the same reason: a credential task that holds a copy can finish even if the
    // platform goes first.
    std::shared_ptr<MemoryCredentials> credentials_ = std::make_shared<MemoryCredentials>();
    std::vector<SystemNotification> shown_notifications_;
    std::vector<std::string> dismissed_notifications_;
    // Empty until the application registers one. Calling an empty `std::move_only_function` is
    // undefined behaviour, so this and the other callbacks below need a check or a certain
    // registration before a call.
    std::move_only_function<void(SystemNotificationResponse)> notification_response_;
    ThermalState thermal_state_ = ThermalState::Nominal;
    std::optional<std::vector<OwnedMenu>> menus_;
    std::vector<std::string> opened_urls_;
    std::vector<std::filesystem::path> revealed_paths_;
    std::vector<std::filesystem::path> opened_paths_;
    std::vector<OpenPanelOptions> path_prompts_;
    // A deque, since answers are added at the back and used up from the front.
    std::deque<std::optional<std::vector<std::filesystem::path>>> paths_answers_;
    std::deque<std::optional<std::filesystem::path>> new_path_answers_;
    std::move_only_function<void(std::vector<std::string>)> open_urls_;
    int restarts_ = 0;
    std::optional<std::filesystem::path> app_path_;
    std::optional<std::pair<std::string, std::string>> app_identity_;
    std::optional<WindowButtonLayout> button_layout_;
    bool auto_hide_scrollbars_ = false;
    std::vector<std::string> registered_url_schemes_;
    std::vector<std::filesystem::path> recent_documents_;
    int quit_requests_ = 0;
    int activations_ = 0;
    int busy_quit_notices_ = 0;

    std::move_only_function<void(Action const&)> menu_action_;
    std::move_only_function<void()> will_open_menu_;
    std::move_only_function<bool(Action const&)> validate_menu_;
    std::move_only_function<bool()> quit_;
    std::move_only_function<void()> reopen_;
    std::move_only_function<void()> keyboard_layout_;
    // The id, the name and `keyboard_mapper_` describe one layout and have to change together;
    // otherwise the reported layout and the mapping of its keys would disagree.
    std::string keyboard_layout_id_ = "us";
    std::string keyboard_layout_name_ = "English (US)";
    std::shared_ptr<PlatformKeyboardMapper> keyboard_mapper_ = std::make_shared<KeyEquivalentMapper>(std::nullopt);
    std::move_only_function<void()> thermal_;
    std::move_only_function<void(bool)> active_change_;
    std::move_only_function<void()> displays_changed_;
    std::move_only_function<void()> sleep_;
    std::move_only_function<void()> wake_;
};

}  // namespace vorn
