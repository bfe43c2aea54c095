// Sleep, wake, idle inhibition, the colour scheme, the file manager and the portal's file chooser
// over a private bus daemon of the test's own (private_bus.h).

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <poll.h>
#include <systemd/sd-bus.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "vorn/base/runtime.h"
#include "vorn_linux/desktop_services.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/desktop_files/process.h"
#include "vorn_linux/tests/private_bus.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;
using testing::FakeSettings;
using testing::PrivateBus;
using testing::Serving;

// Checks the desktop services against fakes on a private message bus. A test starts the bus, takes
// a service's well-known name on a peer connection, puts a fake behind it where a method must be
// answered, then calls the code under test and compares what the fake recorded or the platform
// reported. A peer that must answer during a call is served apart from the test's own thread, so
// data shared with it is read after a join or under a lock. Several tests also cover the case
// where the service is absent.
TEST(LoginObserver, SleepAndWakeFromLogindReachTheCallbacksOnTheMainThread)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    sd_bus* logind = bus.peer("org.freedesktop.login1");

    LinuxPlatform platform;
    std::vector<std::string> heard;
    platform.on_system_sleep([&] {
        EXPECT_TRUE(platform.dispatcher()->is_main_thread());
        heard.push_back("sleep");
    });
    platform.on_system_wake([&] {
        heard.push_back("wake");
        platform.quit();
    });
    auto dispatcher = platform.dispatcher();
    // Ends the run if the signals never come, so that the test fails on the comparison below and
    // does not hang.
    dispatcher->dispatch_after(10s, vorn::Runnable::from_fn([&] { platform.quit(); }, dispatcher->now()));
    // run() returns only after a quit(), which comes from the wake callback or the timer. The
    // signals are sent from inside it, when the callbacks are already registered.
    platform.run([&] {
        // The observer is in place once launched; logind announces a sleep and the wake after it.
        EXPECT_GE(sd_bus_emit_signal(logind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                     "PrepareForSleep", "b", 1), 0);
        // The flag is 1 before a sleep and 0 after it. Both signals leave on one connection, and
        // D-Bus keeps the order of such messages, so "sleep" must be heard first.
        EXPECT_GE(sd_bus_emit_signal(logind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                     "PrepareForSleep", "b", 0), 0);
        // Nothing else drives this connection, so a signal still queued in it would stay there.
        sd_bus_flush(logind);
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"sleep", "wake"}));
}

TEST(RevealInFileManager, AFileManagerOnTheSessionBusShowsTheFile)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    sd_bus* file_manager = bus.peer("org.freedesktop.FileManager1");
    // The handler must be a lambda without captures to serve as a C function pointer, so it can
    // reach the list only because that is static.
    static std::vector<std::string> shown;
    static sd_bus_vtable const vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("ShowItems", "ass", "",
                      [](sd_bus_message* m, void*, sd_bus_error*) -> int {
                          char** uris = nullptr;
                          // sd-bus allocates the array and each string in it and leaves both to
                          // the caller, hence the free in the loop and the one after it. The
                          // pointer stays null if the read fails, which the loop allows for.
                          sd_bus_message_read_strv(m, &uris);
                          for (char** u = uris; u && *u; ++u) {
                              shown.emplace_back(*u);
                              std::free(*u);
                          }
                          std::free(uris);
                          return sd_bus_reply_method_return(m, "");
                      },
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};
    ASSERT_GE(sd_bus_add_object_vtable(file_manager, nullptr, "/org/freedesktop/FileManager1",
                                       "org.freedesktop.FileManager1", vtable, nullptr),
              0);
    std::atomic<bool> done = false;
    // Answers the call while the test's own thread is inside reveal_in_file_manager(). An sd_bus
    // connection must not be used from two threads at once, so from here until the join only this
    // thread touches it.
    std::thread serve([&] {
        while (!done) {
            while (sd_bus_process(file_manager, nullptr) > 0) {
            }
            // The wait is in microseconds: after at most 50 ms the loop looks at `done` again, so
            // the join is not held up long.
            sd_bus_wait(file_manager, 50'000);
        }
    });
    // The name holds a space and a percent sign on purpose. The sign itself must be escaped too,
    // giving "a%25b.md"; a bare "%b." would not be a valid escape.
    reveal_in_file_manager("/home/w/My Drafts/a%b.md");
    done = true;
    // Joining before the comparison is what makes reading `shown` without a lock correct.
    serve.join();
    EXPECT_EQ(shown, (std::vector<std::string>{"file:///home/w/My%20Drafts/a%25b.md"}));
}

