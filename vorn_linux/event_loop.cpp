// The main thread's epoll loop.

#include "vorn_linux/event_loop.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/epoll.h>
#include <unistd.h>

#include "util/fatal.h"

namespace vorn_linux {

// Waits on descriptors with epoll and calls the handler stored for each one reported ready. A turn
// runs the before-wait callbacks, waits once and dispatches at most 16 events; `run` repeats turns
// until `stopped_` is set. Failing to create the epoll or to add a descriptor is fatal.
EventLoop::EventLoop() : epoll_fd_(epoll_create1(EPOLL_CLOEXEC))
{
    if (epoll_fd_ < 0) {
        util::fatal(std::string("could not create the event loop's epoll: ") + std::strerror(errno));
    }
}

EventLoop::~EventLoop() { close(epoll_fd_); }

void EventLoop::add(int fd, std::function<void()> on_readable)
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event) != 0) {
        util::fatal(std::string("could not watch a descriptor in the event loop: ") + std::strerror(errno));
    }
    handlers_[fd] = std::move(on_readable);
}

void EventLoop::remove(int fd)
{
    if (handlers_.erase(fd)) {
        epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
    }
}

int EventLoop::turn(int timeout_ms)
{
    for (auto const& before_wait : before_wait_) {
        before_wait();
        // A callback may stop the loop; returning here avoids a wait that might never end.
        if (stopped_) {
            return 0;
        }
    }
    epoll_event events[16];
    if (waits_) {
        waits_();
    }
    int n = epoll_wait(epoll_fd_, events, 16, timeout_ms);
    // Read before `woke_`, whose own calls may change it.
    int const wait_error = n < 0 ? errno : 0;
    if (woke_) {
        woke_();
    }
    if (n < 0) {
        // A signal interrupted the wait, which counts as a turn without events.
        if (wait_error == EINTR) {
            return 0;
        }
        util::fatal(std::string("the event loop's wait failed: ") + std::strerror(wait_error));
    }
    for (int i = 0; i < n; ++i) {
        // A handler may remove another descriptor of this batch: look each one up again.
        auto it = handlers_.find(events[i].data.fd);
        if (it != handlers_.end()) {
            // Copied because a handler may remove its own descriptor, which would destroy the
            // stored function while it runs.
            auto handler = it->second;
            handler();
        }
    }
    return n;
}

void EventLoop::run()
{
    stopped_ = false;
    while (!stopped_) {
        turn(-1);
    }
}

}  // namespace vorn_linux
