#pragma once

#include <chrono>
#include <cstdint>

#include <poll.h>
#include <systemd/sd-bus.h>

namespace vorn_linux {

// Whether `bus` holds work its descriptor does not announce: messages a call of ours already read
// into its queue (whatever arrived before the call's reply), messages still waiting to be sent, or
// a pending call whose time is up. On a bus holding none, sd_bus_process would only read an empty
// socket: one system call for nothing on every turn of the loop.
inline bool bus_holds_work(sd_bus* bus)
{
    if ((sd_bus_get_events(bus) & POLLOUT) != 0) {
        return true;
    }
    // An absolute instant on the monotonic clock (the steady clock's), 0 for a message already queued.
    std::uint64_t due = 0;
    if (sd_bus_get_timeout(bus, &due) <= 0) {
        return false;
    }
    return due == 0 || due <= static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                             std::chrono::steady_clock::now().time_since_epoch())
                                                             .count());
}

}  // namespace vorn_linux