// logind's Inhibit: records what it was asked and hands out one end of a pipe, whose other end
// shows when every holder has closed it.
struct FakeInhibit {
    // Guards `asked` and `released_end`, which the handler writes while serving and the test
    // reads.
    std::mutex mutex;
    std::vector<std::string> asked;
    // The read end of the pipe, or -1 until a call has come. The handler leaves it open for the
    // test to close.
    int released_end = -1;
    // Set once the fake has let go of its own copy of the handed-out end.
    std::atomic<bool> let_go = false;

    // sd-bus passes the pointer given when the table was registered, which is how a static
    // function finds its fake.
    static int inhibit(sd_bus_message* m, void* self_pointer, sd_bus_error*)
    {
        auto* self = static_cast<FakeInhibit*>(self_pointer);
        char const *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
        // The four strings belong to the message and are gone after the handler returns, so they
        // are copied into `asked` below.
        sd_bus_message_read(m, "ssss", &what, &who, &why, &mode);
        int ends[2];
        // Close-on-exec keeps a child process from inheriting the write end, which would hold the
        // pipe open after the guard is gone.
        if (pipe2(ends, O_CLOEXEC) != 0) {
            // sd-bus turns a negative return into an error reply to the caller.
            return -errno;
        }
        {
            std::lock_guard lock(self->mutex);
            self->asked = {what, who, why, mode};
            self->released_end = ends[0];
        }
        // Appending an "h" duplicates the descriptor, so ends[1] is still the fake's own and has
        // to be closed here, or the pipe would never show its end.
        int r = sd_bus_reply_method_return(m, "h", ends[1]);
        sd_bus_flush(sd_bus_message_get_bus(m));
        close(ends[1]);
        // Comes last: from now on the fake no longer holds the write end, so the test can read the
        // state of the pipe as that of the other holders.
        self->let_go = true;
        return r;
    }
};

// The bus daemon passes the descriptor on and closes its own copy a moment later: `wait_ms` leaves
// it that moment.
bool closed_by_every_holder(int fd, int wait_ms)
{
    pollfd p{fd, POLLIN, 0};
    char byte;
    // Nothing is ever written to the pipe, so poll reports it only once the last write end is
    // closed, and the read then gives 0 bytes. On a timeout the first test is false and the read,
    // which would block, is skipped.
    return poll(&p, 1, wait_ms) == 1 && read(fd, &byte, 1) == 0;
}

