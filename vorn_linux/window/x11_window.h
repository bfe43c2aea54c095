#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "util/error.h"
#include "vorn/a11y/a11y_bridge.h"
#include "vorn/base/window_handle.h"
#include "vorn/platform/callback_slot.h"
#include "vorn/platform/overlay_input.h"
#include "vorn/platform/platform_window.h"
#include "vorn/platform/window_bounds.h"
#include "vorn/window_input/input_handler.h"
#include "vorn_linux/window/key_routing.h"
#include "vorn_linux/window/mouse_routing.h"
#include "vorn_linux/window/window_reports.h"
#include "vorn_linux/window/x11_atoms.h"
#include "vorn_linux/window/x11_pointer.h"
#include "vorn_linux/window/x11_window_params.h"
#include "vorn_linux/x11_simple_fullscreen.h"

namespace vorn_linux {

class EglSurface;
class GlRenderer;
class LinuxPlatform;
class LinuxDisplay;
class WindowInputMethod;
class XdndSource;
class XdndTarget;
class X11ImagePresent;
class WindowGl;

// A top-level X11 window of the framework: the window manager sees its type, title, size hints and
// close protocol; the GL renderer draws into it through an EGL window surface (or offscreen, for an
// overlay whose 32-bit visual EGL cannot draw to); its X events become
// the framework's callbacks. Every operation runs on the main thread. Callbacks are run take, call,
// put back, never with anything of the window held, so they may call back into the window; a
// callback registered for a slot while that slot's callback runs is dropped when it is put back.
class X11Window final : public vorn::PlatformWindow, public KeyTarget, public std::enable_shared_from_this<X11Window> {
public:
    // Creates the window (shown and focused as the parameters say) and its renderer.
    static util::Result<std::shared_ptr<X11Window>> open(LinuxPlatform& platform, vorn::AnyWindowHandle handle,
                                                         X11WindowParams params);
    ~X11Window() override;
    X11Window(X11Window const&) = delete;
    X11Window& operator=(X11Window const&) = delete;

    // ---- what other parts of the platform layer reach the window by ----
    xcb_window_t id() const { return window_; }
    xcb_connection_t* connection() const { return connection_; }
    vorn::AnyWindowHandle const& handle() const { return handle_; }
    // The converter of key events; the platform's keyboard by default, none (keys dropped) without
    // XKB.
    void set_key_event_converter(KeyEventConverter converter) { key_converter_ = std::move(converter); }
    // One X event of this window (the platform's router hands them over).
    void handle_event(std::uint8_t type, void const* event);
    void handle_xinput_event(std::uint16_t event_type, void const* event);
    // A raw pointer event of the desktop (any application's): an overlay follows the pointer, and
    // hears of left and right presses and releases that land outside the application's windows.
    void handle_raw_pointer_event(std::uint16_t event_type, std::uint32_t button);
    // The desktop's colour scheme changed: the next frame is drawn whole.
    void appearance_changed();
    // The renderer and its context, for reading a frame back.
    GlRenderer& renderer() { return *renderer_; }
    util::Result<void> make_current();

    // ---- PlatformWindowInput ----
    std::unique_ptr<vorn::PlatformInputHandler> take_input_handler() override { return std::move(input_handler_); }
    void set_input_handler(std::unique_ptr<vorn::PlatformInputHandler> handler) override
    {
        input_handler_ = std::move(handler);
    }
    void update_ime_position() override;
    bool can_start_external_drag() override { return drag_source_ != nullptr; }
    bool start_external_drag(vorn::ExternalDragPayload const& payload) override;
    void hide_cursor_until_mouse_moves() override;
    void set_cursor_style(vorn::CursorStyle style) override;
    void request_frame() override;
    void set_input_region(std::optional<std::vector<vorn::Bounds<vorn::Pixels>>> region) override;
    vorn::Modifiers modifiers() override;
    bool capslock() override;
    vorn::Size<vorn::Pixels> content_size() override { return content_size_; }
    std::optional<vorn::gestures::TouchGestureConfig> gesture_config() override { return std::nullopt; }

