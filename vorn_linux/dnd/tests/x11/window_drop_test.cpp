// Files dragged onto a framework window from another client reach the window's input callback.

#include <cstring>

#include "vorn_linux/window/tests/x11/window_fixture.h"

namespace vorn_linux::testing {
namespace {

// Plays the source side of a drag by hand against a real framework window, all on one thread. The
// test owns the drag's selection, sends enter, position and drop messages, and serves the file
// list when the window asks for it. Each step waits for the window's answer, counted in
// `answers_`, before the next message goes out, and the events that reached the input callback are
// checked last.
class WindowDropTest : public WindowTest {
protected:
    void send(xcb_window_t target, char const* type, std::uint32_t d1, std::uint32_t d2 = 0, std::uint32_t d3 = 0)
    {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = target;
        m.type = atom(type);
        m.data.data32[0] = source_;
        m.data.data32[1] = d1;
        m.data.data32[2] = d2;
        m.data.data32[3] = d3;
        xcb_send_event(test_connection(), 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&m));
        xcb_flush(test_connection());
    }

    // Hands over the file list when the window asks, and counts the window's answers.
    void serve(std::string const& files)
    {
        while (auto* event = xcb_poll_for_event(test_connection())) {
            // The mask drops the bit that marks events sent by another client, which the window's
            // answers carry.
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                auto* r = reinterpret_cast<xcb_selection_request_event_t*>(event);
                // The list goes into the property the requestor named, and only then is the
                // requestor notified, as it reads the property on that notice.
                xcb_change_property(test_connection(), XCB_PROP_MODE_REPLACE, r->requestor, r->property, r->target, 8,
                                    std::uint32_t(files.size()), files.data());
                xcb_selection_notify_event_t n{};
                n.response_type = XCB_SELECTION_NOTIFY;
                n.requestor = r->requestor;
                n.selection = r->selection;
                n.target = r->target;
                n.property = r->property;
                n.time = r->time;
                xcb_send_event(test_connection(), 0, r->requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<char const*>(&n));
                xcb_flush(test_connection());
            } else if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                // Counts without looking at the type: the answer to the position makes it 1, the
                // answer to the drop makes it 2.
                ++answers_;
            }
            std::free(event);
        }
    }

    // Named as the sender in each message, so it must hold the created window before the first
    // `send`.
    xcb_window_t source_ = XCB_NONE;
    int answers_ = 0;
};

TEST_F(WindowDropTest, AFileDraggedOntoTheWindowArrivesAsDropEvents)
{
    auto window = open({});
    ASSERT_TRUE(window);
    std::vector<vorn::FileDropEvent> drops;
    window->on_input([&](vorn::PlatformInput input) {
        if (auto* drop = std::get_if<vorn::FileDropEvent>(&input)) {
            drops.push_back(*drop);
        }
        return vorn::DispatchEventResult{};
    });
    ASSERT_TRUE(pump_until([&] { return window->visibility() != vorn::WindowVisibility::Hidden; }));

    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(test_connection())).data;
    source_ = xcb_generate_id(test_connection());
    xcb_create_window(test_connection(), XCB_COPY_FROM_PARENT, source_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // The window's request for the files goes to the owner of this selection, so ownership has to
    // be taken before the drag enters.
    xcb_set_selection_owner(test_connection(), source_, atom("XdndSelection"), XCB_CURRENT_TIME);
    std::string const files = "file:///tmp/chapter%201.md\r\n";

    // The version sits in the top byte. Bit 0 is clear, so the types are those in the message
    // itself.
    send(window->id(), "XdndEnter", 5u << 24, atom("text/uri-list"));
    // x and y share one word, x in the upper half: here (30, 40).
    send(window->id(), "XdndPosition", 0, (30u << 16) | 40u);
    ASSERT_TRUE(pump_until([&] {
        serve(files);
        return answers_ == 1;
    }));
    // The drop's timestamp belongs in the third slot, hence the 0 before it.
    send(window->id(), "XdndDrop", 0, XCB_CURRENT_TIME);
    ASSERT_TRUE(pump_until([&] {
        serve(files);
        return answers_ == 2;
    }));
    // The single position is reported as the entry, so no update comes between it and the drop.
    // The escaped `%20` arrives as a space and the line ending is gone.
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_EQ(drops[0].kind, vorn::FileDropEvent::Kind::Entered);
    EXPECT_EQ(drops[0].paths.paths, std::vector<std::filesystem::path>{"/tmp/chapter 1.md"});
    EXPECT_EQ(drops[1].kind, vorn::FileDropEvent::Kind::Dropped);
    EXPECT_EQ(drops[2].kind, vorn::FileDropEvent::Kind::Exited);
}

}  // namespace
}  // namespace vorn_linux::testing
