// The candidate window's spot reaches an input method server, from an input context and from a
// window of the platform.

#include <chrono>
#include <cstdlib>
#include <thread>

#include "vorn/window_input/tests/scripted_input.h"
#include "vorn_linux/input_method/tests/x11/spot_server.h"
#include "vorn_linux/input_method/xim_input_method.h"
#include "vorn_linux/keyboard/tests/x11/keyboard_fixture.h"
#include "vorn_linux/window/tests/x11/window_fixture.h"

namespace vorn_linux::testing {
namespace {

struct XimCandidateSpotTest : KeyboardFixture {
    std::unique_ptr<SpotServer> server_side;
    std::unique_ptr<XimConnection> xim;
    vorn::input_test::TextInputFixture text;
    std::unique_ptr<XimInputContext> context;

    void SetUp() override
    {
        KeyboardFixture::SetUp();
        server_side = std::make_unique<SpotServer>(server.display());
        ASSERT_TRUE(server_side->open()) << "the test's input method server did not start";
        ::setenv("XMODIFIERS", "@im=vorntest", 1);
        xim = XimConnection::open(c, 0);
        ::unsetenv("XMODIFIERS");
        ASSERT_TRUE(xim);
        context = std::make_unique<XimInputContext>(*xim, window, *text.platform, [](xcb_key_press_event_t const&) {});
        context->focus_in();
        ASSERT_TRUE(pump_until([&] { return context->is_ready(); })) << "no input context from the server";
    }

    void TearDown() override
    {
        context.reset();
        pump_for(std::chrono::milliseconds(200));
        xim.reset();
    }

    template <typename F>
    bool pump_until(F done)
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            pump_once();
        }
        return true;
    }
    void pump_for(std::chrono::milliseconds time)
    {
        auto const until = std::chrono::steady_clock::now() + time;
        pump_until([&] { return std::chrono::steady_clock::now() > until; });
    }
    void pump_once()
    {
        xcb_flush(c);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            xim->filter_event(event);
            std::free(event);
        }
        server_side->serve();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

TEST_F(XimCandidateSpotTest, TheServerHearsTheCaretsFootOnlyWhenItMoves)
{
    // The scripted element's caret rectangle is 10,20 5x16 whatever the range.
    text.script->selected = vorn::Utf16Selection{{3, 3}, false};
    context->update_position(2.0f);
    ASSERT_TRUE(pump_until([&] { return server_side->spots.size() == 1; }));
    EXPECT_EQ(server_side->spots.back(), (CandidateSpot{20, 72}));

    // The same caret in the next frame: nothing to tell.
    context->update_position(2.0f);
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(server_side->spots.size(), 1u);

    // The window moved to a display of another scale: the spot moves with it.
    context->update_position(1.0f);
    ASSERT_TRUE(pump_until([&] { return server_side->spots.size() == 2; }));
    EXPECT_EQ(server_side->spots.back(), (CandidateSpot{10, 36}));

    // Without a selection the candidate window stays where it was.
    text.script->selected.reset();
    context->update_position(3.0f);
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(server_side->spots.size(), 2u);
}

// A platform started with the input method named: its window moves the candidate window when the
// framework says the caret may have moved.
class WindowCandidateSpotTest : public WindowTest {
protected:
    WindowCandidateSpotTest()
    {
        if (server_.connection()) {
            spots_ = std::make_unique<SpotServer>(server_.display());
            ::setenv("XMODIFIERS", "@im=vorntest", 1);
            // One platform at a time: each keeps the signal mask it found, to give back.
            platform_.reset();
            platform_ = std::make_shared<LinuxPlatform>();
            ::unsetenv("XMODIFIERS");
        }
    }
    ~WindowCandidateSpotTest() override { platform_.reset(); }

    std::unique_ptr<SpotServer> spots_;
};

TEST_F(WindowCandidateSpotTest, TheWindowSendsTheFocusedElementsCaret)
{
    ASSERT_TRUE(spots_->open());
    auto window = open({});
    ASSERT_TRUE(window);
    vorn::input_test::TextInputFixture text;
    text.script->selected = vorn::Utf16Selection{{0, 4}, false};
    window->set_input_handler(std::move(text.platform->input_handler));
    // Frames keep telling the window until its input context is ready to hear it.
    ASSERT_TRUE(pump_until([&] {
        window->update_ime_position();
        spots_->serve();
        return !spots_->spots.empty();
    }));
    float const scale = window->scale_factor();
    EXPECT_EQ(spots_->spots.back(), candidate_spot({{vorn::px(10), vorn::px(20)}, {vorn::px(5), vorn::px(16)}}, scale));
    EXPECT_EQ(text.script->calls.front(), "bounds 4..4");
    window.reset();
    pump_for(std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace vorn_linux::testing