    // ---- PlatformWindow: notifications ----
    // Consumed by the first close.
    void on_close(std::move_only_function<void()> callback) override { close_callback_ = std::move(callback); }
    void on_request_frame(std::move_only_function<bool(vorn::RequestFrameOptions)> callback) override
    {
        request_frame_callback_.set(std::move(callback));
    }
    void on_resize(std::move_only_function<void(vorn::Size<vorn::Pixels>, float)> callback) override
    {
        resize_.set(std::move(callback));
    }
    void on_moved(std::move_only_function<void()> callback) override { moved_.set(std::move(callback)); }
    void on_display_changed(std::move_only_function<void()> callback) override
    {
        display_changed_.set(std::move(callback));
    }
    void on_appearance_changed(std::move_only_function<void()> callback) override
    {
        appearance_changed_.set(std::move(callback));
    }
    void on_active_status_change(std::move_only_function<void(bool)> callback) override
    {
        active_status_changed_.set(std::move(callback));
    }
    // The first report is the next change of visibility, not the current one.
    void on_visibility_change(std::move_only_function<void(vorn::WindowVisibility)> callback) override;
    void on_hover_status_change(std::move_only_function<void(bool)> callback) override
    {
        hover_status_changed_.set(std::move(callback));
    }
    void on_input(std::move_only_function<vorn::DispatchEventResult(vorn::PlatformInput)> callback) override
    {
        input_.set(std::move(callback));
    }
    void on_hit_test_window_control(std::move_only_function<std::optional<vorn::WindowControlArea>()> callback) override
    {
        hit_test_window_control_.set(std::move(callback));
    }
    // Asked when the window manager asks the window to close; no answer, or true, closes it.
    void on_should_close(std::move_only_function<bool()> callback) override { should_close_.set(std::move(callback)); }

    // ---- PlatformWindow: frames ----
    std::optional<std::function<void()>> frame_request_waker() override;
    void draw(vorn::Scene const& scene) override;
    vorn::PlatformAtlas& sprite_atlas() override;

    // ---- PlatformWindow: state ----
    std::shared_ptr<vorn::PlatformDisplay> display() override;
    vorn::Point<vorn::Pixels> mouse_position() override;
    float scale_factor() override { return scale_factor_; }
    vorn::WindowAppearance appearance() override;
    bool is_active() override { return active_; }
    bool is_hovered() override { return false; }
    vorn::WindowVisibility visibility() override { return visibility_; }
    vorn::WindowBackgroundAppearance background_appearance() override { return background_; }
    // Transparent backgrounds show the desktop through the window's alpha (with a compositor);
    // the desktop has no blur or sidebar material, which are drawn as transparent.
    void set_background_appearance(vorn::WindowBackgroundAppearance appearance) override;

    void a11y_init(vorn::A11yAdapter::Activation activation, vorn::A11yAdapter::ActionHandler action,
                   std::move_only_function<void()> deactivation) override;
    void a11y_tree_update(vorn::A11yTreeUpdate update) override;
    bool a11y_keeps_tree() const override { return true; }

    // ---- geometry and the window manager ----
    // The window's frame relative to the top-left corner of its display, in logical pixels.
    vorn::Bounds<vorn::Pixels> bounds() override;
    // The restore bounds while in either full screen, else the frame.
    vorn::WindowBounds window_bounds() override;
    bool is_maximized() override;
    bool is_fullscreen() override;
    // Deferred to a later turn of the loop, and skipped when the window has closed by then.
    void activate() override;
    void zoom() override;
    void resize(vorn::Size<vorn::Pixels> size) override;
    void toggle_fullscreen() override;
    // Borderless over the window's whole display, without the window manager's full screen; the
    // change happens on a later turn, and not while the window is in that full screen.
    void toggle_simple_fullscreen() override;
    bool is_simple_fullscreen() override { return simple_fullscreen_.has_value(); }
    void minimize() override;
    // Hands the pointer to the window manager to move the window (a press on the application's
    // own title bar).
    void start_window_move() override;
    // A double click on the application's own title bar: maximises or restores the window.
    void titlebar_double_click(bool zoom_allowed, bool minimize_allowed) override;
    void request_attention() override;
    void play_system_bell() override;
    // The window is shown as its options asked when it opens.
    util::Result<void> map_window() override { return {}; }

