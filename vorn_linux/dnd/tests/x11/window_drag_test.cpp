// Files dragged out of one framework window reach another X client that speaks XDND: a second
// framework window, or a bare client of the test's own that asks for the files as text.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "vorn_linux/window/tests/x11/window_fixture.h"

namespace vorn_linux::testing {
namespace {

using Kind = vorn::FileDropEvent::Kind;

// Fakes pointer and key input on the X server and follows one drag from the source window to
// whatever lies under the pointer. A left-button move past the source's right edge makes its input
// callback start the drag, once per `handed_out_`; from then on the drag shows as drop events in
// `source_drops_`, as events in a second window, or as raw protocol messages read by hand. The
// tests release the button or press Escape, pump until `SessionEnded` has been recorded, and then
// check the events and their order. Positions rest on the source covering root x 20 to 220 and y
// 20 to 170, and on targets opened at (320, 20).
class WindowDragTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        source_ = open_at(20, 20);
        ASSERT_TRUE(source_);
        // As the framework does: a drag with the left button held that leaves the window is
        // handed to the platform once.
        source_->on_input([this](vorn::PlatformInput input) {
            // Positions are relative to the window, which is 200 wide, so 200 is the first x past
            // its right edge: root x 150 is 130 here and stays inside, root x 250 is 230 and
            // starts the drag. The server keeps sending moves from outside because the pressed
            // button holds the pointer for this window.
            if (auto* move = std::get_if<vorn::MouseMoveEvent>(&input);
                move && move->pressed_button == vorn::MouseButton::left() && move->position.x >= vorn::px(200) &&
                !handed_out_) {
                // Set before the call, so a later move beyond the edge cannot start a second drag
                // even when the first one was refused. A test that drags twice has to clear it.
                handed_out_ = true;
                started_ = source_->start_external_drag(payload_);
            }
            if (auto* drop = std::get_if<vorn::FileDropEvent>(&input)) {
                source_drops_.push_back(drop->kind);
            }
            return vorn::DispatchEventResult{};
        });
        // The callback reads the payload when the drag starts, so filling it after `on_input` is
        // early enough. The space in the first name shows whether a path survives the escaping of
        // a URI list.
        payload_.entries.push_back({"/tmp/chapter 1.md", false});
        payload_.entries.push_back({"/tmp/research", true});
    }
    void TearDown() override { source_.reset(); }

    // Yields null when the window cannot be opened, which callers assert on. Waiting for it to
    // become visible matters because faked pointer input goes to whatever is mapped under the
    // pointer; sent too early, it would miss the window. The check is an EXPECT since an ASSERT
    // cannot be used in a function that returns a value.
    std::shared_ptr<X11Window> open_at(int x, int y)
    {
        X11WindowParams params;
        params.bounds = {{vorn::px(float(x)), vorn::px(float(y))}, {vorn::px(200), vorn::px(150)}};
        auto window = open(params);
        if (window) {
            EXPECT_TRUE(pump_until([&] { return window->visibility() != vorn::WindowVisibility::Hidden; }));
        }
        return window;
    }

    // `detail` is the button number or the keycode; for a motion, 0 means that x and y are
    // absolute, and they are then measured from the given root window. The 30 ms of pumping after
    // each event let the windows act on it before the next one comes, so a drag has started before
    // the pointer moves on.
    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0)
    {
        xcb_test_fake_input(test_connection(), type, detail, XCB_CURRENT_TIME,
                            type == XCB_MOTION_NOTIFY ? root() : XCB_NONE, x, y, 0);
        xcb_flush(test_connection());
        pump_for(std::chrono::milliseconds(30));
    }

    // Presses in the source window, leaves it and moves through `path` (root coordinates); the
    // caller releases.
    void drag_through(std::vector<std::pair<std::int16_t, std::int16_t>> const& path)
    {
        // Root (100, 80) lies inside the source, so the press belongs to it. The step to 150 is a
        // move with the button held that must not start the drag, and the step to 250 is the one
        // that does.
        fake(XCB_MOTION_NOTIFY, 0, 100, 80);
        fake(XCB_BUTTON_PRESS, 1);
        fake(XCB_MOTION_NOTIFY, 0, 150, 80);
        fake(XCB_MOTION_NOTIFY, 0, 250, 80);
        ASSERT_TRUE(started_);
        for (auto [x, y] : path) {
            fake(XCB_MOTION_NOTIFY, 0, x, y);
        }
    }

    // Looks through everything recorded so far, so an end left over from an earlier drag also
    // counts. Clear `source_drops_` before waiting for a second one.
    bool session_ended()
    {
        return std::find(source_drops_.begin(), source_drops_.end(), Kind::SessionEnded) != source_drops_.end();
    }

    std::shared_ptr<X11Window> source_;
    vorn::ExternalDragPayload payload_;
    bool handed_out_ = false;
    bool started_ = false;
    std::vector<Kind> source_drops_;
};

