// Drags from another X client onto a window, on a private Xvfb. The test's second connection is
// the drag's source: it owns the drag's selection, sends the XDND messages and hands over its
// list of files when asked, as a file manager does.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include "vorn_linux/dnd/xdnd_target.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "vorn_linux/tests/x11/x_queries.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;
using Kind = vorn::FileDropEvent::Kind;

using testing::intern;

// Runs an `XdndTarget` against a hand-driven drag source, each on its own connection to a private
// X server. `Source` sends the drag's messages, serves its file list and keeps the target's
// replies in `answers`, while `Fixture` owns the target and keeps the events it reports in
// `events`. The tests send a step, let `run_until` pump both connections until the reply is in,
// and compare the two records. Where no reply is due they pump for a fixed time with `settle`
// instead.
xcb_window_t make_window(xcb_connection_t* c, std::uint16_t width, std::uint16_t height)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(c, window);
    xcb_flush(c);
    return window;
}

// One reply of the target, a status or a finish. `accepted` is the whole flag word, of which bit 0
// says yes or no.
struct Answer {
    xcb_atom_t type;
    std::uint32_t accepted;
    xcb_atom_t action;
};

// The drag's source: a window of its own connection that owns XdndSelection.
struct Source {
    Source(std::string const& display, xcb_window_t target) : target(target)
    {
        c = xcb_connect(display.c_str(), nullptr);
        window = make_window(c, 10, 10);
        selection = intern(c, "XdndSelection");
        uri_list = intern(c, "text/uri-list");
        status = intern(c, "XdndStatus");
        finished = intern(c, "XdndFinished");
        // Taken on construction, because the target listens only to the window that owns this
        // selection.
        xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
    // Closing the connection also makes the server destroy its windows and drop the selection.
    ~Source() { xcb_disconnect(c); }

    // `from` puts another window in the sender's place, which is how a test speaks for a stranger;
    // left out, the message comes from the drag's own window.
    void send(char const* type, std::uint32_t d1, std::uint32_t d2 = 0, std::uint32_t d3 = 0,
              std::uint32_t d4 = 0, xcb_window_t from = XCB_NONE)
    {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = target;
        m.type = intern(c, type);
        m.data.data32[0] = from == XCB_NONE ? window : from;
        m.data.data32[1] = d1;
        m.data.data32[2] = d2;
        m.data.data32[3] = d3;
        m.data.data32[4] = d4;
        xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&m));
        xcb_flush(c);
    }
    void enter(std::vector<xcb_atom_t> types, std::uint32_t version = 5)
    {
        // The message holds exactly three types: shorter lists are padded with none, longer ones
        // are cut. Bit 0 of the flags stays clear, so no longer list is announced.
        types.resize(3, XCB_NONE);
        send("XdndEnter", version << 24, types[0], types[1], types[2]);
    }
    // Packs (40, 20) as 0x00280014. The cast of y to 16 bits keeps a negative value from spilling
    // its sign into x: -1 becomes 0xffff instead of 0xffffffff.
    void position(std::int16_t x, std::int16_t y) { send("XdndPosition", 0, (std::uint32_t(x) << 16) | std::uint16_t(y)); }

    // Serves the file list and collects the target's answers.
    void handle(xcb_generic_event_t* event)
    {
        auto const type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            auto* r = reinterpret_cast<xcb_selection_request_event_t*>(event);
            xcb_selection_notify_event_t n{};
            n.response_type = XCB_SELECTION_NOTIFY;
            n.requestor = r->requestor;
            n.selection = r->selection;
            n.target = r->target;
            n.time = r->time;
            // A notify without a property tells the requestor that the conversion failed. That
            // stands for any type but the URI list, whose data is written before the notify goes
            // out.
            n.property = XCB_NONE;
            if (r->target == uri_list) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r->requestor, r->property, uri_list, 8,
                                    std::uint32_t(files.size()), files.data());
                n.property = r->property;
            }
            xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&n));
            xcb_flush(c);
        } else if (type == XCB_CLIENT_MESSAGE) {
            auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
            // The action sits in the fifth slot of a status and in the third slot of a finish;
            // here both end up in one field.
            answers.push_back({m->type, m->data.data32[1], m->type == status ? m->data.data32[4] : m->data.data32[2]});
        }
    }

    xcb_connection_t* c;
    xcb_window_t target;
    xcb_window_t window;
    xcb_atom_t selection, uri_list, status, finished;
    std::string files;
    std::vector<Answer> answers;
};

struct Fixture {
    Fixture()
    {
        target_window = make_window(server.connection(), 200, 100);
        target.emplace(
            server.connection(), target_window,
            [this](vorn::FileDropEvent event) {
                // `taking` is read at each event, so a test can change it after the fixture is
                // built.
                events.push_back(std::move(event));
                return taking;
            },
            [] { return 2.0f; }, [](xcb_window_t) { return false; });
    }

