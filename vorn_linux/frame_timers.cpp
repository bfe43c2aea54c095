// The per-display frame timer fds.

#include "vorn_linux/frame_timers.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/timerfd.h>
#include <unistd.h>

#include "util/log.h"
#include "vorn_linux/timerfd_time.h"

namespace vorn_linux {

FrameTimers::FrameTimers(EventLoop& loop, std::function<vorn::Duration(vorn::DisplayId)> interval_of,
                         std::function<void(vorn::DisplayId)> on_tick)
    : loop_(loop), interval_of_(std::move(interval_of)), on_tick_(std::move(on_tick))
{
}

FrameTimers::~FrameTimers()
{
    for (auto const& [display, timer] : timers_) {
        loop_.remove(timer.fd);
        close(timer.fd);
    }
}

bool FrameTimers::start_timer(vorn::DisplayId display)
{
    auto it = timers_.find(display);
    if (it == timers_.end()) {
        int const fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0) {
            util::log::error("vorn_linux::display_link", "could not create display timer: {}", std::strerror(errno));
            return false;
        }
        it = timers_.emplace(display, Timer{fd, std::nullopt}).first;
        loop_.add(fd, [this, display, fd] {
            std::uint64_t expirations = 0;
            if (read(fd, &expirations, sizeof expirations) == sizeof expirations && expirations > 0) {
                timers_[display].last_tick = std::chrono::steady_clock::now();
                on_tick_(display);
            }
        });
    }
    Timer const& timer = it->second;
    auto const interval = std::chrono::duration_cast<std::chrono::nanoseconds>(interval_of_(display));
    // A request after a quiet spell (a caret's step, a key) draws in the same wake-up as what
    // asked, rather than waking the main thread again an interval later. steady_clock is
    // CLOCK_MONOTONIC here, so its time is the timer's absolute time.
    auto const now = std::chrono::steady_clock::now();
    auto first = timer.last_tick ? std::max(*timer.last_tick + interval, now) : now;
    itimerspec period{};
    period.it_interval = timespec_of(interval);
    period.it_value = timespec_of(first.time_since_epoch());
    if (timerfd_settime(timer.fd, TFD_TIMER_ABSTIME, &period, nullptr) != 0) {
        util::log::error("vorn_linux::display_link", "could not start display timer: {}", std::strerror(errno));
        return false;
    }
    return true;
}

void FrameTimers::stop_timer(vorn::DisplayId display)
{
    auto it = timers_.find(display);
    if (it == timers_.end()) {
        return;
    }
    // Disarmed, not closed: the next window on this display starts the same timer again.
    itimerspec off{};
    timerfd_settime(it->second.fd, 0, &off, nullptr);
}

}  // namespace vorn_linux
