#pragma once

#include <cstdint>
#include <memory>

#include <xcb/xcb.h>

#include "util/error.h"

namespace vorn_linux {

class EglContext;
class EglSurface;
class InstanceBufferPool;

// What the windows of one X connection draw with: one GL context, which each window draws into
// through an EGL surface of its own, and one pool of instance buffers that every window's renderer
// takes from and returns to (a buffer one window's frame is done with serves the next window's).
// The context is made for one visual, which every window is then made with: the screen's 32-bit
// visual when EGL can draw to it (so a transparent background reaches a compositor), else the
// root's.
class WindowGl {
public:
    static util::Result<std::unique_ptr<WindowGl>> create(xcb_connection_t* connection);
    ~WindowGl();
    WindowGl(WindowGl const&) = delete;
    WindowGl& operator=(WindowGl const&) = delete;

    xcb_visualid_t visual() const { return visual_; }
    // 32 for the visual with alpha, else the root's depth.
    std::uint8_t depth() const { return depth_; }
    bool has_alpha() const { return depth_ == 32; }

    // A window of the visual above; `window` must live as long as the surface does.
    util::Result<std::unique_ptr<EglSurface>> surface_for(xcb_window_t* window);
    // Whether a window's surface can present part of a frame (see `EglContext::swaps_with_damage`).
    bool swaps_with_damage() const;
    std::shared_ptr<InstanceBufferPool> const& instance_buffers() const { return instance_buffers_; }
    // Current without a window's surface: for the windows whose frames go to the server as images,
    // and to release GL objects when no window is left.
    util::Result<void> make_current();

private:
    WindowGl() = default;

    xcb_visualid_t visual_ = 0;
    std::uint8_t depth_ = 0;
    std::unique_ptr<EglContext> context_;
    std::shared_ptr<InstanceBufferPool> instance_buffers_;
};

}  // namespace vorn_linux
