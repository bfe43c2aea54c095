#pragma once

#include <functional>

#include "vorn/a11y/a11y_adapter.h"

namespace vorn {

// A platform window's link to the desktop's assistive technology: installed once per window with
// the framework's callbacks, then fed every tree update.
class A11yBridge {
public:
    virtual ~A11yBridge() = default;
    virtual void init(A11yAdapter::Activation activation, A11yAdapter::ActionHandler action,
                      std::move_only_function<void()> deactivation) = 0;
    virtual void tree_update(A11yTreeUpdate update) = 0;
    // The window's frame on the screen, in device pixels: where assistive technology finds nodes.
    virtual void update_window_bounds(A11yRect bounds) = 0;
    // The window became the active one, or stopped being it.
    virtual void update_window_active(bool active) = 0;
};

}  // namespace vorn
