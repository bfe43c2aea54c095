// The platform's event loop, displays and frame timing against a private Xvfb.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>
#include <thread>

#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include "vorn/application/application.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/tests/test_geometry.h"
#include "vorn/platform/display_geometry.h"
#include "vorn/text/platform_text_system.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/desktop_files/process.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "vorn_linux/tests/x11/x_queries.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;
using testing::PrivateXServer;

// The variable is overwritten for the whole process, so every test points it at its own server
// before the platform reads it. The server must outlive the platform returned.
std::shared_ptr<LinuxPlatform> platform_on(PrivateXServer const& server)
{
    setenv("DISPLAY", server.display().c_str(), 1);
    return std::make_shared<LinuxPlatform>();
}

// Ends the loop after `limit` however the test went, so a missed wake fails instead of hanging.
void quit_after(LinuxPlatform& platform, vorn::Duration limit)
{
    // The runnable holds a reference, so the platform has to stay alive until the loop has ended.
    // It calls quit() directly, without passing through the main thread's queue.
    auto dispatcher = platform.dispatcher();
    dispatcher->dispatch_after(limit, vorn::Runnable::from_fn([&platform] { platform.quit(); }, dispatcher->now()));
}

// A window of the platform's own connection, which exists on the server once this returns, so
// another client can send to it.
xcb_window_t own_window(xcb_connection_t* c)
{
    xcb_window_t window = xcb_generate_id(c);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // No event mask is needed: a message sent with an empty mask goes to the client that created
    // the window, which is the platform.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return window;
}

// Sends `window` a client message carrying `value`, as another client (`sender`); not flushed.
void send_message(xcb_connection_t* sender, xcb_window_t window, std::uint32_t value = 0)
{
    // Zeroing the struct leaves the unused data words at 0. Format 32 makes the server treat the
    // data as 32-bit words, matching how the burst test reads `value` back.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = XCB_ATOM_STRING;
    message.data.data32[0] = value;
    // Stays in the sender's buffer until xcb_flush(), so that a caller can queue many messages and
    // send them together.
    xcb_send_event(sender, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&message));
}

TEST(LinuxPlatform, LoopWakesForMainQueueWorkTimersAndXEvents)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    auto platform = platform_on(server);
    auto dispatcher = platform->dispatcher();

    // A window of the platform's own connection, to which another client sends a message.
    ASSERT_NE(platform->connection(), nullptr);
    xcb_window_t const window = own_window(platform->connection());

    bool from_background = false, from_timer = false, from_x = false;
    // The three sources may report in any order; whichever is last ends the loop. The flags are
    // plain bools because each one is set on the main thread.
    auto maybe_done = [&] {
        if (from_background && from_timer && from_x) {
            platform->quit();
        }
    };
    platform->set_x_event_handler([&](std::uint8_t type, void const*) {
        // The type is compared without masking, although events sent by another client carry the
        // top bit on the wire: the handler is expected to receive 33, not 161.
        if (type == XCB_CLIENT_MESSAGE) {
            EXPECT_TRUE(dispatcher->is_main_thread());
            from_x = true;
            maybe_done();
        }
    });
    quit_after(*platform, 10s);
    platform->run([&] {
        // Work queued for the main thread from a pool thread.
        dispatcher->dispatch(vorn::Runnable::from_fn(
                                 [&] {
                                     // The hop from the pool thread is the point here: the loop
                                     // may already be asleep in its wait, and this call has to
                                     // wake it.
                                     dispatcher->dispatch_on_main_thread(vorn::Runnable::from_fn(
                                         [&] {
                                             from_background = true;
                                             maybe_done();
                                         },
                                         dispatcher->now()));
                                 },
                                 dispatcher->now()),
                             vorn::Priority::Medium);
        // A timer, which fires on the timer thread and comes back to the main thread.
        dispatcher->dispatch_after(30ms, vorn::Runnable::from_fn(
                                             [&] {
                                                 dispatcher->dispatch_on_main_thread(vorn::Runnable::from_fn(
                                                     [&] {
                                                         from_timer = true;
                                                         maybe_done();
                                                     },
                                                     dispatcher->now()));
                                             },
                                             dispatcher->now()));
        // An X event sent by another client.
        send_message(server.connection(), window);
        // Without this the message would stay in the test's own buffer and the loop would run into
        // the 10 s limit.
        xcb_flush(server.connection());
    });
    // Checked one by one, so that after a run ended by the limit the failing line tells which kind
    // of wake was missed.
    EXPECT_TRUE(from_background);
    EXPECT_TRUE(from_timer);
    EXPECT_TRUE(from_x);
}

