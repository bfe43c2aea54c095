// The XIM input method on an X server.

#include <chrono>
#include <thread>

#include "vorn/window_input/tests/scripted_input.h"
#include "vorn_linux/input_method/xim_input_method.h"
#include "vorn_linux/keyboard/tests/x11/keyboard_fixture.h"
#include "vorn_linux/tests/x11/uim_server.h"

namespace vorn_linux::testing {
namespace {

// The members are destroyed in reverse order, so the context goes before the text fixture and the
// connection it holds references to, even if SetUp stops at a failed assertion.
struct XimInputMethodTest : KeyboardFixture {
    std::unique_ptr<UimServer> uim;
    std::unique_ptr<XimConnection> xim;
    vorn::input_test::TextInputFixture text;
    std::unique_ptr<XimInputContext> context;
    std::vector<xcb_keysym_t> returned;

    void SetUp() override
    {
        KeyboardFixture::SetUp();
        uim = std::make_unique<UimServer>(server.display());
        ASSERT_TRUE(uim->started()) << "uim-xim did not start";
        ::setenv("XMODIFIERS", UimServer::modifiers, 1);
        xim = XimConnection::open(c, 0);
        ::unsetenv("XMODIFIERS");
        ASSERT_TRUE(xim);
        // The mask strips the bit that marks events sent by a client. Releases come back through
        // this callback too and are dropped, so `returned` counts presses alone.
        context = std::make_unique<XimInputContext>(*xim, window, *text.platform, [this](xcb_key_press_event_t const& e) {
            if ((e.response_type & 0x7f) == XCB_KEY_PRESS) {
                returned.push_back(keyboard->keysym(e));
            }
        });
        // No context exists on the server yet: this records the focus, and XimConnection::created
        // passes it on when the context arrives.
        context->focus_in();
        ASSERT_TRUE(pump_until([&] { return context->is_ready(); })) << "no input context from the server";
    }

    void TearDown() override
    {
        // The server's answers to what is still under way are read before the connection goes.
        context.reset();
        auto const until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        pump_until([&] { return std::chrono::steady_clock::now() > until; });
        xim.reset();
    }

    // Runs the window's event handling until `done`, for at most ten seconds.
    template <typename F>
    bool pump_until(F done)
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // The loop polls instead of blocking, so queued requests must be flushed here or the
            // awaited answer might never be asked for.
            xcb_flush(c);
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                // The connection sees each event first, and what it claims goes no further. A key
                // that filter_key declines is dropped, so `returned` holds just the keys that came
                // through the callback.
                if (!xim->filter_event(event)) {
                    std::uint8_t const type = event->response_type & 0x7f;
                    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
                        if (context) {
                            context->filter_key(*reinterpret_cast<xcb_key_press_event_t*>(event));
                        }
                    }
                }
                std::free(event);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    void type(std::vector<std::uint8_t> const& keys)
    {
        for (auto key : keys) {
            xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_flush(c);
    }
};

TEST_F(XimInputMethodTest, KeysTheServerDoesNotWantComeBackToTheWindow)
{
    // The Korean input is off until it is turned on: the server hands every key back.
    type({keys::a, keys::q});
    ASSERT_TRUE(pump_until([&] { return returned.size() == 2; }));
    EXPECT_EQ(returned, (std::vector<xcb_keysym_t>{'a', 'q'}));
    EXPECT_TRUE(text.script->calls.empty()) << "the server typed nothing itself";
}

}  // namespace
}  // namespace vorn_linux::testing