TEST(IdleSleep, LogindInhibitsIdleWhileTheGuardLivesAndAGuardStillComesWithoutIt)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    {
        // No logind on the bus: idle sleep cannot be prevented, and asking does no harm.
        LinuxPlatform platform;
        // Callers can count on a guard even where nothing is inhibited, so they need no separate
        // path for a missing logind.
        EXPECT_NE(platform.prevent_idle_sleep("exporting"), nullptr);
    }
    sd_bus* logind = bus.peer("org.freedesktop.login1");
    FakeInhibit fake;
    // Static because sd-bus keeps pointing at the table for as long as the object is registered.
    static sd_bus_vtable const vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Inhibit", "ssss", "h", FakeInhibit::inhibit, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};
    ASSERT_GE(sd_bus_add_object_vtable(logind, nullptr, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                       vtable, &fake),
              0);
    // Declared after the fake, so it is destroyed before it and no handler can run on a dead
    // object.
    Serving serving(logind);

    LinuxPlatform platform;
    auto guard = platform.prevent_idle_sleep("dictating");
    // Waits up to 500 * 2 ms, about a second, for the handler to finish. A call that never comes
    // is caught by the assertion on released_end, which is still -1 then.
    for (int waits = 0; waits < 500 && !fake.let_go; ++waits) {
        std::this_thread::sleep_for(2ms);
    }
    std::lock_guard lock(fake.mutex);
    ASSERT_GE(fake.released_end, 0);
    // Inhibit's arguments in their order: what, who, why and mode. The caller's text arrives as
    // the why, and the who is the running program's short name.
    EXPECT_EQ(fake.asked, (std::vector<std::string>{"idle", program_invocation_short_name, "dictating", "block"}));
    // No waiting here: the guard still holds the write end, so the pipe must look open at this
    // moment.
    EXPECT_FALSE(closed_by_every_holder(fake.released_end, 0));
    guard.reset();
    // Up to 5 seconds, because the guard's end and the bus daemon's copy may close a little after
    // reset() returns.
    EXPECT_TRUE(closed_by_every_holder(fake.released_end, 5000));
    close(fake.released_end);
}

TEST(PortalSettings, TheButtonLayoutAndOverlayScrollingComeFromThePortalWithDefaultsWithoutOne)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    {
        LinuxPlatform platform;
        // With no settings portal on the bus, both questions still get an answer, namely the
        // defaults.
        EXPECT_EQ(platform.button_layout(), vorn::default_window_button_layout());
        EXPECT_FALSE(platform.should_auto_hide_scrollbars());
    }
    using enum vorn::WindowButton;
    FakeSettings settings;
    auto serving = settings.serve(bus);
    {
        LinuxPlatform platform;
        // The layout has two groups, and the fake's starting values differ from the defaults
        // checked above, so passing shows that the portal was read.
        EXPECT_EQ(platform.button_layout(), (vorn::WindowButtonLayout{{Close, Minimize}, {Maximize}}));
        EXPECT_TRUE(platform.should_auto_hide_scrollbars());
    }
    // A layout no desktop writes is not guessed at: the default holds.
    settings.button_layout = "close:minimize:maximize";
    // Both settings change before the next platform is built, so it meets them on its first read
    // and not through a change signal.
    settings.overlay_scrolling = false;
    LinuxPlatform platform;
    EXPECT_EQ(platform.button_layout(), vorn::default_window_button_layout());
    EXPECT_FALSE(platform.should_auto_hide_scrollbars());
}

TEST(DesktopAppearance, ThePortalsColourSchemeIsReadAndFollowedAndTheApplicationsChoiceWins)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    {
        LinuxPlatform platform;
        EXPECT_EQ(platform.window_appearance(), vorn::WindowAppearance::Light);  // no portal
    }
    FakeSettings settings;
    auto serving = settings.serve(bus);

    LinuxPlatform platform;
    EXPECT_EQ(platform.window_appearance(), vorn::WindowAppearance::Dark);
    // An explicit choice hides the portal's Dark, and nullopt takes the choice back, so the same
    // platform must report Dark again without a new one being made.
    platform.set_window_appearance(vorn::WindowAppearance::Light);
    EXPECT_EQ(platform.window_appearance(), vorn::WindowAppearance::Light);
    platform.set_window_appearance(std::nullopt);
    EXPECT_EQ(platform.window_appearance(), vorn::WindowAppearance::Dark);

    std::vector<vorn::WindowAppearance> heard;
    auto dispatcher = platform.dispatcher();
    // The same guard against hanging as in the sleep test: if no change is heard in 10 seconds,
    // `heard` stays empty and the comparison fails.
    dispatcher->dispatch_after(10s, vorn::Runnable::from_fn([&] { platform.quit(); }, dispatcher->now()));
    platform.run([&] {
        // Queued behind the notices of the two choices above, which find no callback yet.
        dispatcher->dispatch_on_main_thread(vorn::Runnable::from_fn(
            [&] {
                platform.on_appearance_change([&] {
                    heard.push_back(platform.window_appearance());
                    platform.quit();
                });
                // Serving has to stop first, since the connection would otherwise be used from two
                // threads at once. No calls are answered after this, so the new value must reach
                // the platform by the signal.
                serving.reset();  // the signal is sent from this thread
                settings.switch_color_scheme(2);
            },
            dispatcher->now()));
    });
    // The scheme went from Dark to 2, which must arrive as Light, and the callback must have run
    // just once: a second notice before the loop ends would add an entry.
    EXPECT_EQ(heard, std::vector<vorn::WindowAppearance>{vorn::WindowAppearance::Light});
}