TEST(LinuxPlatform, ABurstOfEventsLargerThanOneReadIsHandledInFull)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    auto platform = platform_on(server);
    ASSERT_NE(platform->connection(), nullptr);
    xcb_window_t const window = own_window(platform->connection());

    // Far more than xcb takes in one read of the socket, sent at once and followed by nothing:
    // what one wake-up leaves on the socket must still wake the loop.
    int constexpr sent = 2000;
    // Keeps the number carried by each message, so that loss, repetition and reordering can all be
    // told apart afterwards.
    std::vector<std::uint32_t> heard;
    platform->set_x_event_handler([&](std::uint8_t type, void const* event) {
        if (type == XCB_CLIENT_MESSAGE) {
            heard.push_back(static_cast<xcb_client_message_event_t const*>(event)->data.data32[0]);
            // Ends the loop on the last message. If some are left unread the count stays short,
            // and the limit ends it instead.
            if (heard.size() == sent) {
                platform->quit();
            }
        }
    });
    quit_after(*platform, 10s);
    platform->run([&] {
        for (std::uint32_t i = 0; i < sent; ++i) {
            send_message(server.connection(), window, i);
        }
        // An X event takes 32 bytes, so 2000 of them put 64,000 bytes on the platform's socket.
        xcb_flush(server.connection());
    });
    // Stops the test here on a short count, since the loop below indexes up to `sent`.
    ASSERT_EQ(heard.size(), std::size_t{sent});
    for (std::uint32_t i = 0; i < sent; ++i) {
        ASSERT_EQ(heard[i], i) << "in the order sent";
    }
}

using testing::intern;

// xcb's own SetMonitor request is built with a wrong length, so the monitors are set up with the
// xrandr tool, as a user would.
void set_monitor(PrivateXServer const& server, char const* name, char const* geometry)
{
    // The geometry reads width in pixels/millimetres x height in pixels/millimetres + x + y, a
    // leading * on the name marks the primary monitor, and "none" ties it to no output.
    auto run = run_program({"xrandr", "-display", server.display(), "--setmonitor", name, geometry, "none"});
    // Separates a tool that could not be run from one that ran and refused, which the exit status
    // tells. A failed ASSERT returns from this helper and not from the calling test.
    ASSERT_TRUE(run) << run.error().chain_text();
    EXPECT_EQ(run->status, 0) << "xrandr refused the monitor " << name;
}

using vorn::testing::rect;

