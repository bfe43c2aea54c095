#include "vorn_linux/frame_timers.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/timerfd.h>
#include <unistd.h>

#include "util/log.h"

namespace vorn_linux {

FrameTimers::FrameTimers(EventLoop& loop, std::function<vorn::Duration(vorn::DisplayId)> interval_of,
                         std::function<void(vorn::DisplayId)> on_tick)
    : loop_(loop), interval_of_(std::move(interval_of)), on_tick_(std::move(on_tick))
{
}

FrameTimers::~FrameTimers()
{
    for (auto [display, fd] : fds_) {
        loop_.remove(fd);
        close(fd);
    }
}

bool FrameTimers::start_timer(vorn::DisplayId display)
{
    int fd = fds_.contains(display) ? fds_[display] : timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        util::log::error("vorn_linux::display_link", "could not create display timer: {}", std::strerror(errno));
        return false;
    }
    if (!fds_.contains(display)) {
        fds_[display] = fd;
        loop_.add(fd, [this, display, fd] {
            std::uint64_t expirations = 0;
            if (read(fd, &expirations, sizeof expirations) == sizeof expirations && expirations > 0) {
                on_tick_(display);
            }
        });
    }
    auto interval = std::chrono::duration_cast<std::chrono::nanoseconds>(interval_of_(display)).count();
    itimerspec period{};
    period.it_interval.tv_sec = interval / 1'000'000'000;
    period.it_interval.tv_nsec = interval % 1'000'000'000;
    period.it_value = period.it_interval;
    if (timerfd_settime(fd, 0, &period, nullptr) != 0) {
        util::log::error("vorn_linux::display_link", "could not start display timer: {}", std::strerror(errno));
        return false;
    }
    return true;
}

void FrameTimers::stop_timer(vorn::DisplayId display)
{
    auto it = fds_.find(display);
    if (it == fds_.end()) {
        return;
    }
    // Disarmed, not closed: the next window on this display starts the same timer again.
    itimerspec off{};
    timerfd_settime(it->second, 0, &off, nullptr);
}

}  // namespace vorn_linux
