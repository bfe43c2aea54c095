#pragma once

// A private D-Bus session bus, with or without a GNOME Keyring on it, for tests of the credential
// store against a real Secret Service. It points this process's session bus at itself, so it must
// be made before anything in the process talks to D-Bus (each test runs in a process of its own).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gio/gio.h>

extern char** environ;

namespace vorn_linux::testing_support {

class PrivateKeyring {
public:
    // With `keyring` false the bus has no Secret Service and cannot start one.
    explicit PrivateKeyring(bool keyring)
    {
        char pattern[] = "/tmp/orlith-keyring-XXXXXX";
        if (!mkdtemp(pattern)) {
            throw std::runtime_error("no temporary folder");
        }
        home_ = pattern;
        std::filesystem::create_directories(home_ / "run");
        std::filesystem::permissions(home_ / "run", std::filesystem::perms::owner_all);
        // No service folders: nothing is started on demand, so "no keyring" stays so.
        std::ofstream(home_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home_ / "run").c_str(), 1);

        std::string const address = start_bus();
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        if (keyring) {
            start_keyring();
        }
    }

    ~PrivateKeyring()
    {
        for (pid_t pid : {keyring_, bus_}) {
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    std::filesystem::path const& home() const { return home_; }

private:
    static pid_t spawn(std::vector<std::string> const& argv, int in, int out)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (in >= 0) {
            posix_spawn_file_actions_adddup2(&actions, in, 0);
        }
        if (out >= 0) {
            posix_spawn_file_actions_adddup2(&actions, out, 1);
        }
        std::vector<char*> args;
        for (auto const& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        pid_t pid = -1;
        int const failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed) {
            throw std::runtime_error("could not start " + argv[0]);
        }
        return pid;
    }

    std::string start_bus()
    {
        int pipe_ends[2];
        if (pipe2(pipe_ends, O_CLOEXEC) != 0) {  // the child keeps only its own end
            throw std::runtime_error("no pipe");
        }
        bus_ = spawn({"dbus-daemon", "--nofork", "--config-file=" + (home_ / "bus.conf").string(), "--print-address=1"}, -1,
                     pipe_ends[1]);
        close(pipe_ends[1]);
        std::string address;
        char c = 0;
        while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') {
            address += c;
        }
        close(pipe_ends[0]);
        if (address.empty()) {
            throw std::runtime_error("the private bus gave no address");
        }
        return address;
    }

    void start_keyring()
    {
        int pipe_ends[2];
        if (pipe2(pipe_ends, O_CLOEXEC) != 0) {  // the child keeps only its own end
            throw std::runtime_error("no pipe");
        }
        // The login keyring is made and unlocked with this password, read from standard input.
        keyring_ = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, pipe_ends[0], -1);
        close(pipe_ends[0]);
        [[maybe_unused]] auto written = write(pipe_ends[1], "test", 4);
        close(pipe_ends[1]);

        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "NameHasOwner",
                                                          g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"),
                                                          G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            gboolean owned = FALSE;
            if (reply) {
                g_variant_get(reply, "(b)", &owned);
                g_variant_unref(reply);
            }
            if (owned) {
                g_object_unref(bus);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        g_object_unref(bus);
        throw std::runtime_error("GNOME Keyring did not come up on the private bus");
    }

    std::filesystem::path home_;
    pid_t bus_ = -1;
    pid_t keyring_ = -1;
};

}  // namespace vorn_linux::testing_support