TEST(LinuxPlatform, ARequestWrittenInATurnReachesTheServerBeforeTheLoopSleeps)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    auto platform = platform_on(server);
    xcb_connection_t* c = platform->connection();
    ASSERT_NE(c, nullptr);
    xcb_window_t const root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The atom is made through the test's connection so that nothing is sent on the platform's
    // own. The 9 is the length of TEST_MARK.
    auto* atom = xcb_intern_atom_reply(server.connection(), xcb_intern_atom(server.connection(), 0, 9, "TEST_MARK"), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_atom_t const mark = atom->atom;
    std::free(atom);

    // Another client watches for the property that one turn of the loop writes without flushing.
    std::atomic<bool> seen = false;
    std::atomic<bool> stop = false;
    std::thread watcher([&] {
        while (!stop && !seen) {
            auto* reply = xcb_get_property_reply(
                server.connection(), xcb_get_property(server.connection(), 0, root, mark, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            // A property not yet written comes back with length 0, so exactly one value means that
            // the request has reached the server.
            seen = reply && reply->value_len == 1;
            std::free(reply);
            std::this_thread::sleep_for(10ms);
        }
    });
    auto dispatcher = platform->dispatcher();
    quit_after(*platform, 5s);
    std::thread quitter;
    platform->run([&] {
        std::uint32_t const value = 1;
        // The request goes into the connection's buffer and is left there. The loop itself must
        // flush before it waits, or the server would not hear of it.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, mark, XCB_ATOM_CARDINAL, 32, 1, &value);
        // Nothing else wakes the loop until the watcher has had its answer, or the limit.
        quitter = std::thread([&] {
            // At most 300 waits of 10 ms, about 3 s, which stays below the 5 s limit. Posting the
            // quit wakes the loop and could itself get the request sent, so it must not happen
            // before the watcher has had its chance.
            for (int i = 0; i < 300 && !seen; ++i) {
                std::this_thread::sleep_for(10ms);
            }
            dispatcher->dispatch_on_main_thread(vorn::Runnable::from_fn([&] { platform->quit(); }, dispatcher->now()));
        });
    });
    // The quitter reads `seen` and uses the platform, so it is joined first. Setting `stop` then
    // lets the watcher finish even when the property never showed up.
    quitter.join();
    stop = true;
    watcher.join();
    EXPECT_TRUE(seen) << "the request waited in the connection's buffer while the loop slept";
}

TEST(LinuxPlatform, TwoMonitorsAreReadWithTheirBoundsAndWorkArea)
{
    // Wide enough for both monitors side by side: 1920 + 1280 = 3200.
    PrivateXServer server("3200x1200x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    xcb_connection_t* c = server.connection();
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Two monitors side by side, the right one primary, and a 30-pixel panel along the top.
    set_monitor(server, "LEFT", "1920/480x1200/300+0+0");
    set_monitor(server, "*RIGHT", "1280/320x1024/256+1920+0");
    // x, y, width and height of one area spanning the whole desktop: 30 + 1170 = 1200. It is set
    // before the platform is made, so the first read already has to use it.
    std::uint32_t workarea[4] = {0, 30, 3200, 1170};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, intern(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 32, 4, workarea);
    xcb_flush(c);

    auto platform = platform_on(server);
    auto displays = platform->displays();
    ASSERT_EQ(displays.size(), 2u);
    // The primary display comes first although it was set up second and lies further right. The
    // order matters below, as the references are named by it.
    auto const& right = static_cast<LinuxDisplay const&>(*displays[0]);
    auto const& left = static_cast<LinuxDisplay const&>(*displays[1]);
    EXPECT_EQ(platform->primary_display(), displays[0]);
    EXPECT_EQ(right.info().name, "RIGHT");
    // bounds() starts at the display's own origin, while desktop_bounds keeps its place at x =
    // 1920 on the shared desktop.
    EXPECT_EQ(right.bounds(), rect(0, 0, 1280, 1024));
    EXPECT_EQ(right.info().desktop_bounds, rect(1920, 0, 1280, 1024));
    // The shared work area is cut to this monitor and moved to its origin: rows 30 to 1024 remain,
    // 994 of them, and the 1920 offset disappears.
    EXPECT_EQ(right.visible_bounds(), rect(0, 30, 1280, 994));
    EXPECT_EQ(left.info().name, "LEFT");
    EXPECT_EQ(left.bounds(), rect(0, 0, 1920, 1200));
    EXPECT_EQ(left.visible_bounds(), rect(0, 30, 1920, 1170));
    // Centred on the full bounds: 192 + 1536 + 192 = 1920 across and 52.5 + 1095 + 52.5 = 1200
    // down. The top edge lies below the 30-pixel panel.
    EXPECT_EQ(left.default_bounds(), rect(192, 52.5f, 1536, 1095));
    EXPECT_NE(left.id(), right.id());
    // Xvfb's one mode carries no timings (its dot clock is 0): no rate is known, and frames are
    // paced at the rate of a display without one. The rate from real timings is checked without a
    // server.
    EXPECT_EQ(right.refresh_interval(), std::nullopt);

    // Ids are stable: a second read gives the same ones.
    auto again = platform_on(server)->displays();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]->id(), right.id());
}

TEST(LinuxPlatform, AWorkAreaSetOrChangedWhileRunningIsReadAgain)
{
    PrivateXServer server("1600x1000x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    xcb_connection_t* c = server.connection();
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto platform = platform_on(server);
    ASSERT_NE(platform->primary_display(), nullptr);
    EXPECT_EQ(platform->primary_display()->visible_bounds(), rect(0, 0, 1600, 1000)) << "no window manager names a work area";

    // A window manager starts with a 32-pixel panel at the top, then a dock of 48 pixels joins it
    // at the bottom; on the second of two desktops the panel alone.
    struct Step {
        char const* what;
        // Four values for each desktop, in desktop order, so eight values describe two desktops.
        std::vector<std::uint32_t> areas;
        // Without a value the current-desktop property is left as it is, which in the first two
        // steps means not set at all.
        std::optional<std::uint32_t> desktop;
        vorn::Bounds<vorn::Pixels> visible;
    };
    std::vector<Step> const steps = {
        {"a top panel", {0, 32, 1600, 968}, std::nullopt, rect(0, 32, 1600, 968)},
        {"and a dock at the bottom", {0, 32, 1600, 920}, std::nullopt, rect(0, 32, 1600, 920)},
        {"two desktops, the first shown", {0, 32, 1600, 920, 0, 32, 1600, 968}, 0u, rect(0, 32, 1600, 920)},
        {"the second desktop shown", {0, 32, 1600, 920, 0, 32, 1600, 968}, 1u, rect(0, 32, 1600, 968)},
    };
    int changes = 0;
    platform->on_displays_changed([&] { ++changes; });
    auto dispatcher = platform->dispatcher();
    quit_after(*platform, 10s);
    std::size_t at = 0;
    std::vector<vorn::Bounds<vorn::Pixels>> seen;
    std::chrono::steady_clock::time_point asked;
    // Declared before `poll` because the two call each other. Both live in the test's frame and
    // are captured by reference, so they must outlast run().
    std::function<void()> next;
    // Each step waits until the platform has read the work area again, or gives up after 2 s.
    std::function<void()> poll = [&] {
        auto display = platform->primary_display();
        bool const read = display && display->visible_bounds() == steps[at].visible;
        // Four steps of at most 2 s make 8 s, which fits inside the 10 s limit, so a platform that
        // reads nothing again still gets through all steps.
        if (read || std::chrono::steady_clock::now() - asked > 2s) {
            // Records what was read even after giving up. `seen` then keeps one entry per step,
            // and the comparison at the end names the step that failed.
            seen.push_back(display ? display->visible_bounds() : vorn::Bounds<vorn::Pixels>{});
            ++at;
            next();
            return;
        }
        // Looks again later instead of waiting here, because the loop has to run in between for
        // the platform to hear of the change.
        dispatcher->dispatch_after(10ms, vorn::Runnable::from_fn([&] { poll(); }, dispatcher->now()));
    };
    next = [&] {
        // Checked before steps[at] is touched, as `at` equals the size once the last step is done.
        if (at == steps.size()) {
            platform->quit();
            return;
        }
        auto const& step = steps[at];
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, intern(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 32,
                            std::uint32_t(step.areas.size()), step.areas.data());
        if (step.desktop) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, intern(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                                &*step.desktop);
        }
        // The step's properties are sent together, and the clock for its 2 s starts after that.
        xcb_flush(c);
        asked = std::chrono::steady_clock::now();
        poll();
    };
    platform->run([&] { next(); });
    ASSERT_EQ(seen.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(seen[i], steps[i].visible) << steps[i].what;
    }
    // The visible height goes 1000, 968, 920, 920, 968. Naming the first desktop changes nothing,
    // so three of the four steps must be announced; further calls are allowed.
    EXPECT_GE(changes, 3) << "each change is announced";
}

TEST(LinuxPlatform, FrameCallbacksArriveAtTheDisplayRateAndStop)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    auto platform = platform_on(server);
    auto dispatcher = platform->dispatcher();
    auto display = platform->primary_display();
    ASSERT_NE(display, nullptr);
    // Uses the display's own interval when it has one and otherwise the one frames are paced at
    // without a known rate, so that the expected count follows the platform's choice.
    auto interval = display->refresh_interval().value_or(vorn::unrated_refresh_interval());

    int frames = 0, frames_after_stop = 0;
    bool stopped = false;
    // One callback counts into two totals, chosen by `stopped`, so frames that come after the stop
    // are not mixed with the regular ones. The 1 is the same key that start_frames() and
    // stop_frames() use.
    platform->set_request_frame(1, [&] { (stopped ? frames_after_stop : frames) += 1; });
    auto started = std::chrono::steady_clock::now();
    vorn::Duration asked_for{};
    quit_after(*platform, 10s);
    platform->run([&] {
        platform->start_frames(1, display->id());
        dispatcher->dispatch_after(
            500ms, vorn::Runnable::from_fn(
                       [&] {
                           dispatcher->dispatch_on_main_thread(vorn::Runnable::from_fn(
                               [&] {
                                   // The stop, the flag and the time are taken in one piece of
                                   // main-thread work, so the measured span ends where the
                                   // counting of regular frames does.
                                   platform->stop_frames(1);
                                   stopped = true;
                                   asked_for = std::chrono::steady_clock::now() - started;
                                   // Nothing asks for frames now: a quiet spell, then the end.
                                   dispatcher->dispatch_after(
                                       interval * 10, vorn::Runnable::from_fn([&] { platform->quit(); }, dispatcher->now()));
                               },
                               dispatcher->now()));
                       },
                       dispatcher->now()));
    });
    // At 60 frames a second, 500 ms gives an expected count of 30. The test then accepts more than
    // 18 and fewer than 37 frames, which leaves room for a busy machine while still catching a
    // doubled rate.
    double expected = double(asked_for.count()) / double(interval.count());
    EXPECT_GT(frames, expected * 0.6) << frames << " frames in " << asked_for.count() / 1e6 << " ms";
    EXPECT_LT(frames, expected * 1.2 + 1) << frames << " frames in " << asked_for.count() / 1e6 << " ms";
    EXPECT_EQ(frames_after_stop, 0);
}

