// The GL context and surfaces the windows of one X connection draw with.

#include "vorn_linux/window/window_gl.h"

#include <algorithm>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "vorn_linux/gpu/egl_context.h"
#include "vorn_linux/gpu/gl_renderer.h"
#include "vorn_linux/window/x11_overlay_support.h"

namespace vorn_linux {

// Settles the visual before making the context, because the context is made for that one visual; a
// failed context returns its error and no object.
util::Result<std::unique_ptr<WindowGl>> WindowGl::create(xcb_connection_t* connection)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    std::unique_ptr<WindowGl> gl(new WindowGl);
    gl->visual_ = screen->root_visual;
    gl->depth_ = screen->root_depth;
    auto const drawable = EglContext::window_visuals(EGL_PLATFORM_XCB_EXT, connection);
    // The alpha visual replaces the root's only if EGL lists it, so an empty list keeps the
    // root's. Visual and depth change together, since has_alpha() judges by depth alone.
    if (auto visual = argb_visual(screen);
        visual && std::find(drawable.begin(), drawable.end(), int(*visual)) != drawable.end()) {
        gl->visual_ = *visual;
        gl->depth_ = 32;
    }
    auto context = EglContext::create_for_windows(EGL_PLATFORM_XCB_EXT, connection, int(gl->visual_));
    if (!context) {
        // The half-built object is destroyed here with a null context_, which the destructor has
        // to allow for.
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
        // Drops only this object's reference: a pool still shared elsewhere outlives it.
        instance_buffers_.reset();
    }
}

util::Result<std::unique_ptr<EglSurface>> WindowGl::surface_for(xcb_window_t* window)
{
    // Relies on context_ being set, which create() ensures before handing the object out.
    return context_->create_window_surface(window);
}

bool WindowGl::swaps_with_damage() const { return context_->swaps_with_damage(); }

util::Result<void> WindowGl::make_current() { return context_->make_current(); }

}  // namespace vorn_linux
