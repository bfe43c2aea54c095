#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"
#include "util/shared_string.h"
#include "vorn/base/runtime.h"

#include "vorn/base/window_handle.h"
#include "vorn/clipboard/clipboard.h"
#include "vorn/credentials/credentials.h"
#include "vorn/input/keyboard.h"
#include "vorn/platform/activation.h"
#include "vorn/platform/app_menu.h"
#include "vorn/platform/appearance.h"
#include "vorn/platform/display.h"
#include "vorn/platform/screen_capture.h"
#include "vorn/platform/system_notification.h"
#include "vorn/platform/url_policy.h"
#include "vorn/platform/window_buttons.h"
#include "vorn/style/cursor_style.h"

namespace vorn {

class Action;
class PlatformTextSystem;
class PlatformWindow;
struct WindowOptions;

namespace gestures {
struct TouchGestureConfig;
}

enum class ThermalState : std::uint8_t { Nominal, Fair, Serious, Critical };

// What an open panel lets the writer choose.
struct OpenPanelOptions {
    // The confirming button's title.
    std::optional<util::SharedString> prompt;
    bool files = true;
    bool directories = false;
    bool multiple = false;
};

// Keeps the computer from sleeping while the writer is idle, for as long as it lives.
class IdleSleepGuard {
public:
    virtual ~IdleSleepGuard() = default;
};

// The answers of the file panels: none when the writer cancelled.
using PathsPrompt = OneshotReceiver<util::Result<std::optional<std::vector<std::filesystem::path>>>>;
using NewPathPrompt = OneshotReceiver<util::Result<std::optional<std::filesystem::path>>>;

// What a platform answers when asked to open a window of the popup kind, which it does not have.
struct PopupNotSupportedError {
    static constexpr std::string_view message = "popups are not supported on this platform";
    static util::Error error() { return util::Error(std::string(message)); }
};

// The operating system as the application sees it: the event loop, executors, displays, the
// menu bar and the notices the application registers for. Every callback is called on the main
// thread, from the event loop, never from inside another callback.
class Platform {
public:
    virtual ~Platform() = default;

    virtual BackgroundExecutor background_executor() = 0;
    virtual ForegroundExecutor foreground_executor() = 0;

    // Gives control to the event loop; `on_launched` runs once, on the main thread, when the
    // platform has finished launching.
    virtual void run(std::move_only_function<void()> on_launched) = 0;
    // Asks the event loop to end; the quit notice is posted to the loop, never delivered inside
    // the call.
    virtual void quit() = 0;
    // Brings the application to the front.
    virtual void activate(bool ignoring_other_apps) = 0;
    // Starts the application again once this process has ended: `binary` (this program when none)
    // with `arguments`; this instance quits as `quit` does.
    virtual void restart(std::optional<std::filesystem::path> binary, std::vector<std::string> arguments) = 0;

    // Activation and windowing: whether the application shows itself as a regular one with
    // windows or as an accessory without them.
    virtual void set_activation_policy(ActivationPolicy policy) = 0;
    virtual void set_initial_windowing(bool windowed) = 0;
    virtual util::Result<void> request_windowing(bool windowed) = 0;
    virtual bool graphical_environment() = 0;
    virtual bool is_application_active() = 0;
    virtual void hide() = 0;
    virtual void hide_other_apps() = 0;
    virtual void unhide_other_apps() = 0;

    // Opens the native window of a new framework window, whose options carry settled bounds.
    virtual util::Result<std::shared_ptr<PlatformWindow>> open_window(AnyWindowHandle handle,
                                                                     WindowOptions const& options) = 0;
    virtual std::optional<AnyWindowHandle> active_window() = 0;
    // The application's own windows, front to back.
    virtual std::vector<AnyWindowHandle> window_stack() = 0;

    // The platform's text system, over which the application builds its own; none for a platform
    // that shapes no text.
    virtual std::shared_ptr<PlatformTextSystem> text_system() { return nullptr; }

    virtual std::vector<std::shared_ptr<PlatformDisplay>> displays() = 0;
    virtual std::shared_ptr<PlatformDisplay> primary_display() = 0;
    virtual ThermalState thermal_state() = 0;

    // Light or dark: the application's own choice when it made one, else the desktop's.
    virtual WindowAppearance window_appearance() = 0;
    // None follows the desktop again.
    virtual void set_window_appearance(std::optional<WindowAppearance> appearance) = 0;

    // The pointer over the application's windows.
    virtual void set_cursor_style(CursorStyle style) = 0;
    virtual void hide_cursor_until_mouse_moves() = 0;
    virtual bool is_cursor_visible() = 0;

    virtual std::unique_ptr<IdleSleepGuard> prevent_idle_sleep(std::string_view reason) = 0;

    // The clipboard, and the find buffer (the text last searched for, kept for the next search).
    virtual void write_to_clipboard(ClipboardItem const& item) = 0;
    virtual std::optional<ClipboardItem> read_from_clipboard() = 0;
    // The same read, answered as a task that is ready at once.
    virtual Task<std::optional<ClipboardItem>> read_from_clipboard_async()
    {
        return Task<std::optional<ClipboardItem>>::ready(read_from_clipboard());
    }
    virtual void write_to_find_pasteboard(ClipboardItem const& item) = 0;
    virtual std::optional<ClipboardItem> read_from_find_pasteboard() = 0;

