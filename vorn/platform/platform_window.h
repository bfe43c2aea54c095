#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"
#include "util/shared_string.h"
#include "vorn/a11y/a11y_adapter.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"
#include "vorn/input/events.h"
#include "vorn/input/platform_window_input.h"
#include "vorn/platform/appearance.h"
#include "vorn/platform/display.h"
#include "vorn/platform/prompt.h"
#include "vorn/platform/window_bounds.h"

namespace vorn {

class PlatformAtlas;
class Scene;

// What shows behind a window's content. Values 3 and 4 have no meaning of their own and are
// treated as transparent.
enum class WindowBackgroundAppearance : std::uint8_t { Opaque = 0, Transparent = 1, Blurred = 2, Sidebar = 5 };

enum class WindowVisibility : std::uint8_t { Visible, PartiallyVisible, Hidden };

// Parts of a client-drawn title bar that are the window's own rather than its content's. The
// platform moves the window from a press on `Drag` itself; `Move` is a title bar that starts the
// move on its own (once the pointer moves with the button held), so the platform leaves its
// presses to it.
enum class WindowControlArea : std::uint8_t { Drag, Close, Max, Min, Move };

// Room taken from the window's edges by client-side decorations.
struct WindowInsets {
    Edges<Pixels> insets{};
};

// What the platform asks of one frame request.
struct RequestFrameOptions {
    // Present the last frame even when nothing changed.
    bool require_presentation = false;
    // Draw every view afresh.
    bool force_render = false;
};

// A window of the operating system as the window layer sees it. Each notification slot keeps one
// callback, called on the main thread; registering again replaces it.
class PlatformWindow : public PlatformWindowInput {
public:
    // ---- notifications ----
    virtual void on_close(std::move_only_function<void()> callback) = 0;
    // The callback answers whether the window still has something to draw once its frame is
    // done: a change that came after the frame read its state, a frame it skipped or put off. A
    // platform asks again on that answer alone; what the window asked for while the frame ran
    // is answered by the frame or by that answer.
    virtual void on_request_frame(std::move_only_function<bool(RequestFrameOptions)> callback) = 0;
    virtual void on_resize(std::move_only_function<void(Size<Pixels>, float)> callback) = 0;
    virtual void on_moved(std::move_only_function<void()> callback) = 0;
    virtual void on_display_changed(std::move_only_function<void()> callback) = 0;
    virtual void on_appearance_changed(std::move_only_function<void()> callback) = 0;
    virtual void on_active_status_change(std::move_only_function<void(bool)> callback) = 0;
    virtual void on_visibility_change(std::move_only_function<void(WindowVisibility)> callback) = 0;
    virtual void on_hover_status_change(std::move_only_function<void(bool)> callback) = 0;
    virtual void on_input(std::move_only_function<DispatchEventResult(PlatformInput)> callback) = 0;
    // Slots a platform may never call; one that has nothing to report releases the callback.
    virtual void on_needs_redraw(std::move_only_function<void()>) {}
    virtual void on_insets_changed(std::move_only_function<void(WindowInsets)>) {}
    virtual void on_platform_notice(std::move_only_function<void()>) {}
    virtual void on_hit_test_window_control(std::move_only_function<std::optional<WindowControlArea>()>) {}
    // Native window tabs; a platform without them never calls these.
    virtual void on_move_tab_to_new_window(std::move_only_function<void()>) {}
    virtual void on_merge_all_windows(std::move_only_function<void()>) {}
    virtual void on_select_next_tab(std::move_only_function<void()>) {}
    virtual void on_select_previous_tab(std::move_only_function<void()>) {}
    virtual void on_toggle_tab_bar(std::move_only_function<void()>) {}

    // ---- frames ----
    // A callable that asks the platform for a frame, when the platform has one.
    virtual std::optional<std::function<void()>> frame_request_waker() { return std::nullopt; }
    virtual bool requires_full_redraw() { return false; }
    // Renders and presents the scene.
    virtual void draw(Scene const& scene) = 0;
    virtual PlatformAtlas& sprite_atlas() = 0;
    // Whether glyphs may be drawn as per-channel (subpixel) sprites.
    virtual bool supports_subpixel_text() { return false; }