TEST_F(WindowDragTest, FilesDroppedOnAnotherWindowArriveWithTheirPaths)
{
    auto target = open_at(320, 20);
    ASSERT_TRUE(target);
    std::vector<vorn::FileDropEvent> drops;
    target->on_input([&](vorn::PlatformInput input) {
        if (auto* drop = std::get_if<vorn::FileDropEvent>(&input)) {
            drops.push_back(*drop);
        }
        return vorn::DispatchEventResult{};
    });

    // Both points lie in the target, which covers root x 320 to 520. The second one gives the drop
    // a position that differs from that of the entry.
    drag_through({{400, 80}, {410, 90}});
    fake(XCB_BUTTON_RELEASE, 1);
    ASSERT_TRUE(pump_until([&] { return session_ended(); }));

    // The number of updates between entry and drop is left open, so the checks take the first
    // event and the last two rather than fixed indexes.
    ASSERT_GE(drops.size(), 3u);
    EXPECT_EQ(drops.front().kind, Kind::Entered);
    EXPECT_EQ(drops.front().paths.paths,
              (std::vector<std::filesystem::path>{"/tmp/chapter 1.md", "/tmp/research"}));
    // Root (400, 80) less the target's origin (320, 20) gives (80, 60); the drop at (410, 90)
    // gives (90, 70) in the same way.
    EXPECT_EQ(drops.front().position, (vorn::Point<vorn::Pixels>{vorn::px(80), vorn::px(60)}));
    EXPECT_EQ(drops[drops.size() - 2].kind, Kind::Dropped);
    EXPECT_EQ(drops[drops.size() - 2].position, (vorn::Point<vorn::Pixels>{vorn::px(90), vorn::px(70)}));
    EXPECT_EQ(drops.back().kind, Kind::Exited);
    // The source heard only that its drag ended; the pointer is the framework's again.
    EXPECT_EQ(source_drops_, std::vector<Kind>{Kind::SessionEnded});
    auto owner = xcb_get_selection_owner_reply(
        test_connection(), xcb_get_selection_owner(test_connection(), atom("XdndSelection")), nullptr);
    ASSERT_TRUE(owner);
    // A finished drag must give up the selection it offered its files through. The reply was
    // allocated by xcb and is the caller's to free.
    EXPECT_EQ(owner->owner, XCB_NONE);
    std::free(owner);
}

TEST_F(WindowDragTest, ADragBroughtBackOverItsOwnWindowIsDroppedThere)
{
    // Root (400, 80) is bare here, as no second window is open; (120, 90) is back inside the
    // source. With a single move over its own window the list of events is exact and holds no
    // update.
    drag_through({{400, 80}, {120, 90}});
    fake(XCB_BUTTON_RELEASE, 1);
    ASSERT_TRUE(pump_until([&] { return session_ended(); }));
    EXPECT_EQ(source_drops_, (std::vector<Kind>{Kind::Entered, Kind::Dropped, Kind::Exited, Kind::SessionEnded}));
}