// The portal's FileChooser: records each call's options and answers on the request object the
// caller's token names, as the portal does once the writer has chosen.
struct FakeFileChooser {
    std::mutex mutex;
    std::vector<std::map<std::string, std::string>> calls;
    // The code sent with each answer: 0 means the dialog was completed, and the test sets 1 for a
    // cancelled one.
    std::uint32_t response = 0;
    std::vector<char const*> uris;

    // Serves both OpenFile and SaveFile, which share one signature. It flattens the options to
    // text, records them, replies with the request's path and then sends the answer as a signal on
    // that path.
    static int choose(sd_bus_message* m, void* self_pointer, sd_bus_error*)
    {
        auto* self = static_cast<FakeFileChooser*>(self_pointer);
        std::map<std::string, std::string> options;
        char const *parent = nullptr, *title = nullptr;
        sd_bus_message_read(m, "ss", &parent, &title);
        options["title"] = title;
        sd_bus_message_enter_container(m, 'a', "{sv}");
        // Each turn enters one key and value pair; the call gives 0 at the end of the array, which
        // ends the loop.
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            char const* key = nullptr;
            sd_bus_message_read(m, "s", &key);
            char type = 0;
            char const* contents = nullptr;
            // Peeking consumes nothing but tells the type inside the variant, which is needed to
            // enter it and to choose the branch below.
            sd_bus_message_peek_type(m, &type, &contents);
            sd_bus_message_enter_container(m, 'v', contents);
            if (std::string_view(contents) == "s") {
                char const* text = nullptr;
                sd_bus_message_read(m, "s", &text);
                options[key] = text;
            } else if (std::string_view(contents) == "b") {
                // sd-bus writes a D-Bus boolean into an int; a C++ bool would be too small for it.
                int flag = 0;
                sd_bus_message_read(m, "b", &flag);
                options[key] = flag ? "true" : "false";
            } else if (std::string_view(contents) == "ay") {
                void const* bytes = nullptr;
                std::size_t size = 0;
                sd_bus_message_read_array(m, 'y', &bytes, &size);
                // Built with the size and not as a C string, so that a NUL among the bytes is kept
                // and can be checked.
                options[key] = std::string(static_cast<char const*>(bytes), size);
            } else {
                // A container must be read to its end before it can be left, so options of other
                // types are stepped over and not recorded.
                sd_bus_message_skip(m, contents);
            }
            // Two exits for two containers: first the variant, then the pair around it.
            sd_bus_message_exit_container(m);
            sd_bus_message_exit_container(m);
        }
        // Builds the request path the portal's way: the sender ":1.42" loses its colon and becomes
        // "1_42", and the caller's token follows it. The caller can work out the same path
        // beforehand and listen on it before it calls.
        std::string sender = sd_bus_message_get_sender(m) + 1;
        std::replace(sender.begin(), sender.end(), '.', '_');
        std::string const handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + options["handle_token"];
        std::lock_guard lock(self->mutex);
        self->calls.push_back(options);
        // The reply goes out before the signal, and one connection keeps that order.
        int r = sd_bus_reply_method_return(m, "o", handle.c_str());
        sd_bus_message* response = nullptr;
        sd_bus_message_new_signal(sd_bus_message_get_bus(m), &response, handle.c_str(), "org.freedesktop.portal.Request",
                                  "Response");
        sd_bus_message_append(response, "u", self->response);
        // Four nested containers hold the result: the array of pairs, the pair, its variant and
        // the list of strings. The four closes after the loop undo them from the inside out.
        sd_bus_message_open_container(response, 'a', "{sv}");
        sd_bus_message_open_container(response, 'e', "sv");
        sd_bus_message_append(response, "s", "uris");
        sd_bus_message_open_container(response, 'v', "as");
        sd_bus_message_open_container(response, 'a', "s");
        for (char const* uri : self->uris) {
            sd_bus_message_append(response, "s", uri);
        }
        sd_bus_message_close_container(response);
        sd_bus_message_close_container(response);
        sd_bus_message_close_container(response);
        sd_bus_message_close_container(response);
        // With no bus given, sd-bus uses the one the message was made for. The send takes a
        // reference of its own if it must queue, so the one held here is dropped next.
        sd_bus_send(nullptr, response, nullptr);
        sd_bus_message_unref(response);
        return r;
    }
};

