// Sleep, wake and the file manager over a private bus daemon of the test's own, standing in for
// the system and session buses: the peers are real D-Bus clients owning the services' names.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "vorn/app/runnable.h"
#include "vorn_linux/desktop_services.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/process.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;

class PrivateBus {
public:
    PrivateBus()
    {
        auto started = run_program({"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"});
        if (!started || started->status != 0) {
            return;
        }
        std::istringstream lines(started->output);
        std::getline(lines, address_);
        lines >> pid_;
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
        setenv("DISPLAY", ":31998", 1);
    }
    ~PrivateBus()
    {
        for (sd_bus* peer : peers_) {
            sd_bus_flush_close_unref(peer);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
        }
    }
    bool running() const { return pid_ > 0; }

    // A client of the bus that owns `name`.
    sd_bus* peer(char const* name)
    {
        sd_bus* bus = nullptr;
        EXPECT_GE(sd_bus_open_user(&bus), 0);
        EXPECT_GE(sd_bus_request_name(bus, name, 0), 0);
        peers_.push_back(bus);
        return bus;
    }

private:
    std::string address_;
    pid_t pid_ = -1;
    std::vector<sd_bus*> peers_;
};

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
    dispatcher->dispatch_after(10s, vorn::Runnable::from_fn([&] { platform.quit(); }, dispatcher->now()));
    platform.run([&] {
        // The observer is in place once launched; logind announces a sleep and the wake after it.
        EXPECT_GE(sd_bus_emit_signal(logind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                     "PrepareForSleep", "b", 1), 0);
        EXPECT_GE(sd_bus_emit_signal(logind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                     "PrepareForSleep", "b", 0), 0);
        sd_bus_flush(logind);
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"sleep", "wake"}));
}

TEST(RevealInFileManager, AFileManagerOnTheSessionBusShowsTheFile)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    sd_bus* file_manager = bus.peer("org.freedesktop.FileManager1");
    static std::vector<std::string> shown;
    static sd_bus_vtable const vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("ShowItems", "ass", "",
                      [](sd_bus_message* m, void*, sd_bus_error*) -> int {
                          char** uris = nullptr;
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
    std::thread serve([&] {
        while (!done) {
            while (sd_bus_process(file_manager, nullptr) > 0) {
            }
            sd_bus_wait(file_manager, 50'000);
        }
    });
    reveal_in_file_manager("/home/w/My Drafts/a%b.md");
    done = true;
    serve.join();
    EXPECT_EQ(shown, (std::vector<std::string>{"file:///home/w/My%20Drafts/a%25b.md"}));
}

}  // namespace
}  // namespace vorn_linux