    // ---- state ----
    virtual std::shared_ptr<PlatformDisplay> display() = 0;
    virtual Point<Pixels> mouse_position() = 0;
    virtual float scale_factor() = 0;
    virtual WindowAppearance appearance() = 0;
    virtual bool is_active() = 0;
    virtual bool is_hovered() = 0;
    virtual WindowVisibility visibility() { return WindowVisibility::Visible; }
    virtual WindowBackgroundAppearance background_appearance() = 0;
    virtual void set_background_appearance(WindowBackgroundAppearance appearance) = 0;
    virtual bool tab_bar_visible() { return false; }

    // ---- the window on the desktop ----
    // Asked when the writer or the desktop asks the window to close; the window closes only when it
    // answers true. A platform that never asks drops it.
    virtual void on_should_close(std::move_only_function<bool()>) {}
    // The window's frame relative to the top-left corner of its display.
    virtual Bounds<Pixels> bounds() { return {{}, content_size()}; }
    virtual bool is_maximized() { return false; }
    // The frame, or the bounds a full-screen window returns to.
    virtual WindowBounds window_bounds() { return WindowBounds::windowed(bounds()); }
    virtual WindowBounds inner_window_bounds() { return window_bounds(); }
    virtual Bounds<Pixels> visual_viewport_bounds() { return {{}, content_size()}; }
    // Requests that make the desktop act on the window; a platform may carry them out later.
    virtual void resize(Size<Pixels>) {}
    virtual void activate() {}
    virtual void request_attention() {}
    virtual void minimize() {}
    virtual void zoom() {}
    virtual void toggle_fullscreen() {}
    virtual bool is_fullscreen() { return false; }
    // Full screen of the framework's own: a borderless window over its whole display.
    virtual void toggle_simple_fullscreen() {}
    virtual bool is_simple_fullscreen() { return false; }
    // Hands a press on an application-drawn title bar to the desktop, which moves the window.
    virtual void start_window_move() {}
    // A double click on an application-drawn title bar.
    virtual void titlebar_double_click(bool /*zoom_allowed*/, bool /*minimize_allowed*/) {}
    virtual void play_system_bell() {}
    // Shows the window once the framework has registered its callbacks.
    virtual util::Result<void> map_window() { return {}; }

    // ---- title bar ----
    virtual void set_title(std::string_view) {}
    virtual std::string get_title() { return {}; }
    virtual void set_app_id(std::string_view) {}
    virtual void set_edited(bool) {}
    virtual void set_document_path(std::optional<std::string> const&) {}
    virtual void set_traffic_light_position(Point<Pixels>) {}
    virtual void set_tabbing_identifier(std::optional<std::string> const&) {}
    // The desktop's own saved state of the window (none where the desktop keeps none).
    virtual std::optional<std::vector<std::uint8_t>> native_window_state() { return std::nullopt; }
    virtual void restore_native_window_state(std::vector<std::uint8_t> const&) {}

    // ---- prompts ----
    // A native prompt, or none when the platform has none; the framework then draws its own.
    virtual std::optional<PromptReceiver> prompt(PromptLevel, util::SharedString const&,
                                                 std::optional<util::SharedString> const&, std::vector<PromptButton> const&)
    {
        return std::nullopt;
    }

    // ---- accessibility ----
    // The activation callback gives the whole tree when assistive technology first asks.
    virtual void a11y_init(A11yAdapter::Activation activation, A11yAdapter::ActionHandler action,
                           std::move_only_function<void()> deactivation) = 0;
    virtual void a11y_tree_update(A11yTreeUpdate update) = 0;
    // Whether the platform keeps the tree it was sent and applies each update to it, so that an
    // update may leave out the nodes the last one sent unchanged; else each holds the whole tree.
    virtual bool a11y_keeps_tree() const { return false; }
};

}  // namespace vorn