    // Runs both sides until the source has `answers` answers (or two seconds have passed).
    void run_until(Source& source, std::size_t answers)
    {
        // `answers` is the total since the list was last cleared, not the number still to come, so
        // a test counts 1, 2, 3 across its steps. Running out of time is not reported here;
        // callers check the counts themselves.
        auto const until = std::chrono::steady_clock::now() + 2s;
        while (source.answers.size() < answers && std::chrono::steady_clock::now() < until) {
            pump(source);
            std::this_thread::sleep_for(2ms);
        }
    }
    // Runs both sides for a short while, for messages that must have no effect.
    void settle(Source& source)
    {
        // The absence of an event cannot be waited for, so this pumps for the full 200 ms whatever
        // arrives.
        auto const until = std::chrono::steady_clock::now() + 200ms;
        while (std::chrono::steady_clock::now() < until) {
            pump(source);
            std::this_thread::sleep_for(2ms);
        }
    }
    void pump(Source& source)
    {
        // Neither loop blocks, so one thread can serve both ends. A request the target makes here
        // may be answered in this pass or a later one, which is why callers repeat it.
        while (auto* event = xcb_poll_for_event(server.connection())) {
            target->handle_event(event);
            std::free(event);
        }
        while (auto* event = xcb_poll_for_event(source.c)) {
            source.handle(event);
            std::free(event);
        }
    }

    // Declared before `target` and so destroyed after it: the target works on this server's
    // connection.
    testing::PrivateXServer server;
    xcb_window_t target_window = XCB_NONE;
    std::optional<XdndTarget> target;
    std::vector<vorn::FileDropEvent> events;
    bool taking = true;
};

vorn::Point<vorn::Pixels> at(float x, float y) { return {vorn::px(x), vorn::px(y)}; }

TEST(XdndTarget, FilesDraggedInEnterMoveAndDropWithTheirLocalPaths)
{
    Fixture f;
    ASSERT_NE(f.server.connection(), nullptr) << "Xvfb did not start";
    // Building the target must have announced the protocol version on its window; without that
    // property a source would not talk to it.
    auto* aware = xcb_get_property_reply(
        f.server.connection(),
        xcb_get_property(f.server.connection(), 0, f.target_window, intern(f.server.connection(), "XdndAware"),
                         XCB_ATOM_ATOM, 0, 1),
        nullptr);
    ASSERT_NE(aware, nullptr);
    EXPECT_EQ(*static_cast<std::uint32_t*>(xcb_get_property_value(aware)), 5u);
    std::free(aware);

    Source source(f.server.display(), f.target_window);
    // A link from the web and a file of another host are no files here.
    source.files = "# from the file manager\r\nfile:///tmp/a%20draft.md\r\nhttps://example.com/x\r\n"
                   "file://elsewhere/etc/passwd\r\nfile:///home/w/notes.txt\r\n";
    xcb_atom_t const copy = intern(source.c, "XdndActionCopy");
    // The URI list comes second on purpose, as the target has to look past the first type.
    source.enter({intern(source.c, "UTF8_STRING"), source.uri_list});
    source.position(40, 20);
    // Waiting for the reply before moving on keeps the two positions apart, one as the entry and
    // one as an update.
    f.run_until(source, 1);
    source.position(60, 40);
    f.run_until(source, 2);
    source.send("XdndDrop", 0, XCB_CURRENT_TIME);
    f.run_until(source, 3);

    // The enter message carries no position, so `Entered` comes with the first position message.
    // The drop carries none either and repeats the last one: root (60, 40) at scale 2 is (30, 20).
    ASSERT_EQ(f.events.size(), 4u);
    EXPECT_EQ(f.events[0].kind, Kind::Entered);
    EXPECT_EQ(f.events[0].position, at(20, 10));  // device pixels at scale 2
    // Two of the five lines remain: the one starting with # is a comment, and the web link and the
    // other host's file are left out. `%20` is decoded to a space.
    EXPECT_EQ(f.events[0].paths.paths, (std::vector<std::filesystem::path>{"/tmp/a draft.md", "/home/w/notes.txt"}));
    EXPECT_EQ(f.events[1].kind, Kind::Updated);
    EXPECT_EQ(f.events[1].position, at(30, 20));
    EXPECT_EQ(f.events[2].kind, Kind::Dropped);
    EXPECT_EQ(f.events[2].position, at(30, 20));
    EXPECT_EQ(f.events[3].kind, Kind::Exited);
    ASSERT_EQ(source.answers.size(), 3u);
    EXPECT_EQ(source.answers[0].type, source.status);
    EXPECT_EQ(source.answers[0].accepted & 1, 1u);
    EXPECT_EQ(source.answers[0].action, copy);
    EXPECT_EQ(source.answers[2].type, source.finished);
    EXPECT_EQ(source.answers[2].accepted, 1u);
    EXPECT_EQ(source.answers[2].action, copy);

    // A drag that leaves after entering exits.
    f.events.clear();
    source.enter({source.uri_list});
    source.position(10, 10);
    // The three answers of the first drag are still in the list, so the status of this one is the
    // fourth.
    f.run_until(source, 4);
    source.send("XdndLeave", 0);
    // A leave gets no answer to wait for.
    f.settle(source);
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[1].kind, Kind::Exited);
}