    // ---- title bar and appearance ----
    void set_title(std::string_view title) override;
    std::string get_title() override { return title_; }
    // The window's class (WM_CLASS), by which the desktop groups it and finds its launcher.
    void set_app_id(std::string_view app_id) override;
    // 1.0 is opaque; the window manager or compositor applies it to the whole window.
    void set_opacity(float opacity);
    // Without a counterpart on this desktop: logged, nothing else.
    void set_edited(bool edited) override;
    void set_document_path(std::optional<std::string> const& path) override;
    void set_traffic_light_position(vorn::Point<vorn::Pixels> position) override;
    void set_tabbing_identifier(std::optional<std::string> const& identifier) override;
    std::optional<std::vector<std::uint8_t>> native_window_state() override;
    void restore_native_window_state(std::vector<std::uint8_t> const& state) override;

    // ---- KeyTarget ----
    std::optional<vorn::DispatchEventResult> dispatch(vorn::PlatformInput input) override;
    bool composing() override;
    bool input_method_prefers_printable_keys() override { return false; }
    std::optional<bool> press_and_hold_enabled() override;
    void insert_text(std::string_view text) override;
    bool send_to_input_method(xcb_key_press_event_t const& press, vorn::KeyDownEvent const& event) override;

private:
    X11Window(LinuxPlatform& platform, vorn::AnyWindowHandle handle, X11WindowParams const& params);
    util::Result<void> create(X11WindowParams const& params);
    void set_hints(X11WindowParams const& params);
    void send_wm_state(std::uint32_t action, X11Atoms::Name first, X11Atoms::Name second = X11Atoms::Count);
    bool has_wm_state(X11Atoms::Name state);
    bool window_manager_running();
    std::shared_ptr<LinuxDisplay> linux_display();

    void frame_tick();
    // Runs the framework's frame and asks for the next one when its answer (or an expose) wants it.
    void run_frame(vorn::RequestFrameOptions options);
    void close();
    void handle_configure(xcb_configure_notify_event_t const& event);
    // An exposure of the rectangle at `x`, `y`, the last of its series when `count` is 0.
    void lose(std::uint16_t sequence, int x, int y, int width, int height, int count);
    void handle_focus(bool focus_in);
    void set_visibility(vorn::WindowVisibility visibility);
    void handle_key(xcb_key_press_event_t const& event);
    // The key path of a key the input method did not take first (or handed back).
    void route_key(xcb_key_press_event_t const& event);
    void handle_pointer(std::uint16_t event_type, void const* event);
    void read_scroll_axes(std::uint16_t device);
    void route_pointer(vorn::PlatformInput input);
    vorn::Point<vorn::Pixels> logical(double x, double y) const;
    // An overlay: whether the pointer is in its input region (or a press that began there is still
    // held) is compared with what it was, and a change is reported to the hover callback.
    void follow_pointer();
    void follow_pointer_later();
    // The last dragged move, repeated every 16 ms while its button stays held
    // (x11_window_synthetic_drag.cpp). Starting one, every release and a drag of files out of the
    // window raise the counter, which ends the one running.
    void start_synthetic_drag(vorn::MouseMoveEvent const& event);
    std::uint64_t raise_synthetic_drag_counter();
    void schedule_synthetic_drag(std::uint64_t id, vorn::MouseMoveEvent const& event);
    void synthetic_drag_tick(std::uint64_t id, vorn::MouseMoveEvent const& event);
    bool button_held_on_server(vorn::MouseButton button) const;
    // Runs on a later turn of the main loop while the window is still open.
    void post(std::move_only_function<void(X11Window&)> work);

    LinuxPlatform& platform_;
    vorn::AnyWindowHandle handle_;
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    xcb_colormap_t colormap_ = 0;
    xcb_visualid_t visual_ = 0;
    bool argb_ = false;
    X11Atoms atoms_;
    std::uint8_t xinput_opcode_ = 0;
    std::shared_ptr<std::atomic<bool>> closed_ = std::make_shared<std::atomic<bool>>(false);
    DeferredWindowOps deferred_;

