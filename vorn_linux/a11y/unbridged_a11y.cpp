#include "vorn_linux/a11y/unbridged_a11y.h"

#include <atomic>

#include "util/log.h"

namespace vorn_linux {

void UnbridgedA11y::init(vorn::A11yAdapter::Activation, vorn::A11yAdapter::ActionHandler,
                         std::move_only_function<void()>)
{
    static std::atomic<bool> logged = false;
    if (!logged.exchange(true)) {
        util::log::info("vorn_linux::a11y", "no accessibility bridge on Linux yet: assistive technology does not "
                                            "see the windows");
    }
    // Never activated, so the tree is never asked for and no action ever arrives.
}

void UnbridgedA11y::tree_update(vorn::A11yTreeUpdate) {}

void UnbridgedA11y::update_window_bounds(vorn::A11yRect) {}

}  // namespace vorn_linux
