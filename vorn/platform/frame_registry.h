#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "vorn/platform/display.h"

namespace vorn {

// What paces a display's frames: one timer per display at its refresh rate.
class DisplayTimers {
public:
    virtual ~DisplayTimers() = default;
    // Starts the display's timer; false when it cannot run (the platform logs why).
    virtual bool start_timer(DisplayId display) = 0;
    virtual void stop_timer(DisplayId display) = 0;
};

// Which windows want frames from which display. A display's timer runs while at least one window
// is registered with it and stops when the last one leaves; the entry stays for the next window.
// Ticks are coalesced per window: however many arrive before the loop steps the windows, each
// window draws once. Main thread only.
class FrameRegistry {
public:
    using WindowKey = std::uint64_t;

    explicit FrameRegistry(DisplayTimers& timers) : timers_(timers) {}

    // Registers the window with the display, replacing a registration with another display and
    // keeping one with the same display (its timer runs on undisturbed). Answers whether the
    // window is now registered (false when the display's timer could not start).
    bool start(WindowKey window, DisplayId display);
    // Removes the window's registration; the display's timer stops with its last window.
    void stop(WindowKey window);

    // A tick of the display's timer: every window registered with it is due for one frame.
    void tick(DisplayId display);
    // The windows due for a frame, once each, in registration order; they are no longer due.
    std::vector<WindowKey> take_due();

    std::optional<DisplayId> display_of(WindowKey window) const;
    std::optional<std::uint64_t> subscriber_id(WindowKey window) const;
    bool running(DisplayId display) const;

private:
    struct Subscriber {
        WindowKey window;
        std::uint64_t id;
    };
    struct Entry {
        std::vector<Subscriber> subscribers;
        bool running = false;
    };
    struct Registration {
        DisplayId display;
        std::uint64_t id;
    };

    DisplayTimers& timers_;
    std::map<DisplayId, Entry> entries_;
    std::map<WindowKey, Registration> registrations_;
    std::vector<WindowKey> due_;
    std::uint64_t next_subscriber_id_ = 0;
};

}  // namespace vorn
