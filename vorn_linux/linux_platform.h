#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vorn/a11y/a11y_bridge.h"
#include "vorn/clipboard/memory_clipboard.h"
#include "vorn/platform/activation.h"
#include "vorn/platform/callback_slot.h"
#include "vorn/platform/cursor_state.h"
#include "vorn/platform/fallback_file_panels.h"
#include "vorn/platform/frame_registry.h"
#include "vorn/platform/menu_model.h"
#include "vorn/platform/platform.h"
#include "vorn_linux/dispatcher.h"
#include "vorn_linux/event_loop.h"
#include "vorn_linux/own_windows.h"
#include "vorn_linux/x11_displays.h"

struct xcb_connection_t;
struct xcb_key_press_event_t;

namespace vorn {
class PlatformWindow;
struct WindowOptions;
}  // namespace vorn

namespace vorn_linux {

class DesktopAppearance;
class DesktopRequests;
class KeyboardState;
class XimConnection;
class X11Cursors;
class LoginObserver;
class AtspiConnection;
class SystemNotifications;
class X11Clipboard;
class FrameTimers;
class X11WindowRouter;
class WindowGl;
struct QuitSignals;

// The platform of the Linux desktop under X11. One event loop on the main thread waits, through
// epoll, on the X connection, the main queue's eventfd, one timer fd per display that paces frames,
// a signal fd (SIGTERM and SIGINT quit like `quit`) and logind's system bus. Every notice to the
// application is posted to the main queue and runs on a later turn, never inside the caller.
class LinuxPlatform final : public vorn::Platform {
public:
    // Connects to the X server of $DISPLAY; without one the platform runs with no displays and
    // no X events (logged). The calling thread becomes the main thread.
    LinuxPlatform();
    ~LinuxPlatform() override;
    LinuxPlatform(LinuxPlatform const&) = delete;
    LinuxPlatform& operator=(LinuxPlatform const&) = delete;

    std::shared_ptr<LinuxDispatcher> const& dispatcher() const { return dispatcher_; }
    xcb_connection_t* connection() const { return connection_; }
    EventLoop& loop() { return loop_; }

    vorn::BackgroundExecutor background_executor() override { return background_; }
    vorn::ForegroundExecutor foreground_executor() override { return foreground_; }
    void run(std::move_only_function<void()> on_launched) override;
    void quit() override;
    void activate(bool ignoring_other_apps) override;
    void restart(std::optional<std::filesystem::path> binary, std::vector<std::string> arguments) override;

    // The policy applies to the application's windows: an accessory keeps them off the taskbar.
    void set_activation_policy(vorn::ActivationPolicy policy) override;
    void set_initial_windowing(bool windowed) override;
    util::Result<void> request_windowing(bool windowed) override;
    bool graphical_environment() override { return activation_.graphical_environment(); }
    vorn::ActivationPolicy activation_policy() const { return activation_.policy(); }
    bool is_application_active() override { return active_; }
    // Through the window manager: activate raises our frontmost window, hide iconifies ours, hide
    // others iconifies every other client's, and unhide brings back what those two iconified.
    void hide() override;
    void hide_other_apps() override;
    void unhide_other_apps() override;

    std::optional<vorn::AnyWindowHandle> active_window() override;
    // From the window manager's stacking order; in the order they were added without one.
    std::vector<vorn::AnyWindowHandle> window_stack() override;

    // The desktop portal's colour scheme, read at the first question and followed from then on.
    vorn::WindowAppearance window_appearance() override;
    void set_window_appearance(std::optional<vorn::WindowAppearance> appearance) override;
    // Runs on a later turn when the appearance windows are drawn in changes.
    void on_appearance_change(std::move_only_function<void()> callback) { appearance_changed_.set(std::move(callback)); }

    // The platform keeps the style and shows it on every window of the application; a hidden
    // pointer comes back at the first motion over one of them.
    void set_cursor_style(vorn::CursorStyle style) override;
    void hide_cursor_until_mouse_moves() override;
    bool is_cursor_visible() override { return cursor_.visible(); }

    // logind's idle inhibitor; a guard that keeps nothing when logind does not answer (logged).
    std::unique_ptr<vorn::IdleSleepGuard> prevent_idle_sleep(std::string_view reason) override;
    std::vector<std::shared_ptr<vorn::PlatformDisplay>> displays() override;
    std::shared_ptr<vorn::PlatformDisplay> primary_display() override;
    // Linux reports no thermal pressure to applications: always nominal.
    vorn::ThermalState thermal_state() override { return vorn::ThermalState::Nominal; }

