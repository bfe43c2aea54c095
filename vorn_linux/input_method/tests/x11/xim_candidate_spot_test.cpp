// Between an input context and the tests' own input method server: the candidate window's spot,
// from an input context and from a window of the platform, and composition (preedit shown as marked
// text, then committed) for keys the server composes.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "vorn/window_input/tests/scripted_input.h"
#include "vorn_linux/input_method/xim_input_method.h"
#include "vorn_linux/keyboard/tests/x11/keyboard_fixture.h"
#include "vorn_linux/tests/x11/xim_server.h"
#include "vorn_linux/window/tests/x11/window_fixture.h"

namespace vorn_linux::testing {
namespace {

struct XimCandidateSpotTest : KeyboardFixture {
    std::unique_ptr<XimServer> server_side;
    std::unique_ptr<XimConnection> xim;
    vorn::input_test::TextInputFixture text;
    std::unique_ptr<XimInputContext> context;
    std::vector<xcb_keysym_t> returned;

    void SetUp() override
    {
        KeyboardFixture::SetUp();
        server_side = std::make_unique<XimServer>(server.display(), XimServer::Readings{{"g", "ㅎ"}, {"gk", "하"}, {"gks", "한"}});
        ASSERT_TRUE(server_side->open()) << "the test's input method server did not start";
        ::setenv("XMODIFIERS", XimServer::modifiers, 1);
        xim = XimConnection::open(c, 0);
        ::unsetenv("XMODIFIERS");
        ASSERT_TRUE(xim);
        context = std::make_unique<XimInputContext>(*xim, window, *text.platform, [this](xcb_key_press_event_t const& e) {
            if ((e.response_type & 0x7f) == XCB_KEY_PRESS) {
                returned.push_back(keyboard->keysym(e));
            }
        });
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
            std::uint8_t const type = event->response_type & 0x7f;
            if (!xim->filter_event(event) && (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) && context) {
                context->filter_key(*reinterpret_cast<xcb_key_press_event_t*>(event));
            }
            std::free(event);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

TEST_F(XimCandidateSpotTest, TheServerHearsTheCaretsFootOnlyWhenItMoves)
{
    // The scripted element's caret rectangle is 10,20 5x16 whatever the range.
    text.script->selected = vorn::Utf16Selection{{3, 3}, false};
    context->update_position(2.0f);
    ASSERT_TRUE(pump_until([&] { return server_side->spots().size() == 1; }));
    EXPECT_EQ(server_side->spots().back(), (CandidateSpot{20, 72}));

    // The same caret in the next frame: nothing to tell.
    context->update_position(2.0f);
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(server_side->spots().size(), 1u);

    // The window moved to a display of another scale: the spot moves with it.
    context->update_position(1.0f);
    ASSERT_TRUE(pump_until([&] { return server_side->spots().size() == 2; }));
    EXPECT_EQ(server_side->spots().back(), (CandidateSpot{10, 36}));

    // Without a selection the candidate window stays where it was.
    text.script->selected.reset();
    context->update_position(3.0f);
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(server_side->spots().size(), 2u);
}

TEST_F(XimCandidateSpotTest, AComposedSyllableIsMarkedWhileComposingAndTypedOnceWhenCommitted)
{
    // Keycodes of the server's default keymap.
    constexpr std::uint8_t g = 42, k = 45, s = 39;
    for (std::uint8_t key : {g, k, s}) {
        xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    auto const marked_last = [&](std::string const& call) { return !text.script->calls.empty() && text.script->calls.back() == call; };
    // Each step of the reading replaces the marked text, the caret after it.
    ASSERT_TRUE(pump_until([&] { return marked_last("mark 한 at none selecting 1..1"); }))
        << ::testing::PrintToString(text.script->calls) << " with " << returned.size() << " keys handed back";
    EXPECT_EQ(text.script->calls, (std::vector<std::string>{"mark ㅎ at none selecting 1..1", "mark 하 at none selecting 1..1",
                                                            "mark 한 at none selecting 1..1"}));

    text.script->calls.clear();
    xcb_test_fake_input(c, XCB_KEY_PRESS, keys::enter, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, keys::enter, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    ASSERT_TRUE(pump_until([&] { return server_side->commits().size() == 1; }));
    pump_for(std::chrono::milliseconds(200));
    EXPECT_EQ(text.script->calls, (std::vector<std::string>{"insert 한 at none"})) << "committed once, nothing marked after";

    // With nothing composing, a key that starts no reading comes back to the window.
    xcb_test_fake_input(c, XCB_KEY_PRESS, keys::q, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, keys::q, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    ASSERT_TRUE(pump_until([&] { return !returned.empty(); }));
    EXPECT_EQ(returned, (std::vector<xcb_keysym_t>{'q'}));
}

TEST_F(XimCandidateSpotTest, KeysTypedInOneBurstWhileTheCaretMovesAreEachHeardOnce)
{
    // A fast writer: the reading and its committing Return reach the window before the server has
    // answered any of them, while every frame tells the server of a moved caret (here the scale
    // changes, so each pump's spot differs from the last).
    constexpr std::uint8_t g = 42, k = 45, s = 39;
    for (int round = 0; round < 5; ++round) {
        text.script->calls.clear();
        for (std::uint8_t key : {g, k, s, keys::enter, keys::q}) {
            xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        float scale = 1.0f;
        ASSERT_TRUE(pump_until([&] {
            scale = scale == 1.0f ? 2.0f : 1.0f;
            context->update_position(scale);
            return returned.size() == std::size_t(round + 1);
        })) << "round " << round << ": " << ::testing::PrintToString(text.script->calls) << ", commits "
            << ::testing::PrintToString(server_side->commits());
        pump_for(std::chrono::milliseconds(100));
        std::vector<std::string> edits;
        std::ranges::copy_if(text.script->calls, std::back_inserter(edits), [](std::string const& call) { return !call.starts_with("bounds"); });
        EXPECT_EQ(edits, (std::vector<std::string>{"mark ㅎ at none selecting 1..1", "mark 하 at none selecting 1..1",
                                                   "mark 한 at none selecting 1..1", "insert 한 at none"}))
            << "round " << round;
        EXPECT_EQ(server_side->commits().size(), std::size_t(round + 1)) << "round " << round;
        EXPECT_EQ(returned.back(), xcb_keysym_t('q')) << "only the key after the commit comes back";
    }
}

TEST_F(XimCandidateSpotTest, AReturnTypedWhileTheServerHasNotAnsweredASpotCommitsWithoutAnotherKey)
{
    // The last reading's frame moved the caret; the writer's Return comes before the server has
    // answered that spot, and then the window is quiet: nothing else reaches the library.
    constexpr std::uint8_t g = 42, k = 45, s = 39;
    for (std::uint8_t key : {g, k, s}) {
        xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    ASSERT_TRUE(pump_until([&] { return !text.script->calls.empty() && text.script->calls.back().starts_with("mark 한"); }))
        << ::testing::PrintToString(text.script->calls);
    server_side->set_paused(true);
    text.script->selected = vorn::Utf16Selection{{1, 1}, false};
    context->update_position(2.0f);
    xcb_test_fake_input(c, XCB_KEY_PRESS, keys::enter, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, keys::enter, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    pump_for(std::chrono::milliseconds(200));
    server_side->set_paused(false);

    ASSERT_TRUE(pump_until([&] { return server_side->commits().size() == 1; })) << "the Return never reached the server";
    ASSERT_TRUE(pump_until([&] { return text.script->calls.back() == "insert 한 at none"; }))
        << ::testing::PrintToString(text.script->calls);
    EXPECT_TRUE(returned.empty()) << "the Return was the server's, not the window's";
}

// A platform started with the input method named: its window moves the candidate window when the
// framework says the caret may have moved.
class WindowCandidateSpotTest : public WindowTest {
protected:
    WindowCandidateSpotTest()
    {
        if (server_.connection()) {
            spots_ = std::make_unique<XimServer>(server_.display());
            ::setenv("XMODIFIERS", XimServer::modifiers, 1);
            // One platform at a time: each keeps the signal mask it found, to give back.
            platform_.reset();
            platform_ = std::make_shared<LinuxPlatform>();
            ::unsetenv("XMODIFIERS");
        }
    }
    ~WindowCandidateSpotTest() override { platform_.reset(); }

    std::unique_ptr<XimServer> spots_;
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
        return !spots_->spots().empty();
    }));
    float const scale = window->scale_factor();
    EXPECT_EQ(spots_->spots().back(), candidate_spot({{vorn::px(10), vorn::px(20)}, {vorn::px(5), vorn::px(16)}}, scale));
    EXPECT_EQ(text.script->calls.front(), "bounds 4..4");
    window.reset();
    pump_for(std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace vorn_linux::testing
