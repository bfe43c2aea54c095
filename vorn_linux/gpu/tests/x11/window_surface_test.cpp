// The window path: an EGL window surface on an X11 window (under a private Xvfb), drawn by the
// same renderer as the offscreen tests.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "vorn_linux/gpu/egl_context.h"
#include "vorn_linux/gpu/gl_renderer.h"

extern char** environ;

namespace vorn {
namespace {

// An Xvfb of our own on a display number away from the usual ones (other test runs on this machine
// start their own servers); a number already taken makes the server exit, and the next is tried.
class PrivateXServer {
public:
    PrivateXServer()
    {
        for (int n = 300 + int(getpid() % 3000), tries = 0; tries < 20 && !connection_; ++n, ++tries) {
            std::string display = ":" + std::to_string(n);
            char const* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp", nullptr};
            if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
                pid_ = -1;
                return;
            }
            for (int wait = 0; wait < 150; ++wait) {
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;  // the number was taken
                    break;
                }
                xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
                if (!xcb_connection_has_error(c)) {
                    connection_ = c;
                    display_ = display;
                    break;
                }
                xcb_disconnect(c);
                usleep(20'000);
            }
            if (!connection_ && pid_ > 0) {
                kill(pid_, SIGTERM);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
            }
        }
    }
    ~PrivateXServer()
    {
        if (connection_) {
            xcb_disconnect(connection_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    xcb_connection_t* connection() const { return connection_; }
    std::string const& display() const { return display_; }

private:
    pid_t pid_ = -1;
    xcb_connection_t* connection_ = nullptr;
    std::string display_;
};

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
        renderer.draw(scene);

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

}  // namespace
}  // namespace vorn
