#pragma once

#include "vorn/a11y/a11y_bridge.h"

namespace vorn_linux {

// There is no AT-SPI bridge yet: the framework still builds and tests its accessibility tree, but
// no assistive technology sees it. Saying so once per run keeps the log readable with many windows.
class UnbridgedA11y final : public vorn::A11yBridge {
public:
    void init(vorn::A11yAdapter::Activation activation, vorn::A11yAdapter::ActionHandler action,
              std::move_only_function<void()> deactivation) override;
    void tree_update(vorn::A11yTreeUpdate update) override;
    void update_window_bounds(vorn::A11yRect bounds) override;
};

}  // namespace vorn_linux