TEST_F(WindowDragTest, ADragReleasedOverNoTargetOrARefusingOneEndsWithoutADrop)
{
    // A framework window without an input callback refuses drops.
    auto refusing = open_at(320, 20);
    ASSERT_TRUE(refusing);
    // The pointer enters the refusing window, leaves it below its lower edge at y 170, and comes
    // back, so the release follows a second entry and not just the first refusal.
    drag_through({{400, 80}, {400, 300}, {410, 90}});
    fake(XCB_BUTTON_RELEASE, 1);
    ASSERT_TRUE(pump_until([&] { return session_ended(); }));
    EXPECT_EQ(source_drops_, std::vector<Kind>{Kind::SessionEnded});

    source_drops_.clear();
    // Without this the callback would take the drag as already handed out, and the check in
    // `drag_through` would pass on the old `started_`. The recorded events are cleared because the
    // old `SessionEnded` would end the wait at once.
    handed_out_ = started_ = false;
    drag_through({{400, 300}});
    fake(XCB_BUTTON_RELEASE, 1);
    ASSERT_TRUE(pump_until([&] { return session_ended(); }));
    EXPECT_EQ(source_drops_, std::vector<Kind>{Kind::SessionEnded});
}

TEST_F(WindowDragTest, EscapeCallsTheDragOffAndTheReleaseIsTheFrameworksAgain)
{
    auto target = open_at(320, 20);
    ASSERT_TRUE(target);
    std::vector<Kind> drops;
    target->on_input([&](vorn::PlatformInput input) {
        if (auto* drop = std::get_if<vorn::FileDropEvent>(&input)) {
            drops.push_back(drop->kind);
        }
        return vorn::DispatchEventResult{};
    });
    std::vector<vorn::PlatformInput> source_input;
    drag_through({{400, 80}, {410, 90}});
    // Escape must come after the target has been entered, or there would be no `Exited` to check
    // for.
    ASSERT_TRUE(pump_until([&] { return !drops.empty(); }));
    // Replaces the callback from `SetUp` while the drag is running. It still records drop kinds,
    // which `session_ended` depends on, keeps all the input for the check at the end, and starts
    // no drag of its own. The kind is read before the input is moved away.
    source_->on_input([&](vorn::PlatformInput input) {
        if (auto* drop = std::get_if<vorn::FileDropEvent>(&input)) {
            source_drops_.push_back(drop->kind);
        }
        source_input.push_back(std::move(input));
        return vorn::DispatchEventResult{};
    });
    // Escape, found in the server's keymap.
    xcb_setup_t const* setup = xcb_get_setup(test_connection());
    auto* map = xcb_get_keyboard_mapping_reply(
        test_connection(),
        xcb_get_keyboard_mapping(test_connection(), setup->min_keycode,
                                 std::uint8_t(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    ASSERT_TRUE(map);
    std::uint8_t escape = 0;
    auto const* syms = xcb_get_keyboard_mapping_keysyms(map);
    // The reply is a flat table with `keysyms_per_keycode` entries for each keycode, beginning at
    // `min_keycode`. With a minimum of 8 and 7 entries per code, index 7 gives 8 + 7 / 7 = 9. The
    // first match ends the loop, and 0 can stand for "not found" because X keycodes start at 8.
    for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(map) && !escape; ++i) {
        if (syms[i] == 0xff1b) {
            escape = std::uint8_t(setup->min_keycode + i / map->keysyms_per_keycode);
        }
    }
    // Freed ahead of the assertion, which would leave the test early.
    std::free(map);
    ASSERT_NE(escape, 0);
    // A faked key goes to the window with the keyboard focus, so the source is made active and
    // given time to receive it.
    source_->activate();
    pump_for(std::chrono::milliseconds(100));
    fake(XCB_KEY_PRESS, escape);
    fake(XCB_KEY_RELEASE, escape);
    ASSERT_TRUE(pump_until([&] { return session_ended(); }));
    // Released only after the session has ended: the button is still down at that point, and its
    // release must reach the source as an ordinary `MouseUpEvent`, as checked below.
    fake(XCB_BUTTON_RELEASE, 1);
    pump_for(std::chrono::milliseconds(100));

    EXPECT_EQ(drops.front(), Kind::Entered);
    EXPECT_EQ(drops.back(), Kind::Exited);
    EXPECT_EQ(std::count(drops.begin(), drops.end(), Kind::Dropped), 0);
    EXPECT_EQ(source_drops_, std::vector<Kind>{Kind::SessionEnded});
    EXPECT_TRUE(std::any_of(source_input.begin(), source_input.end(),
                            [](auto const& input) { return std::holds_alternative<vorn::MouseUpEvent>(input); }));
}

// A client of the test's own speaks the protocol's target side by hand and asks for the files
// as text.
TEST_F(WindowDragTest, AnotherClientReadsTheFilesAsTextAndFinishes)
{
    xcb_connection_t* c = test_connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t const target = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, target, screen->root, 320, 20, 200, 150, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    std::uint32_t const version = 5;
    // This property tells drag sources that the window speaks XDND and up to which version. It is
    // in place before the pointer arrives, since a source looks for it on the window under the
    // pointer.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, target, atom("XdndAware"), XCB_ATOM_ATOM, 32, 1, &version);
    xcb_map_window(c, target);
    xcb_flush(c);

    std::vector<std::string> seen;
    std::uint32_t enter_flags = 0;
    std::string text;
    xcb_window_t source = XCB_NONE;
    // Sends to the window named by the last message received, so it is of use only once `serve`
    // has seen one. An empty event mask delivers the message to the client that created that
    // window, whatever events it selected.
    auto reply = [&](char const* type, std::uint32_t d1, std::uint32_t d4) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = source;
        m.type = atom(type);
        m.data.data32[0] = target;
        m.data.data32[1] = d1;
        m.data.data32[4] = d4;
        xcb_send_event(c, 0, source, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&m));
        xcb_flush(c);
    };
    auto serve = [&] {
        // Polls without blocking, because this client and the framework's window take turns on one
        // thread inside `pump_until`.
        while (auto* event = xcb_poll_for_event(c)) {
            // The top bit marks events made by another client with SendEvent, as XDND messages
            // are. Without the mask none of the comparisons below would match them.
            auto const type = event->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                source = m->data.data32[0];
                if (m->type == atom("XdndEnter")) {
                    seen.push_back("enter");
                    enter_flags = m->data.data32[1];
                } else if (m->type == atom("XdndPosition")) {
                    seen.push_back("position");
                    reply("XdndStatus", 1, atom("XdndActionCopy"));
                } else if (m->type == atom("XdndDrop")) {
                    seen.push_back("drop");
                    // Only asks for the text, passing on the timestamp that came with the drop.
                    // The data arrives later, announced by a selection notify, and `XdndFinished`
                    // goes out after it has been read, so the source still owns the selection
                    // until then.
                    xcb_convert_selection(c, target, atom("XdndSelection"), atom("text/plain;charset=utf-8"),
                                          atom("VORN_TEST_DROP"), m->data.data32[2]);
                    xcb_flush(c);
                } else if (m->type == atom("XdndLeave")) {
                    seen.push_back("leave");
                }
            } else if (type == XCB_SELECTION_NOTIFY) {
                text = property(target, "VORN_TEST_DROP");
                reply("XdndFinished", 1, atom("XdndActionCopy"));
            }
            std::free(event);
        }
    };

    fake(XCB_MOTION_NOTIFY, 0, 100, 80);
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_MOTION_NOTIFY, 0, 250, 80);
    ASSERT_TRUE(started_);
    // One move over the target keeps the list of messages exact: a single position between enter
    // and drop. The release waits until the target has heard from the source.
    fake(XCB_MOTION_NOTIFY, 0, 400, 80);
    ASSERT_TRUE(pump_until([&] {
        serve();
        return !seen.empty();
    }));
    fake(XCB_BUTTON_RELEASE, 1);
    ASSERT_TRUE(pump_until([&] {
        serve();
        return session_ended();
    }));

    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "position", "drop"}));
    // Version 5, with more types than the message holds listed on the source window.
    EXPECT_EQ(enter_flags, (5u << 24) | 1u);
    // The message has room for three types, so the fourth makes the source set bit 0 and list them
    // all in this property. The source's window id was learned from its own messages.
    auto const types = property32(source, "XdndTypeList");
    EXPECT_EQ(types.size(), 4u);
    EXPECT_EQ(types.front(), atom("text/uri-list"));
    // As text the paths are plain: the space is not escaped, and a newline stands between them but
    // not after the last.
    EXPECT_EQ(text, "/tmp/chapter 1.md\n/tmp/research");
}

}  // namespace
}  // namespace vorn_linux::testing
