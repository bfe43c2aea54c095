// Opening an X11 window for the platform.

#include "util/try.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/window/x11_window.h"
#include "vorn_linux/window/x11_window_options.h"

namespace vorn_linux {

// Turns the framework's options into X11 parameters and opens the window with them; ORLITH_TRY
// passes a failed open on to the caller before the pointer is moved out of the result.
util::Result<std::shared_ptr<vorn::PlatformWindow>> LinuxPlatform::open_window(vorn::AnyWindowHandle handle,
                                                                               vorn::WindowOptions const& options)
{
    auto window = X11Window::open(*this, handle, x11_window_params(options));
    ORLITH_TRY(window);
    return std::shared_ptr<vorn::PlatformWindow>(std::move(*window));
}

}  // namespace vorn_linux