TEST(XdndTarget, TextAloneIsRefusedAndOnlyTheDragsOwnSourceIsHeard)
{
    Fixture f;
    ASSERT_NE(f.server.connection(), nullptr) << "Xvfb did not start";
    Source source(f.server.display(), f.target_window);

    // Text: positions are reported, nothing enters, and the drop is turned down.
    source.enter({intern(source.c, "UTF8_STRING")});
    source.position(20, 20);
    f.run_until(source, 1);
    source.send("XdndDrop", 0, XCB_CURRENT_TIME);
    f.run_until(source, 2);
    // One event for both the position and the drop: since nothing entered, there is neither a
    // `Dropped` nor an `Exited`. `taking` is still true, so the refusal comes from the offered
    // types and not from the callback.
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].kind, Kind::Updated);
    ASSERT_EQ(source.answers.size(), 2u);
    EXPECT_EQ(source.answers[0].accepted & 1, 0u);
    // Even a refused drop is answered, with 0 for failure, so that the source can end its drag.
    EXPECT_EQ(source.answers[1].type, source.finished);
    EXPECT_EQ(source.answers[1].accepted, 0u);

    // A window that does not own the drag's selection cannot start one, nor move or drop the
    // writer's drag in its name.
    f.events.clear();
    source.answers.clear();
    // Made on the source's own connection, so it differs from the real source only in its window
    // id and in not owning the selection.
    xcb_window_t const stranger = make_window(source.c, 5, 5);
    source.files = "file:///etc/passwd\r\n";
    // Offers the URI list in a version the target speaks, which leaves the sender as the only
    // reason to ignore it.
    source.send("XdndEnter", 5u << 24, source.uri_list, 0, 0, stranger);
    source.send("XdndPosition", 0, (20u << 16) | 20u, 0, 0, stranger);
    source.send("XdndDrop", 0, 0, 0, 0, stranger);
    f.settle(source);
    EXPECT_TRUE(f.events.empty());

    source.enter({source.uri_list});
    source.position(20, 20);
    // The count starts over because `answers` was cleared above. The one event is the real drag's
    // entry.
    f.run_until(source, 1);
    ASSERT_EQ(f.events.size(), 1u);
    source.send("XdndDrop", 0, 0, 0, 0, stranger);
    source.send("XdndLeave", 0, 0, 0, 0, stranger);
    f.settle(source);
    EXPECT_EQ(f.events.size(), 1u);  // the real drag goes on untouched

    // A version past ours is not spoken.
    source.send("XdndLeave", 0);
    // Lets the exit of the real drag arrive before the events are cleared; otherwise it would
    // count against the check below.
    f.settle(source);
    f.events.clear();
    // Apart from the version in the top byte this is the same enter message that was accepted
    // before.
    source.enter({source.uri_list}, 6);
    source.position(20, 20);
    f.settle(source);
    EXPECT_TRUE(f.events.empty());
}

TEST(XdndTarget, AWindowWithoutInputTakingTheDropRefusesIt)
{
    Fixture f;
    ASSERT_NE(f.server.connection(), nullptr) << "Xvfb did not start";
    f.taking = false;
    Source source(f.server.display(), f.target_window);
    source.files = "file:///tmp/x.md\r\n";
    source.enter({source.uri_list});
    source.position(20, 20);
    f.run_until(source, 1);
    // Sent although the status said no, to show that the target turns down the drop itself too.
    source.send("XdndDrop", 0, XCB_CURRENT_TIME);
    f.run_until(source, 2);
    ASSERT_EQ(source.answers.size(), 2u);
    EXPECT_EQ(source.answers[0].accepted & 1, 0u);
    EXPECT_EQ(source.answers[1].accepted, 0u);
    // The entry was offered; nothing was dropped.
    ASSERT_FALSE(f.events.empty());
    // The callback is what refuses, so it has to be shown the entry first. Other events may follow
    // it, but a drop must not be among them.
    EXPECT_EQ(f.events[0].kind, Kind::Entered);
    for (auto const& event : f.events) {
        EXPECT_NE(event.kind, Kind::Dropped);
    }
}

}  // namespace
}  // namespace vorn_linux
