// What a window reports to the framework: visibility, activation and bounds.

#include "vorn_linux/window/window_reports.h"

#include "vorn/base/runtime.h"

namespace vorn_linux {

// Decides what the framework should hear about a window. The visibility and focus classes remember
// what was last reported and return a decision for the caller to carry out; deferred operations
// test a shared closed flag when they run, and the bounds functions keep no state.
std::optional<vorn::WindowVisibility> VisibilityReports::changed(vorn::WindowVisibility now)
{
    if (!last_ || *last_ == now) {
        return std::nullopt;
    }
    last_ = now;
    return now;
}

KeyStatus::OnFocus KeyStatus::became_key(bool still_key)
{
    // A stale notice leaves the flag unset, so the next real focus still counts as the first.
    if (!still_key) {
        return OnFocus::Ignore;
    }
    if (!became_key_before_) {
        became_key_before_ = true;
        return OnFocus::Report;
    }
    return OnFocus::DrawThenReport;
}

void DeferredWindowOps::defer(std::move_only_function<void()> operation)
{
    // The closure holds its own share of the flag, so it can run after this object is gone.
    dispatcher_->dispatch_on_main_thread(vorn::Runnable::from_fn(
        [closed = closed_, operation = std::move(operation)]() mutable {
            if (!closed->load()) {
                operation();
            }
        },
        dispatcher_->now()));
}

vorn::Bounds<vorn::Pixels> RestoreBounds::of(vorn::Bounds<vorn::Pixels> frame,
                                             std::optional<vorn::Bounds<vorn::Pixels>> monitor)
{
    if (!monitor) {
        return {{}, {vorn::Pixels(1536.0f), vorn::Pixels(1095.0f)}};
    }
    // A frame at x 2000 on a monitor starting at x 1920 gives x 80.
    return {frame.origin - monitor->origin, frame.size};
}

vorn::WindowBounds window_bounds(vorn::Bounds<vorn::Pixels> frame, bool fullscreen,
                                 vorn::Bounds<vorn::Pixels> fullscreen_restore_bounds,
                                 std::optional<vorn::Bounds<vorn::Pixels>> simple_fullscreen_restore_bounds)
{
    if (fullscreen) {
        return vorn::WindowBounds::fullscreen(fullscreen_restore_bounds);
    }
    return vorn::WindowBounds::windowed(simple_fullscreen_restore_bounds.value_or(frame));
}

}  // namespace vorn_linux
