#pragma once

#include <atomic>
#include <mutex>

#include "vorn/style/cursor_style.h"

namespace vorn {

// The pointer the application shows over its windows: the style last asked for, and whether it is
// hidden until the pointer next moves. Each change answers whether the windows must be told, so a
// repeated request costs the window system nothing. The visibility flag is atomic because window
// event handlers clear it without the platform's lock.
class CursorState {
public:
    // Records `style`; true when it differs from the one shown.
    bool set_style(CursorStyle style)
    {
        std::lock_guard lock(mutex_);
        if (style_ == style) {
            return false;
        }
        style_ = style;
        return true;
    }
    CursorStyle style() const
    {
        std::lock_guard lock(mutex_);
        return style_;
    }

    // True when the pointer was shown and must now be hidden.
    bool hide() { return visible_.exchange(false); }
    // The pointer moved: true when it was hidden and must be shown again.
    bool pointer_moved() { return !visible_.exchange(true); }
    bool visible() const { return visible_.load(); }

private:
    mutable std::mutex mutex_;
    CursorStyle style_ = CursorStyle::Arrow;
    std::atomic<bool> visible_ = true;
};

}  // namespace vorn
