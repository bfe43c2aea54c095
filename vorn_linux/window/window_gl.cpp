#include "vorn_linux/window/window_gl.h"

#include <algorithm>
#include <optional>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "vorn_linux/gpu/egl_context.h"
#include "vorn_linux/gpu/gl_renderer.h"

namespace vorn_linux {

namespace {

// The 32-bit TrueColor visual of the screen (with alpha), when the server has one.
std::optional<xcb_visualid_t> argb_visual(xcb_screen_t* screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        if (depths.data->depth != 32) {
            continue;
        }
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                return visuals.data->visual_id;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

util::Result<std::unique_ptr<WindowGl>> WindowGl::create(xcb_connection_t* connection)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    std::unique_ptr<WindowGl> gl(new WindowGl);
    gl->visual_ = screen->root_visual;
    gl->depth_ = screen->root_depth;
    auto const drawable = EglContext::window_visuals(EGL_PLATFORM_XCB_EXT, connection);
    if (auto visual = argb_visual(screen);
        visual && std::find(drawable.begin(), drawable.end(), int(*visual)) != drawable.end()) {
        gl->visual_ = *visual;
        gl->depth_ = 32;
    }
    auto context = EglContext::create_for_windows(EGL_PLATFORM_XCB_EXT, connection, int(gl->visual_));
    if (!context) {
        return std::unexpected(std::move(context.error()).context("windows have no GL context"));
    }
    gl->context_ = std::move(*context);
    gl->instance_buffers_ = make_gl_instance_buffer_pool();
    return gl;
}

WindowGl::~WindowGl()
{
    // The pooled buffers are GL buffers of the context: they go while it is current.
    if (context_ && context_->make_current()) {
        instance_buffers_.reset();
    }
}

util::Result<std::unique_ptr<EglSurface>> WindowGl::surface_for(xcb_window_t* window)
{
    return context_->create_window_surface(window);
}

util::Result<void> WindowGl::make_current() { return context_->make_current(); }

}  // namespace vorn_linux