    // The platform's, which outlives its windows.
    WindowGl* gl_ = nullptr;
    // None for a window drawn offscreen (an overlay of a visual EGL cannot draw to).
    std::unique_ptr<EglSurface> surface_;
    std::unique_ptr<GlRenderer> renderer_;
    // Presents the frames of a software renderer that cannot swap part of a frame; none otherwise.
    std::unique_ptr<X11ImagePresent> image_present_;
    std::unique_ptr<vorn::A11yBridge> a11y_;

    std::string title_;
    float scale_factor_ = 1.0f;
    vorn::Size<vorn::Pixels> content_size_{};
    vorn::Point<std::int32_t> position_{};
    std::optional<vorn::DisplayId> display_id_;
    bool mapped_ = false;
    bool active_ = false;
    vorn::WindowVisibility visibility_ = vorn::WindowVisibility::Hidden;
    vorn::WindowBackgroundAppearance background_ = vorn::WindowBackgroundAppearance::Opaque;
    vorn::Bounds<vorn::Pixels> fullscreen_restore_bounds_{};
    bool present_again_ = false;
    // The framework's frame is running; a frame was wanted from inside it.
    bool running_frame_ = false;
    bool frame_missed_ = false;
    // The server holds none of the window's pixels (not shown yet, or exposed): the next present
    // sends the whole frame.
    bool contents_lost_ = true;
    // Parts of the window whose pixels the server lost (exposures), for a frame presented by image
    // to draw again: its buffer holds only what frames drew, the window the rest.
    std::vector<vorn::Bounds<vorn::DevicePixels>> lost_;
    std::optional<SimpleFullscreenSaved> simple_fullscreen_;
    // The window's bounds on its display when simple full screen began.
    vorn::Bounds<vorn::Pixels> simple_fullscreen_restore_bounds_{};
    // An overlay's input region and whether the pointer is in it (the window takes the pointer);
    // none for other windows.
    std::optional<vorn::OverlayInput> overlay_input_;
    bool follow_pointer_pending_ = false;
    // Drags of files from other applications onto the window.
    std::unique_ptr<XdndTarget> drop_target_;
    // Drags of the writer's files out of the window.
    std::unique_ptr<XdndSource> drag_source_;
    std::unique_ptr<vorn::PlatformInputHandler> input_handler_;
    KeyEventConverter key_converter_;
    std::unique_ptr<WindowInputMethod> input_method_;

    VisibilityReports visibility_reports_;
    KeyStatus key_status_;
    KeyRouter key_router_{*this};
    MouseRouter mouse_router_{false};
    ClickCounter clicks_;
    ScrollValuators scroll_;
    // The scale of the pinch under way at its last report.
    double pinch_scale_ = 1.0;
    std::set<std::uint16_t> scroll_devices_read_;
    std::uint16_t last_pointer_device_ = 0;
    vorn::Point<vorn::Pixels> last_position_{vorn::Pixels(-1.0f), vorn::Pixels(-1.0f)};
    std::optional<vorn::MouseButton> pressed_button_;
    std::uint64_t synthetic_drag_counter_ = 0;

    std::move_only_function<void()> close_callback_;
    vorn::CallbackSlot<bool()> should_close_;
    vorn::CallbackSlot<bool(vorn::RequestFrameOptions)> request_frame_callback_;
    vorn::CallbackSlot<void(vorn::Size<vorn::Pixels>, float)> resize_;
    vorn::CallbackSlot<void()> moved_;
    vorn::CallbackSlot<void()> display_changed_;
    vorn::CallbackSlot<void()> appearance_changed_;
    vorn::CallbackSlot<void(bool)> active_status_changed_;
    vorn::CallbackSlot<void(vorn::WindowVisibility)> visibility_changed_;
    vorn::CallbackSlot<void(bool)> hover_status_changed_;
    vorn::CallbackSlot<vorn::DispatchEventResult(vorn::PlatformInput)> input_;
    vorn::CallbackSlot<std::optional<vorn::WindowControlArea>()> hit_test_window_control_;
};

}  // namespace vorn_linux
