#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/error.h"
#include "util/shared_string.h"
#include "vorn/a11y/a11y_adapter.h"
#include "vorn/app/channel.h"
#include "vorn/app/instant.h"
#include "vorn/geometry/geometry.h"
#include "vorn/input/events.h"
#include "vorn/input/platform_window_input.h"
#include "vorn/platform/appearance.h"
#include "vorn/platform/display.h"
#include "vorn/platform/prompt.h"

namespace vorn {

class PlatformAtlas;
class Scene;

// What shows behind a window's content. Values 3 and 4 have no meaning of their own and are
// treated as transparent.
enum class WindowBackgroundAppearance : std::uint8_t { Opaque = 0, Transparent = 1, Blurred = 2, Sidebar = 5 };

enum class WindowVisibility : std::uint8_t { Visible, PartiallyVisible, Hidden };

// Parts of a client-drawn title bar the window manager treats as its own.
enum class WindowControlArea : std::uint8_t { Drag, Close, Max, Min };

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
    virtual void on_request_frame(std::move_only_function<void(RequestFrameOptions)> callback) = 0;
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
};

}  // namespace vorn