    void set_menus(std::vector<vorn::Menu> menus) override;
    std::optional<std::vector<vorn::OwnedMenu>> get_menus() override;
    // The desktop has no dock either: the dock menu's model is kept, its tags after the menu bar's.
    void set_dock_menu(std::vector<vorn::MenuItem> items) override;
    std::vector<vorn::MenuItemModel> const& dock_menu_model() const { return dock_menu_model_; }
    void on_app_menu_action(std::move_only_function<void(vorn::Action const&)> callback) override
    {
        menu_command_.set(std::move(callback));
    }
    void on_will_open_app_menu(std::move_only_function<void()> callback) override { will_open_menu_.set(std::move(callback)); }
    void on_validate_app_menu_command(std::move_only_function<bool(vorn::Action const&)> callback) override
    {
        validate_menu_command_.set(std::move(callback));
    }
    // The keymap's bindings per action, for the binding each menu item shows.
    void set_menu_bindings(vorn::MenuBindingLookup lookup) { menu_bar_.set_binding_lookup(std::move(lookup)); }
    // The menu model of the last `set_menus`, with tags, states and bindings.
    std::vector<vorn::MenuModel> const& menu_model() const { return menu_model_; }
    // What choosing and validating an item do, by its tag (a desktop menu of ours would call them).
    void perform_menu_item(std::int64_t tag);
    bool validate_menu_item(std::int64_t tag);

    void open_url(std::string_view url, std::span<std::string_view const> allowed_schemes = vorn::link_schemes) override;
    void on_open_urls(std::move_only_function<void(std::vector<std::string>)> callback) override
    {
        open_urls_.set(std::move(callback));
    }
    // Links that reach this instance: from its own argv at start and from later launches handed
    // over to it. Delivered on a later turn of the loop.
    void deliver_open_urls(std::vector<std::string> urls);
    vorn::PathsPrompt prompt_for_paths(vorn::OpenPanelOptions options) override;
    vorn::NewPathPrompt prompt_for_new_path(std::filesystem::path directory, std::optional<std::string> suggested_name) override;
    // The panels drawn in a window when the desktop portal does not answer; set on the main
    // thread before the first panel is asked for. Without them a panel the portal cannot show fails.
    void set_fallback_file_panels(vorn::FallbackFilePanels panels);
    void reveal_path(std::filesystem::path path) override;
    void open_with_system(std::filesystem::path path) override;

    // The CLIPBOARD selection (kept in this process when there is no X server); the find buffer
    // is always this process's own, as the desktop shares none.
    void write_to_clipboard(vorn::ClipboardItem const& item) override;
    std::optional<vorn::ClipboardItem> read_from_clipboard() override;
    void write_to_find_pasteboard(vorn::ClipboardItem const& item) override { find_buffer_.write(item); }
    std::optional<vorn::ClipboardItem> read_from_find_pasteboard() override { return find_buffer_.read(); }

    // The Secret Service, else memory for this run.
    vorn::Task<util::Result<std::optional<vorn::Credential>>> read_credentials(std::string url) override;
    vorn::Task<util::Result<void>> write_credentials(std::string url, std::string account,
                                                     std::vector<std::uint8_t> secret) override;
    vorn::Task<util::Result<void>> delete_credentials(std::string url) override;

    void show_system_notification(vorn::SystemNotification notification) override;
    void dismiss_system_notification(std::string const& id) override;
    void on_system_notification_response(
        std::move_only_function<void(vorn::SystemNotificationResponse)> callback) override;

    // The accessibility bridge of a new window.
    std::unique_ptr<vorn::A11yBridge> a11y_bridge();
    // Whether assistive technology, hearing a key event of one of our windows first, consumed it.
    bool assistive_technology_consumes(xcb_key_press_event_t const& event);

    void on_quit(std::move_only_function<bool()> callback) override { quit_.set(std::move(callback)); }
    // SIGTERM and SIGINT go to `callback` on the main thread instead of quitting at once, so that
    // an application can close its windows its own way first.
    void on_quit_signal(std::move_only_function<void()> callback) { quit_signal_ = std::move(callback); }
    // A second launch hands its arguments to the running instance instead; the desktop never asks
    // an application to reopen, so this never fires.
    void on_reopen(std::move_only_function<void()> callback) override { reopen_.set(std::move(callback)); }
    std::unique_ptr<vorn::PlatformKeyboardLayout> keyboard_layout() override;
    std::shared_ptr<vorn::PlatformKeyboardMapper> keyboard_mapper() override;
    void on_keyboard_layout_change(std::move_only_function<void()> callback) override
    {
        keyboard_layout_changed_.set(std::move(callback));
    }
    void on_thermal_state_change(std::move_only_function<void()> callback) override;
    void on_application_active_change(std::move_only_function<void(bool)> callback) override
    {
        active_changed_.set(std::move(callback));
    }
    void on_displays_changed(std::move_only_function<void()> callback) override { displays_changed_.set(std::move(callback)); }
    void on_system_sleep(std::move_only_function<void()> callback) override;
    void on_system_wake(std::move_only_function<void()> callback) override;

