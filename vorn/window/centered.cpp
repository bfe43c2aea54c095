// Bounds centred on a display.

#include "vorn/window/centered.h"

#include "vorn/app/app.h"
#include "vorn/platform/platform.h"

namespace vorn {

Bounds<Pixels> centered(std::optional<DisplayId> display, Size<Pixels> size, App& app)
{
    // No id and an id that is not found both leave this null, so either way the primary display is
    // tried next.
    std::shared_ptr<PlatformDisplay> found = display ? app.find_display(*display) : nullptr;
    if (!found) {
        found = app.platform().primary_display();
    }
    return centered_on(found ? std::optional<Bounds<Pixels>>(found->bounds()) : std::nullopt, size);
}

}  // namespace vorn
