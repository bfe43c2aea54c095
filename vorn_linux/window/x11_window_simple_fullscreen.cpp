// Simple full screen of an X11 window: what the window keeps while its content covers its display.

#include <cmath>

#include "vorn_linux/window/x11_window.h"
#include "vorn_linux/x11_displays.h"

namespace vorn_linux {

void X11Window::toggle_simple_fullscreen()
{
    post([](X11Window& self) {
        if (self.simple_fullscreen_) {
            leave_simple_fullscreen(self.connection_, self.window_, *self.simple_fullscreen_);
            self.simple_fullscreen_.reset();
            return;
        }
        auto display = self.linux_display();
        if (!display) {
            return;  // no display to cover: nothing changes
        }
        auto const& monitor = display->info().desktop_bounds;
        auto edge = [](vorn::Pixels p) { return std::lround(p.value); };
        // The frame is already relative to the display.
        vorn::Bounds<vorn::Pixels> const restore = self.bounds();
        self.simple_fullscreen_ = enter_simple_fullscreen(
            self.connection_, self.window_,
            {std::int16_t(edge(monitor.origin.x)), std::int16_t(edge(monitor.origin.y)),
             std::uint16_t(edge(monitor.size.width)), std::uint16_t(edge(monitor.size.height))});
        if (self.simple_fullscreen_) {
            self.simple_fullscreen_restore_bounds_ = restore;
        }
    });
}

}  // namespace vorn_linux