    // The credential store, each operation a task on the background executor; nothing is touched
    // before the task runs, and dropping it first cancels the operation.
    virtual Task<util::Result<std::optional<Credential>>> read_credentials(std::string url) = 0;
    virtual Task<util::Result<void>> write_credentials(std::string url, std::string account,
                                                       std::vector<std::uint8_t> secret) = 0;
    virtual Task<util::Result<void>> delete_credentials(std::string url) = 0;

    // Notifications posted to the desktop; clicks reach the newest response callback.
    virtual void show_system_notification(SystemNotification notification) = 0;
    virtual void dismiss_system_notification(std::string const& id) = 0;
    virtual void on_system_notification_response(std::move_only_function<void(SystemNotificationResponse)> callback) = 0;

    // The menu bar: the platform keeps the owned form of the menus.
    virtual void set_menus(std::vector<Menu> menus) = 0;
    virtual std::optional<std::vector<OwnedMenu>> get_menus() = 0;
    // The dock's menu: its items share the menu bar's actions and callbacks.
    virtual void set_dock_menu(std::vector<MenuItem> items) = 0;
    virtual void on_app_menu_action(std::move_only_function<void(Action const&)> callback) = 0;
    virtual void on_will_open_app_menu(std::move_only_function<void()> callback) = 0;
    virtual void on_validate_app_menu_command(std::move_only_function<bool(Action const&)> callback) = 0;

    // URLs and files. `open_url` hands the URL to the desktop only when its scheme is one of
    // `allowed_schemes`; links from outside text keep the default (http, https, mailto).
    virtual void open_url(std::string_view url, std::span<std::string_view const> allowed_schemes = link_schemes) = 0;
    // Links the desktop asks the application to open (the callback scheme), in the order given;
    // those that arrive while no callback is registered are dropped.
    virtual void on_open_urls(std::move_only_function<void(std::vector<std::string>)> callback) = 0;
    virtual PathsPrompt prompt_for_paths(OpenPanelOptions options) = 0;
    virtual NewPathPrompt prompt_for_new_path(std::filesystem::path directory, std::optional<std::string> suggested_name) = 0;
    // Shows the file in the file manager; errors are logged, never reported.
    virtual void reveal_path(std::filesystem::path path) = 0;
    // Opens the file with its default application.
    virtual void open_with_system(std::filesystem::path path) = 0;

    // The keyboard layout current at the call (nothing is cached), and the key-equivalent mapper
    // of the current layout, replaced (never changed) when the layout changes.
    virtual std::unique_ptr<PlatformKeyboardLayout> keyboard_layout() = 0;
    virtual std::shared_ptr<PlatformKeyboardMapper> keyboard_mapper() = 0;

    // Notices; each registration replaces the previous callback.
    virtual void on_quit(std::move_only_function<bool()> callback) = 0;
    virtual void on_reopen(std::move_only_function<void()> callback) = 0;
    virtual void on_keyboard_layout_change(std::move_only_function<void()> callback) = 0;
    virtual void on_thermal_state_change(std::move_only_function<void()> callback) = 0;
    virtual void on_application_active_change(std::move_only_function<void(bool)> callback) = 0;
    virtual void on_displays_changed(std::move_only_function<void()> callback) = 0;
    virtual void on_system_sleep(std::move_only_function<void()> callback) = 0;
    virtual void on_system_wake(std::move_only_function<void()> callback) = 0;

    // ---- the application on the desktop ----
    // The running program.
    virtual util::Result<std::filesystem::path> app_path() = 0;
    // A helper program shipped beside the application, by its file name.
    virtual util::Result<std::filesystem::path> path_for_auxiliary_executable(std::string_view name) = 0;
    // Who the application is to the desktop (its identifier, as its desktop entry knows it) and the
    // name it shows; the desktop groups our windows and finds their icon by it.
    virtual void set_app_identity(std::string_view identity, std::string_view display_name) = 0;
    // The desktop's window buttons for a title bar the application draws; none when it has no say.
    virtual std::optional<WindowButtonLayout> button_layout() = 0;
    // Whether scroll bars show only while scrolling, as the desktop prefers.
    virtual bool should_auto_hide_scrollbars() = 0;
    // The name of what composes the desktop's windows, for reports; empty when unknown.
    virtual std::string compositor_name() = 0;
    // Whether one open panel may choose files and folders together.
    virtual bool can_select_mixed_files_and_dirs() = 0;
    // Makes the application the handler of links of `scheme`.
    virtual Task<util::Result<void>> register_url_scheme(std::string scheme) = 0;
    // Lists the file among the desktop's recent documents.
    virtual void add_recent_document(std::filesystem::path const& path) = 0;
    virtual bool is_screen_capture_supported() = 0;
    virtual Task<util::Result<std::vector<std::shared_ptr<ScreenCaptureSource>>>> screen_capture_sources() = 0;
    // The touch gesture tuning the desktop asks for; none leaves the framework's own.
    virtual std::optional<vorn::gestures::TouchGestureConfig> gestures() = 0;
    // Chooses the dock menu's item at `index`, as the dock would.
    virtual void perform_dock_menu_action(std::size_t index) = 0;
};

}  // namespace vorn