    // The running executable; its helper programs sit beside it.
    util::Result<std::filesystem::path> app_path() override;
    util::Result<std::filesystem::path> path_for_auxiliary_executable(std::string_view name) override;
    // WM_CLASS of every window of ours, now and later: the identity as its instance, the display
    // name as its class (the desktop entry's StartupWMClass).
    void set_app_identity(std::string_view identity, std::string_view display_name) override;
    // The portal's decoration layout ("button-layout" of the window manager's preferences), read
    // once; minimize, maximize and close at the right when no portal says.
    std::optional<vorn::WindowButtonLayout> button_layout() override;
    // The portal's "overlay-scrolling" of the desktop's interface settings, read once; false
    // when no portal says.
    bool should_auto_hide_scrollbars() override;
    // The window manager's name, which composes the windows on X11; empty without one.
    std::string compositor_name() override;
    // The portal's file chooser picks files or folders, never both in one panel.
    bool can_select_mixed_files_and_dirs() override { return false; }
    // The application's desktop entry for the running program becomes the scheme's handler (see
    // register_scheme_handler); each document goes on the desktop's recent-files list from a
    // background thread, and a path that is not UTF-8 is ignored.
    vorn::Task<util::Result<void>> register_url_scheme(std::string scheme) override;
    void add_recent_document(std::filesystem::path const& path) override;
    bool is_screen_capture_supported() override { return false; }
    vorn::Task<util::Result<std::vector<std::shared_ptr<vorn::ScreenCaptureSource>>>> screen_capture_sources() override;
    // X11 reports no touch gestures of its own: the framework's tuning holds.
    std::optional<vorn::gestures::TouchGestureConfig> gestures() override;
    // The desktop has no dock to choose from.
    void perform_dock_menu_action(std::size_t) override {}

    // ---- frames ----
    using WindowKey = vorn::FrameRegistry::WindowKey;
    // The callback that draws one frame of a window; replaced by each call.
    void set_request_frame(WindowKey window, std::move_only_function<void()> callback);
    // Frames for the window at the rate of `display`, until `stop_frames`.
    void start_frames(WindowKey window, vorn::DisplayId display);
    void stop_frames(WindowKey window);
    void forget_window(WindowKey window);

    // ---- keyboard ----
    // The keyboard of the X connection, which windows hand their key events to; none without an X
    // server with XKB. The input method server XMODIFIERS names; none without one.
    KeyboardState* keyboard() { return keyboard_.get(); }
    XimConnection* input_method() { return input_method_.get(); }

    // ---- X events ----
    // Called for every X event the platform does not handle itself (the windows' events): the
    // event's type without the sent bit, and the xcb_generic_event_t itself.
    using XEventHandler = std::function<void(std::uint8_t type, void const* event)>;
    void set_x_event_handler(XEventHandler handler) { x_event_handler_ = std::move(handler); }
    // The X windows of this application: the application is active while one of them is, and
    // they show the pointer style and the activation policy.
    void add_own_window(std::uint32_t window, vorn::AnyWindowHandle handle);
    void remove_own_window(std::uint32_t window);
    // A window of the framework: an X11 window of the options' kind, bounds, title bar and hints.
    util::Result<std::shared_ptr<vorn::PlatformWindow>> open_window(vorn::AnyWindowHandle handle,
                                                                     vorn::WindowOptions const& options) override;
    // Shapes with FreeType and HarfBuzz over the fonts fontconfig knows, made when first asked;
    // none (logged) when fontconfig has no fonts.
    std::shared_ptr<vorn::PlatformTextSystem> text_system() override;
    // The X11 windows of the framework, which get their own events from the loop.
    X11WindowRouter& window_router();
    // The GL context and instance buffers every window draws with, made when the first window
    // opens.
    util::Result<WindowGl*> window_gl();

private:
    void post(std::move_only_function<void()> notice);
    // Handles the X events waiting: those xcb has queued, and with `read_socket` those on the wire.
    void handle_x_events(bool read_socket);
    void handle_signal();
    void read_displays();
    void ensure_power_observers();
    void connect_clipboard();
    // Reads the notification service's replies and clicks in the loop once it is reached.
    void watch_notifications();
    void update_active_state();
    void step_windows();
    void apply_cursor();
    // The appearance callback, and every window's.
    void appearance_changed();
    void apply_activation_policy();
    void ensure_desktop_appearance();
    // Our windows front to back when the window manager lists them, else in the order added.
    std::vector<std::uint32_t> own_windows_front_to_back();

