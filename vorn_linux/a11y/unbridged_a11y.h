#pragma once

#include "vorn/a11y/a11y_bridge.h"

namespace vorn_linux {

// A window's bridge when the desktop has no accessibility bus: the framework still builds and
// tests its accessibility tree, but no assistive technology sees it. The missing bus was logged
// once when it was looked for.
class UnbridgedA11y final : public vorn::A11yBridge {
public:
    void init(vorn::A11yAdapter::Activation, vorn::A11yAdapter::ActionHandler, std::move_only_function<void()>) override
    {
        // Never activated, so the tree is never asked for and no action ever arrives.
    }
    void tree_update(vorn::A11yTreeUpdate) override {}
    void update_window_bounds(vorn::A11yRect) override {}
    void update_window_active(bool) override {}
};

}  // namespace vorn_linux
