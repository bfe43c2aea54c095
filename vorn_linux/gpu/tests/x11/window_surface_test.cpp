// The window path: an EGL window surface on an X11 window (under a private Xvfb), drawn by the
// same renderer as the offscreen tests.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <xcb/xcb.h>

#include "vorn_linux/tests/x11/private_x_server.h"

#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "vorn_linux/gpu/egl_context.h"
#include "vorn_linux/gpu/gl_renderer.h"

namespace vorn_linux {

using vorn::DevicePixels;
using vorn::Quad;
using vorn::ScaledPixels;
using vorn::Scene;
using vorn::rgb;
using vorn::solid_background;

namespace {

using vorn_linux::testing::PrivateXServer;

TEST(WindowSurface, RendersIntoAnX11Window)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    xcb_connection_t* connection = server.connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 64, 48, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    {
        auto context = EglContext::create_for_window(EGL_PLATFORM_XCB_EXT, connection, &window);
        ASSERT_TRUE(context) << context.error().chain_text();
        EXPECT_TRUE((*context)->has_window_surface());
        GlRenderer renderer(make_gl_instance_buffer_pool(), false);
        renderer.update_drawable_size({DevicePixels(64), DevicePixels(48)});

        Scene scene;
        Quad quad;
        quad.bounds = {{ScaledPixels(0), ScaledPixels(0)}, {ScaledPixels(32), ScaledPixels(48)}};
        quad.content_mask = {quad.bounds};
        quad.background = solid_background(rgb(0x00ff00));
        scene.push_primitive(quad);
        scene.finish();
        renderer.draw(scene, renderer.plan_frame(scene, 0));

        // Read the back buffer before presenting: green on the left, the black clear on the right.
        std::uint8_t left[4] = {}, right[4] = {};
        glReadPixels(8, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
        glReadPixels(56, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
        EXPECT_EQ(left[1], 255);
        EXPECT_EQ(left[0], 0);
        EXPECT_EQ(right[1], 0);
        (*context)->swap_buffers();
        renderer.wait_until_complete();
    }
}

TEST(WindowSurface, EachWindowsSurfaceIsCurrentWhenItDrawsAfterSwitchesAndADestroyedOne)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    xcb_connection_t* connection = server.connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    auto const make_window = [&] {
        xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 32, 32, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection, window);
        return window;
    };
    xcb_window_t first_window = make_window();
    xcb_window_t second_window = make_window();
    xcb_window_t third_window = make_window();
    xcb_flush(connection);

    auto context = EglContext::create_for_windows(EGL_PLATFORM_XCB_EXT, connection);
    ASSERT_TRUE(context) << context.error().chain_text();
    auto first = (*context)->create_window_surface(&first_window);
    auto second = (*context)->create_window_surface(&second_window);
    ASSERT_TRUE(first && second);
    // What EGL itself says is current, after each `make_current` that may skip asking it.
    auto const current = [] { return std::pair(eglGetCurrentSurface(EGL_DRAW), eglGetCurrentSurface(EGL_READ)); };

    ASSERT_TRUE((*first)->make_current());
    auto const on_first = current();
    EXPECT_NE(on_first.first, EGL_NO_SURFACE);
    ASSERT_TRUE((*second)->make_current());
    auto const on_second = current();
    EXPECT_NE(on_second.first, on_first.first);
    ASSERT_TRUE((*second)->make_current());
    EXPECT_EQ(current(), on_second) << "made current again, it stays";
    ASSERT_TRUE((*first)->make_current());
    EXPECT_EQ(current(), on_first);

    // The current surface destroyed, the context is left without one; a surface made next (its
    // handle may be the destroyed one's) is bound when it asks, and so is the other again.
    first->reset();
    EXPECT_EQ(current().first, EGL_NO_SURFACE);
    EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
    auto third = (*context)->create_window_surface(&third_window);
    ASSERT_TRUE(third);
    ASSERT_TRUE((*third)->make_current());
    auto const on_third = current();
    EXPECT_NE(on_third.first, EGL_NO_SURFACE);
    EXPECT_NE(on_third.first, on_second.first);
    ASSERT_TRUE((*second)->make_current());
    EXPECT_EQ(current(), on_second);

    // Not current, a destroyed surface leaves the current one bound.
    third->reset();
    EXPECT_EQ(current(), on_second);
    ASSERT_TRUE((*second)->make_current());
    EXPECT_EQ(current(), on_second);
}

}  // namespace
}  // namespace vorn_linux
