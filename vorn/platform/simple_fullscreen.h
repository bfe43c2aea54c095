#pragma once

#include <cstddef>
#include <mutex>
#include <optional>

namespace vorn {

// How many of the application's windows are in simple full screen (a borderless window over its
// whole display, without the desktop's own full-screen mode), so that what the application
// changes for all of them is changed when the first enters and put back when the last leaves.
class SimpleFullscreenCount {
public:
    // A window enters; true when it is the first, and the caller saves and changes what the
    // application shows around its windows.
    bool enter();
    // A window leaves (or closes while in simple full screen); true when it was the last, and the
    // caller puts back what the first one saved. A leave with no window counted does nothing.
    bool leave();
    std::size_t windows() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::size_t> count_;
};

}  // namespace vorn
