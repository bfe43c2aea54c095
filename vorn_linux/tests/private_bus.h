#pragma once

// A private bus daemon of the test's own, standing in for the system and session buses, and the
// desktop portal's Settings served on it: the peers are real D-Bus clients owning the services'
// names.

#include <atomic>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <systemd/sd-bus.h>

#include <gtest/gtest.h>

#include "vorn_linux/desktop_files/process.h"

namespace vorn_linux::testing {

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

// Answers a peer's calls on a thread of its own while it lives.
class Serving {
public:
    explicit Serving(sd_bus* bus) : bus_(bus), thread_([this] { serve(); }) {}
    ~Serving()
    {
        done_ = true;
        thread_.join();
    }

private:
    void serve()
    {
        while (!done_) {
            while (sd_bus_process(bus_, nullptr) > 0) {
            }
            sd_bus_wait(bus_, 20'000);
        }
    }
    sd_bus* bus_;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

// The portal's Settings: the colour scheme, the window manager's button layout and the overlay
// scrolling it holds, each in the nested variant of Settings.Read.
struct FakeSettings {
    std::atomic<std::uint32_t> color_scheme = 1;
    std::atomic<char const*> button_layout = "close,minimize:maximize";
    std::atomic<bool> overlay_scrolling = true;

    static int read(sd_bus_message* m, void* self_pointer, sd_bus_error* error)
    {
        auto* self = static_cast<FakeSettings*>(self_pointer);
        char const *name = nullptr, *key = nullptr;
        sd_bus_message_read(m, "ss", &name, &key);
        std::string const setting = std::string(name) + " " + key;
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(m, &reply);
        sd_bus_message_open_container(reply, 'v', "v");
        if (setting == "org.freedesktop.appearance color-scheme") {
            sd_bus_message_append(reply, "v", "u", self->color_scheme.load());
        } else if (setting == "org.gnome.desktop.wm.preferences button-layout") {
            sd_bus_message_append(reply, "v", "s", self->button_layout.load());
        } else if (setting == "org.gnome.desktop.interface overlay-scrolling") {
            sd_bus_message_append(reply, "v", "b", int(self->overlay_scrolling));
        } else {
            sd_bus_message_unref(reply);
            return sd_bus_error_set(error, "org.freedesktop.portal.Error.NotFound", "no such setting");
        }
        sd_bus_message_close_container(reply);
        int r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    }

    // Serves the settings as the portal on `bus` for as long as the returned server lives.
    std::unique_ptr<Serving> serve(PrivateBus& bus)
    {
        sd_bus* portal = bus.peer("org.freedesktop.portal.Desktop");
        static sd_bus_vtable const vtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Read", "ss", "v", FakeSettings::read, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_SIGNAL("SettingChanged", "ssv", 0),
            SD_BUS_VTABLE_END};
        EXPECT_GE(sd_bus_add_object_vtable(portal, nullptr, "/org/freedesktop/portal/desktop",
                                           "org.freedesktop.portal.Settings", vtable, this),
                  0);
        bus_ = portal;
        return std::make_unique<Serving>(portal);
    }

    // Switches the colour scheme as the desktop does: the new value, then SettingChanged. Sent from
    // the calling thread, so the server `serve` returned must be gone.
    void switch_color_scheme(std::uint32_t value)
    {
        color_scheme = value;
        EXPECT_GE(sd_bus_emit_signal(bus_, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                     "SettingChanged", "ssv", "org.freedesktop.appearance", "color-scheme", "u", value),
                  0);
        sd_bus_flush(bus_);
    }

private:
    sd_bus* bus_ = nullptr;
};

}  // namespace vorn_linux::testing
