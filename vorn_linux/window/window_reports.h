#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "vorn/base/runtime.h"
#include "vorn/platform/platform_window.h"
#include "vorn/platform/window_bounds.h"

namespace vorn_linux {

// What the window has told the framework about its visibility. Registering a callback takes the
// current visibility as already known, so the first report is the next change; after that only
// changes are reported, however many notices the window manager sends.
class VisibilityReports {
public:
    void registered(vorn::WindowVisibility current) { last_ = current; }
    // The visibility to report after a notice, when a callback is registered and it changed.
    std::optional<vorn::WindowVisibility> changed(vorn::WindowVisibility now);

private:
    std::optional<vorn::WindowVisibility> last_;
};

// What happens when the window gains keyboard focus. The first time, the frame being drawn for the
// newly shown window is enough; every later time one frame is drawn at once, before the framework
// hears of the change, so a window coming back to the front never shows a stale frame. A focus
// notice that is already out of date (the window lost focus again since) reports nothing.
class KeyStatus {
public:
    enum class OnFocus : std::uint8_t { Ignore, Report, DrawThenReport };

    OnFocus became_key(bool still_key);
    bool became_key_before() const { return became_key_before_; }

private:
    bool became_key_before_ = false;
};

// Window operations that make the window manager act on the window (activate, zoom, resize, full
// screen) run on a later turn of the main loop, never on the caller's stack; one that finds the
// window closed by then does nothing.
class DeferredWindowOps {
public:
    DeferredWindowOps(std::shared_ptr<vorn::PlatformDispatcher> dispatcher, std::shared_ptr<std::atomic<bool>> closed)
        : dispatcher_(std::move(dispatcher)), closed_(std::move(closed))
    {
    }

    void defer(std::move_only_function<void()> operation);

private:
    std::shared_ptr<vorn::PlatformDispatcher> dispatcher_;
    std::shared_ptr<std::atomic<bool>> closed_;
};

// Where a window returns to from full screen: its frame when full screen began, relative to the
// top-left corner of the monitor it was on. Kept while the window is full screen, reported as the
// window's full-screen bounds; without a monitor the fallback area is used.
struct RestoreBounds {
    static vorn::Bounds<vorn::Pixels> of(vorn::Bounds<vorn::Pixels> frame,
                                         std::optional<vorn::Bounds<vorn::Pixels>> monitor);
};

// The bounds the framework reads: the restore bounds while in the window manager's full screen (as
// full-screen bounds), the bounds from before simple full screen while in it (as windowed bounds,
// so a window saved then reopens at its place rather than over the whole display), the frame
// otherwise.
vorn::WindowBounds window_bounds(vorn::Bounds<vorn::Pixels> frame, bool fullscreen,
                                 vorn::Bounds<vorn::Pixels> fullscreen_restore_bounds,
                                 std::optional<vorn::Bounds<vorn::Pixels>> simple_fullscreen_restore_bounds);

}  // namespace vorn_linux
