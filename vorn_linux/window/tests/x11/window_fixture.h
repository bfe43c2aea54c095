#pragma once

// A platform on a private Xvfb with one framework window open, and the test's own connection to
// read back what the server holds and to send what a window manager or the writer would.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include "vorn/base/runtime.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "vorn_linux/window/tests/x11/compositor.h"
#include "vorn_linux/window/x11_window.h"

namespace vorn_linux::testing {

class WindowTest : public ::testing::Test {
protected:
    WindowTest() : server_("640x480x24")
    {
        if (server_.connection()) {
            setenv("DISPLAY", server_.display().c_str(), 1);
            platform_ = std::make_shared<LinuxPlatform>();
        }
    }

    void SetUp() override { ASSERT_NE(server_.connection(), nullptr) << "Xvfb did not start"; }

    std::shared_ptr<X11Window> open(X11WindowParams params)
    {
        auto window = X11Window::open(*platform_, vorn::AnyWindowHandle(vorn::WindowId{}, vorn::TypeId::of<void>()),
                                      std::move(params));
        EXPECT_TRUE(window) << (window ? "" : window.error().chain_text());
        return window ? *window : nullptr;
    }

    // Turns the platform's loop until `done` holds, for at most five seconds.
    bool pump_until(std::function<bool()> const& done)
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            platform_->loop().turn(20);
        }
        return true;
    }
    // Turns the loop a little while, for what may still come.
    void pump_for(std::chrono::milliseconds time)
    {
        auto const deadline = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < deadline) {
            platform_->loop().turn(10);
        }
    }

    // The server has handled every request the platform's connection sent so far.
    void sync_platform()
    {
        std::free(xcb_get_input_focus_reply(platform_->connection(), xcb_get_input_focus(platform_->connection()), nullptr));
    }

    // A compositing manager on the server, which an overlay needs to open.
    bool start_compositor()
    {
        compositor_ = std::make_unique<Compositor>(server_.display(), test_connection());
        return compositor_->running();
    }

    xcb_connection_t* test_connection() const { return server_.connection(); }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(server_.connection())).data->root; }

    xcb_atom_t atom(std::string const& name)
    {
        auto* reply = xcb_intern_atom_reply(
            test_connection(), xcb_intern_atom(test_connection(), 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr);
        xcb_atom_t const atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }

    // Asks the window to close as a window manager does: WM_DELETE_WINDOW through WM_PROTOCOLS.
    void ask_to_close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        xcb_send_event(test_connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&message));
        xcb_flush(test_connection());
    }

    // A property's bytes as the server holds them.
    std::string property(xcb_window_t window, std::string const& name)
    {
        auto* reply = xcb_get_property_reply(
            test_connection(), xcb_get_property(test_connection(), 0, window, atom(name), XCB_ATOM_ANY, 0, 1024), nullptr);
        std::string bytes;
        if (reply) {
            int const length = xcb_get_property_value_length(reply);
            bytes.assign(static_cast<char const*>(xcb_get_property_value(reply)), static_cast<std::size_t>(length));
            std::free(reply);
        }
        return bytes;
    }
    std::vector<std::uint32_t> property32(xcb_window_t window, std::string const& name)
    {
        std::string const bytes = property(window, name);
        std::vector<std::uint32_t> values(bytes.size() / 4);
        std::memcpy(values.data(), bytes.data(), values.size() * 4);
        return values;
    }

    PrivateXServer server_;
    std::shared_ptr<LinuxPlatform> platform_;
    std::unique_ptr<Compositor> compositor_;
};

}  // namespace vorn_linux::testing
