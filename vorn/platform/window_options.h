#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "util/shared_string.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"
#include "vorn/platform/display.h"
#include "vorn/platform/platform_window.h"
#include "vorn/platform/window_bounds.h"

namespace vorn {

struct TitlebarOptions {
    std::optional<util::SharedString> title;
};


// The kinds of window the platform opens; the last is an overlay that takes pointer input only
// within its input region.
enum class WindowKind : std::uint8_t { Normal, PopUp, Floating, Dialog, Utility, Sheet, Overlay };

// What a new window asks for. Members the window layer does not read itself go to the platform
// as they are.
struct WindowOptions {
    // None: the window cascades from the active window, or opens at its display's default place.
    std::optional<WindowBounds> window_bounds;
    std::optional<TitlebarOptions> titlebar;
    bool focus = true;
    bool show = true;
    WindowKind kind = WindowKind::Normal;
    bool is_movable = true;
    bool is_resizable = true;
    bool is_minimizable = true;
    std::optional<DisplayId> display_id;
    WindowBackgroundAppearance window_background = WindowBackgroundAppearance::Opaque;
    std::optional<std::string> app_id;
    std::optional<Size<Pixels>> window_min_size;
    bool back_enabled = false;
    // The shortest time between two forced or animation frames of an inactive window without
    // recent input; none leaves such frames unthrottled.
    std::optional<Duration> idle_frame_interval;
};

// The area used when no display is known.
inline constexpr Bounds<Pixels> fallback_display_area{{}, {Pixels(1536.0f), Pixels(1095.0f)}};

// The size a window opens with on a display when nothing else decides it.
inline constexpr Size<Pixels> default_window_size{Pixels(1024.0f), Pixels(700.0f)};

// Where a display puts a new window: the default size centred in its visible area.
Bounds<Pixels> display_default_bounds(PlatformDisplay const& display);

// Settles a new window's bounds from the active window's (when there is one) or the display's
// default place, moved 25 px right and down so that the new window does not hide the last; an edge
// that would leave the display's visible area snaps the origin back to that area's edge.
WindowBounds cascade_window_bounds(std::optional<WindowBounds> active_window, PlatformDisplay const* display);

}  // namespace vorn
