#pragma once

#include <cstdint>
#include <mutex>

#include "util/error.h"

namespace vorn {

// How the application presents itself: a regular application with windows on the taskbar, or an
// accessory that works without any (started without windows, or switched to that at run time).
enum class ActivationPolicy : std::uint8_t { Regular = 0, Accessory = 1 };

// The activation policy the application asked for, and when it takes effect: before the event
// loop runs it is only kept, and the loop applies it at launch; afterwards each change applies at
// once. A headless platform has no desktop to apply it to.
class ActivationState {
public:
    explicit ActivationState(bool headless) : headless_(headless) {}

    // Keeps `policy`; answers whether the platform must apply it now.
    bool set_policy(ActivationPolicy policy);
    // The switch `request_windowing` asks for, or why there is nothing to switch.
    util::Result<ActivationPolicy> windowing_switch(bool windowed) const;
    // True while the application is a regular one on a desktop.
    bool graphical_environment() const;

    ActivationPolicy policy() const;
    void set_running(bool running);

private:
    mutable std::mutex mutex_;
    bool const headless_;
    bool running_ = false;
    ActivationPolicy policy_ = ActivationPolicy::Regular;
};

}  // namespace vorn
