#pragma once

#include <functional>
#include <map>
#include <vector>

namespace vorn_linux {

// The main thread's loop: epoll over the file descriptors that can wake it (the X connection, the
// main queue's eventfd, timer fds, the signal fd, the D-Bus connections), calling each one's
// handler when it is readable. Main thread only.
class EventLoop {
public:
    EventLoop();
    ~EventLoop();
    EventLoop(EventLoop const&) = delete;
    EventLoop& operator=(EventLoop const&) = delete;

    // Calls `on_readable` whenever `fd` is readable, until it is removed. The loop does not own fd.
    void add(int fd, std::function<void()> on_readable);
    // Runs before every wait: for work already read from a descriptor into a library's own queue
    // (xcb reads events while it waits for a reply, sd-bus queues signals that arrive during a
    // call), which no readable descriptor would announce.
    void add_before_wait(std::function<void()> before_wait) { before_wait_.push_back(std::move(before_wait)); }
    // Runs `waits` right before the wait itself, after every other hook, and `woke` right after it,
    // before any handler: for what must know whether the loop is asleep (the dispatcher fires the
    // main thread's timers itself only then).
    void set_around_wait(std::function<void()> waits, std::function<void()> woke)
    {
        waits_ = std::move(waits);
        woke_ = std::move(woke);
    }
    void remove(int fd);

    // Waits and handles until `stop` is called (by a handler).
    void run();
    // Handles what is ready now, waiting at most `timeout_ms` (-1: until something is); answers
    // how many descriptors were handled.
    int turn(int timeout_ms);
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

private:
    int epoll_fd_;
    std::map<int, std::function<void()>> handlers_;
    std::vector<std::function<void()>> before_wait_;
    std::function<void()> waits_;
    std::function<void()> woke_;
    bool stopped_ = false;
};

}  // namespace vorn_linux