TEST(LinuxPlatform, AKeymapChangeIsHeardAsALayoutChange)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    auto platform = platform_on(server);
    int changes = 0;
    platform->on_keyboard_layout_change([&] {
        ++changes;
        // Quits on the first announcement, so in a passing run the 10 s limit is not reached.
        platform->quit();
    });
    quit_after(*platform, 10s);
    platform->run([&] {
        // Another client remaps one key, as a layout switcher would.
        xcb_connection_t* c = server.connection();
        xcb_setup_t const* setup = xcb_get_setup(c);
        xcb_keysym_t keysym = 0x61;  // "a"
        // Replaces the keysyms of a single key, the highest keycode the server has. A change this
        // small must be announced too.
        xcb_change_keyboard_mapping(c, 1, setup->max_keycode, 1, &keysym);
        xcb_flush(c);
    });
    // One remap counts once; a repeated announcement before the loop ends would make this 2.
    EXPECT_EQ(changes, 1);
}

TEST(LinuxPlatform, TheLayoutAndItsMapperFollowTheServer)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    auto platform = platform_on(server);
    EXPECT_EQ(platform->keyboard_layout()->id(), "us");
    // Kept across the layout change, to compare the old mapper with the new one afterwards. The us
    // layout has no key equivalents, which is reported as null and not as an empty map.
    auto const us_mapper = platform->keyboard_mapper();
    EXPECT_EQ(us_mapper->get_key_equivalents(), nullptr);
    std::string german_id;
    std::shared_ptr<vorn::PlatformKeyboardMapper> german_mapper;
    platform->on_keyboard_layout_change([&] {
        // Read inside the callback on purpose: the platform has to have taken over the new layout
        // before it announces the change.
        german_id = platform->keyboard_layout()->id();
        german_mapper = platform->keyboard_mapper();
        platform->quit();
    });
    quit_after(*platform, 10s);
    platform->run([&] {
        std::string const command = "setxkbmap -display " + server.display() + " de";
        // Blocks the main thread until the tool has exited, so the loop handles the change after
        // this callback has returned.
        EXPECT_EQ(std::system(command.c_str()), 0);
    });
    EXPECT_EQ(german_id, "de");
    // Both the mapper and its map may be null, and the next line dereferences both.
    ASSERT_TRUE(german_mapper && german_mapper->get_key_equivalents());
    EXPECT_EQ(german_mapper->get_key_equivalents()->at(U'/'), U'ß');
    EXPECT_EQ(us_mapper->get_key_equivalents(), nullptr) << "a mapper handed out before stays as it was";
}

