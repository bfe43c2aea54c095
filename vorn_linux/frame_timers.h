#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>

#include "vorn/base/runtime.h"
#include "vorn/platform/frame_registry.h"
#include "vorn_linux/event_loop.h"

namespace vorn_linux {

// One timer fd per display in the event loop, firing at the display's refresh rate. Expirations
// that pile up while the main thread is busy count as one tick, so frames never queue up.
class FrameTimers final : public vorn::DisplayTimers {
public:
    // `interval_of` answers a display's frame interval; `on_tick` runs on the main thread.
    FrameTimers(EventLoop& loop, std::function<vorn::Duration(vorn::DisplayId)> interval_of,
                std::function<void(vorn::DisplayId)> on_tick);
    ~FrameTimers() override;

    // A display that has not ticked for an interval ticks at once; one that ticked more recently
    // ticks an interval after its last tick, so restarting never paces frames faster.
    bool start_timer(vorn::DisplayId display) override;
    void stop_timer(vorn::DisplayId display) override;

private:
    struct Timer {
        int fd = -1;
        std::optional<std::chrono::steady_clock::time_point> last_tick;
    };

    EventLoop& loop_;
    std::function<vorn::Duration(vorn::DisplayId)> interval_of_;
    std::function<void(vorn::DisplayId)> on_tick_;
    std::map<vorn::DisplayId, Timer> timers_;
};

}  // namespace vorn_linux