TEST(FilePanels, ThePortalsFileChooserIsAskedAndItsAnswerRead)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    sd_bus* portal = bus.peer("org.freedesktop.portal.Desktop");
    FakeFileChooser chooser;
    static sd_bus_vtable const vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", FakeFileChooser::choose, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("SaveFile", "ssa{sv}", "o", FakeFileChooser::choose, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};
    ASSERT_GE(sd_bus_add_object_vtable(portal, nullptr, "/org/freedesktop/portal/desktop",
                                       "org.freedesktop.portal.FileChooser", vtable, &chooser),
              0);
    Serving serving(portal);

    // Three cases in one answer: an escaped space to decode, an address that is not a file and
    // must be left out, and a name starting with "-" that must come through whole.
    chooser.uris = {"file:///home/w/My%20Drafts/a.md", "https://example.org/not-a-file", "file:///tmp/-b.md"};
    auto opened = choose_paths({util::SharedString("Attach"), true, false, true});
    ASSERT_TRUE(opened) << opened.error().chain_text();
    EXPECT_EQ(*opened, (std::vector<std::filesystem::path>{"/home/w/My Drafts/a.md", "/tmp/-b.md"}));

    // The answer has the extension twice while "notes.md" was proposed; the path returned must
    // have it once.
    chooser.uris = {"file:///home/w/notes.md.md"};
    auto saved = choose_new_path("/home/w", "notes.md");
    ASSERT_TRUE(saved) << saved.error().chain_text();
    EXPECT_EQ(*saved, std::filesystem::path("/home/w/notes.md"));

    // The addresses of the save are still set, so it is the response code alone that tells a
    // cancel. It must come back as a success holding nullopt, not as an error.
    chooser.response = 1;  // the writer cancelled
    auto cancelled = choose_paths({std::nullopt, false, true, false});
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(*cancelled, std::nullopt);

    std::lock_guard lock(chooser.mutex);
    // Exactly one call for each request above. This is an ASSERT because the lines below index
    // into the list.
    ASSERT_EQ(chooser.calls.size(), 3u);
    EXPECT_EQ(chooser.calls[0]["accept_label"], "Attach");
    EXPECT_EQ(chooser.calls[0]["multiple"], "true");
    EXPECT_EQ(chooser.calls[0]["directory"], "false");
    EXPECT_EQ(chooser.calls[1]["current_name"], "notes.md");
    // "/home/w" has 7 characters, so a size of 8 takes in the terminating NUL, which the caller
    // must send as part of the bytes.
    EXPECT_EQ(chooser.calls[1]["current_folder"], std::string("/home/w", 8));  // NUL-terminated bytes
    EXPECT_EQ(chooser.calls[2]["directory"], "true");
}

}  // namespace
}  // namespace vorn_linux
