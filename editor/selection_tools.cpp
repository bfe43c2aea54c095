// The selection tools' entering motion.

#include "editor/tools.h"

#include <chrono>

#include "ui/motion/motion.h"

namespace editor::selection_tools {

// Wraps the toolbar, which it takes over, in a 180 ms motion that ends at `resting`, under one
// fixed id; `skip` is passed on to the motion.
vorn::AnyElement entering(vorn::AnyElement toolbar, bool skip)
{
    ui::motion::Motion const rise{{0.0f, 1.0f, 4.0f, ui::motion::Origin::Center}, ui::motion::resting};
    ui::motion::Timing const timing{{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(180)};
    return ui::motion::animate_any("selection-tools", std::move(toolbar), rise, timing, skip);
}

}  // namespace editor::selection_tools