// Takes a pointer, which is copied into the coroutine's frame; the flag it points to belongs to
// the test and must outlive the task.
vorn::Task<void> mark(std::atomic<bool>* flag)
{
    *flag = true;
    co_return;
}

TEST(LinuxPlatform, SigtermRunsTheQuitHandlers)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    auto platform = platform_on(server);
    quit_after(*platform, 10s);
    std::atomic<bool> handler_ran = false;
    vorn::Application::with_platform(platform).run([&](vorn::App& app) {
        app.on_app_quit([&](vorn::App&) { return mark(&handler_ran); }).detach();
        // The signal goes to the whole process, whose default action would be to end the test
        // program. The platform keeps SIGTERM blocked, so it stays pending until the loop picks it
        // up.
        kill(getpid(), SIGTERM);
    });
    EXPECT_TRUE(handler_ran);
}

TEST(LinuxPlatform, ASigtermGoesToTheQuitSignalCallbackWhenOneIsSet)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    auto platform = platform_on(server);
    quit_after(*platform, 10s);
    std::atomic<bool> handler_ran = false;
    // Starts as true so that a callback that is not called at all fails the test as well.
    bool handler_ran_before_callback = true;
    // Captures a raw pointer: a shared one stored in the platform's own callback would make the
    // platform keep itself alive.
    platform->on_quit_signal([&, raw = platform.get()] {
        // Takes the flag before quit() is called, since quitting is what sets off the handlers.
        handler_ran_before_callback = handler_ran;
        raw->quit();
    });
    vorn::Application::with_platform(platform).run([&](vorn::App& app) {
        app.on_app_quit([&](vorn::App&) { return mark(&handler_ran); }).detach();
        kill(getpid(), SIGTERM);
    });
    EXPECT_FALSE(handler_ran_before_callback) << "the signal quit before the application could close its own way";
    // Quitting from the callback must still go through the application's handlers; the callback
    // decides when, not whether, they run.
    EXPECT_TRUE(handler_ran);
}

