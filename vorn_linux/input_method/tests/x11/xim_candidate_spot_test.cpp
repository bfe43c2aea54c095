// The candidate window's spot reaches an input method server: a small XIM server of the test's own
// (xcb-imdkit's server side, on a connection of its own) records the spot each input context was
// given.

#include <chrono>
#include <cstdlib>
#include <thread>

#include <xcb-imdkit/imdkit.h>

#include "vorn/input/tests/scripted_input.h"
#include "vorn_linux/input_method/xim_input_method.h"
#include "vorn_linux/keyboard/tests/x11/keyboard_fixture.h"

namespace vorn_linux::testing {
namespace {

class SpotServer {
public:
    explicit SpotServer(std::string const& display)
    {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_)) {
            return;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        static std::uint32_t styles[] = {XCB_IM_PreeditCallbacks | XCB_IM_StatusNothing,
                                         XCB_IM_PreeditPosition | XCB_IM_StatusNothing};
        static xcb_im_styles_t const input_styles{2, styles};
        static xcb_im_trigger_keys_t const no_keys{0, nullptr};
        static xcb_im_encoding_t encoding_names[] = {const_cast<char*>("COMPOUND_TEXT")};
        static xcb_im_encodings_t const encodings{1, encoding_names};
        im_ = xcb_im_create(connection_, 0, window_, "vorntest", XCB_IM_ALL_LOCALES, &input_styles, &no_keys, &no_keys,
                            &encodings, 0, &SpotServer::callback, this);
        open_ = im_ && xcb_im_open_im(im_);
        xcb_flush(connection_);
    }
    ~SpotServer()
    {
        if (im_) {
            if (open_) {
                xcb_im_close_im(im_);
            }
            xcb_im_destroy(im_);
        }
        xcb_disconnect(connection_);
    }
    bool open() const { return open_; }

    void serve()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            xcb_im_filter_event(im_, event);
            std::free(event);
        }
        xcb_flush(connection_);
    }

    // Every spot an input context was given, in order.
    std::vector<CandidateSpot> spots;

private:
    static void callback(xcb_im_t*, xcb_im_client_t*, xcb_im_input_context_t* ic, xcb_im_packet_header_fr_t const* header,
                         void*, void*, void* user_data)
    {
        auto& self = *static_cast<SpotServer*>(user_data);
        if (header->major_opcode == XCB_XIM_SET_IC_VALUES && ic &&
            (xcb_im_input_context_get_preedit_attr_mask(ic) & XCB_XIM_XNSpotLocation_MASK)) {
            auto const spot = xcb_im_input_context_get_preedit_attr(ic)->spot_location;
            self.spots.push_back({spot.x, spot.y});
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_im_t* im_ = nullptr;
    bool open_ = false;
};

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

}  // namespace
}  // namespace vorn_linux::testing
