// The default and cascaded bounds of a new window.

#include "vorn/platform/window_options.h"

namespace vorn {

// Works out where a new window opens. cascade_window_bounds starts from the active window, else
// from the display's default place, else from the fallback area, and changes only the origin: size
// and kind carry over.
Bounds<Pixels> display_default_bounds(PlatformDisplay const& display)
{
    return centered_on(display.visible_bounds(), default_window_size);
}

WindowBounds cascade_window_bounds(std::optional<WindowBounds> active_window, PlatformDisplay const* display)
{
    Bounds<Pixels> const visible = display ? display->visible_bounds() : fallback_display_area;
    WindowBounds base = active_window.value_or(
        WindowBounds{WindowBounds::Kind::Windowed, display ? display_default_bounds(*display) : fallback_display_area});

    Point<Pixels> const proposed{base.bounds.origin.x + px(25), base.bounds.origin.y + px(25)};
    bool const overflows_right = proposed.x + base.bounds.size.width > visible.right();
    bool const overflows_down = proposed.y + base.bounds.size.height > visible.bottom();
    Point<Pixels> origin = proposed;
    if (overflows_right && overflows_down) {
        // With neither window nor display the base fills the fallback area, so the 25 px step
        // overflows both ways and is undone here.
        origin = visible.origin;
    } else if (overflows_right) {
        // The y is the base window's own, without the step.
        origin = {visible.origin.x, base.bounds.origin.y};
    } else if (overflows_down) {
        origin = {base.bounds.origin.x, visible.origin.y};
    }
    return WindowBounds{base.kind, {origin, base.bounds.size}};
}

}  // namespace vorn
