#pragma once

#include <optional>

#include "vorn/app/app.h"
#include "vorn/base/runtime.h"
#include "vorn/base/window_handle.h"
#include "vorn/platform/platform.h"
#include "vorn/platform/platform_window.h"

namespace vorn {

class Window;

// The interval at which the display the window is on ticks frames, the unrated one where it tells
// none: what a step drawn from the clock waits for the next.
Duration refresh_interval(Window const& window, App const& app);

// At most one drawing frame this often while the system runs hot.
inline constexpr Duration thermal_frame_interval = std::chrono::nanoseconds(16'667'000);

// The shortest time between two drawing frames, none when they are not throttled: an inactive
// window without recent input draws at most once per idle interval (when it has one); otherwise
// frames are throttled only while the system is thermally serious or critical.
std::optional<Duration> minimum_frame_interval(bool active, bool recent_input, std::optional<ThermalState> thermal,
                                               std::optional<Duration> idle_frame_interval);

// The platform's frame requests of one window. Each is deferred while another draw runs on this
// thread, skipped when it comes too early, or it draws and presents, only presents, or does
// nothing; then it answers whether the window still has something to do (a deferred or skipped
// request has), which is the platform's word to ask for another frame.
class FrameRequests {
public:
    FrameRequests(AsyncApp app, AnyWindowHandle window, std::optional<Duration> idle_frame_interval);
    bool operator()(RequestFrameOptions options);

private:
    // Whether the request comes too soon after the last frame.
    bool throttled(bool force, std::optional<ThermalState> thermal, Instant now);

    AsyncApp app_;
    AnyWindowHandle window_;
    std::optional<Duration> idle_frame_interval_;
    std::optional<Instant> last_frame_time_;
    // A forced request that was deferred or skipped forces the next one that draws.
    bool deferred_force_render_ = false;
};

}  // namespace vorn