    // SIGTERM and SIGINT, blocked before the dispatcher starts its threads and read from a signal
    // fd; the main thread's previous mask comes back with the platform's end.
    std::unique_ptr<QuitSignals> quit_signals_;
    std::move_only_function<void()> quit_signal_;
    std::shared_ptr<LinuxDispatcher> dispatcher_;
    std::shared_ptr<vorn::PlatformTextSystem> text_system_;
    vorn::BackgroundExecutor background_;
    vorn::ForegroundExecutor foreground_;
    EventLoop loop_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t randr_event_base_ = 0;
    std::uint32_t active_window_atom_ = 0;
    // A panel that comes, goes or changes size, or another desktop, changes the work area.
    std::uint32_t workarea_atom_ = 0;
    std::uint32_t current_desktop_atom_ = 0;
    bool running_ = false;
    bool x_broken_ = false;

    std::vector<std::shared_ptr<LinuxDisplay>> displays_;
    std::unique_ptr<FrameTimers> frame_timers_;
    std::unique_ptr<vorn::FrameRegistry> frames_;
    std::map<WindowKey, std::shared_ptr<vorn::CallbackSlot<void()>>> request_frame_;

    vorn::MenuBar menu_bar_;
    std::vector<vorn::MenuModel> menu_model_;
    std::optional<std::vector<vorn::OwnedMenu>> menus_;
    std::vector<vorn::MenuItemModel> dock_menu_model_;

    std::unique_ptr<X11Clipboard> clipboard_;
    // Stands in for the CLIPBOARD selection when no X server answers.
    std::unique_ptr<vorn::MemoryClipboard> clipboard_in_process_;
    vorn::MemoryClipboard find_buffer_;
    std::shared_ptr<vorn::CredentialStore> credentials_;
    std::unique_ptr<SystemNotifications> notifications_;
    bool notifications_watched_ = false;

    std::unique_ptr<KeyboardState> keyboard_;
    std::unique_ptr<XimConnection> input_method_;
    std::unique_ptr<LoginObserver> login_observer_;
    std::shared_ptr<AtspiConnection> atspi_;
    bool atspi_looked_for_ = false;
    bool power_observers_registered_ = false;
    vorn::ActivationState activation_{false};
    OwnWindows own_windows_;
    std::unique_ptr<DesktopRequests> requests_;
    std::vector<std::uint32_t> hidden_own_;
    std::vector<std::uint32_t> hidden_others_;
    bool active_ = false;
    vorn::CursorState cursor_;
    std::unique_ptr<X11Cursors> cursors_;
    std::unique_ptr<DesktopAppearance> desktop_appearance_;
    bool desktop_appearance_read_ = false;
    std::optional<vorn::WindowAppearance> chosen_appearance_;
    vorn::CallbackSlot<void()> appearance_changed_;
    XEventHandler x_event_handler_;
    std::unique_ptr<X11WindowRouter> window_router_;
    std::unique_ptr<WindowGl> window_gl_;
    std::optional<std::pair<std::string, std::string>> app_identity_;
    std::optional<vorn::WindowButtonLayout> button_layout_;
    std::optional<bool> auto_hide_scrollbars_;

    vorn::CallbackSlot<bool()> quit_;
    vorn::CallbackSlot<void()> reopen_;
    vorn::CallbackSlot<void()> keyboard_layout_changed_;
    vorn::CallbackSlot<void(bool)> active_changed_;
    vorn::CallbackSlot<void()> displays_changed_;
    vorn::CallbackSlot<void()> will_sleep_;
    vorn::CallbackSlot<void()> did_wake_;
    vorn::CallbackSlot<void(vorn::Action const&)> menu_command_;
    vorn::CallbackSlot<bool(vorn::Action const&)> validate_menu_command_;
    vorn::CallbackSlot<void()> will_open_menu_;
    vorn::CallbackSlot<void(std::vector<std::string>)> open_urls_;
    // Used on the main thread only; the flag tells the panels' background work whether they are there.
    vorn::FallbackFilePanels fallback_panels_;
    std::atomic<bool> has_fallback_panels_ = false;
};

}  // namespace vorn_linux