TEST(LinuxPlatform, TheTextSystemIsMadeOnceOverTheInstalledFonts)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    auto platform = platform_on(server);
    auto text_system = platform->text_system();
    ASSERT_TRUE(text_system) << "the windows' fallback prompt could not shape its text";
    // Needs at least one font installed on the machine that runs the test.
    EXPECT_FALSE(text_system->all_font_names().empty());
    // Compares the pointers, so a second call has to return the same object and not an equal one.
    EXPECT_EQ(platform->text_system(), text_system);
}

bool quit_signals_blocked()
{
    sigset_t current;
    // With a null new set the first argument is ignored and the mask is read without being
    // changed. The answer holds for the calling thread.
    pthread_sigmask(SIG_BLOCK, nullptr, &current);
    return sigismember(&current, SIGTERM) && sigismember(&current, SIGINT);
}

TEST(LinuxPlatform, OverlappingPlatformsKeepTheQuitSignalsBlockedUntilTheLastGoes)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    // The mask belongs to the thread and outlasts a single test, so this also shows that platforms
    // from earlier tests have given it back. Without that starting point the last expectation
    // would mean nothing.
    ASSERT_FALSE(quit_signals_blocked());
    auto first = platform_on(server);
    auto second = platform_on(server);
    // The first one made goes first. If each platform merely restored the mask it had found, the
    // signals would be unblocked here, while the second still relies on them being blocked.
    first.reset();
    EXPECT_TRUE(quit_signals_blocked()) << "a SIGTERM now would kill the platform still running";
    second.reset();
    EXPECT_FALSE(quit_signals_blocked()) << "programs started later would not hear SIGTERM";
}

}  // namespace
}  // namespace vorn_linux
