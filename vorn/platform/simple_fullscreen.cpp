// Counting the windows in simple full screen.

#include "vorn/platform/simple_fullscreen.h"

namespace vorn {

bool SimpleFullscreenCount::enter()
{
    std::lock_guard lock(mutex_);
    // The count is either empty or at least 1; a zero is never stored, so any value means another
    // window entered first.
    if (count_) {
        ++*count_;
        return false;
    }
    count_ = 1;
    return true;
}

bool SimpleFullscreenCount::leave()
{
    std::lock_guard lock(mutex_);
    if (!count_) {
        return false;
    }
    std::size_t const before = *count_;
    // From 2 it drops to 1 and answers false; from 1 it empties, so the next enter() is a first
    // one again.
    if (before < 2) {
        count_.reset();
        return true;
    }
    *count_ = before - 1;
    return false;
}

std::size_t SimpleFullscreenCount::windows() const
{
    std::lock_guard lock(mutex_);
    return count_.value_or(0);
}

}  // namespace vorn
