#pragma once

// Debian's xcompmgr on a test's X server, for the windows that need a compositing manager (an
// overlay refuses to open without one).

#include <string>

#include <sys/types.h>

struct xcb_connection_t;

namespace vorn_linux::testing {

class Compositor {
public:
    // Started on `display`; `watch` is a connection to the same server, to see it take the
    // screen's compositing selection. `running()` is false when it did not within five seconds.
    Compositor(std::string const& display, xcb_connection_t* watch);
    ~Compositor();
    Compositor(Compositor const&) = delete;
    Compositor& operator=(Compositor const&) = delete;

    bool running() const { return running_; }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace vorn_linux::testing
