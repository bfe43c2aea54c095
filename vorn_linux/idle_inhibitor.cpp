// Inhibiting idle sleep through logind.

#include "vorn_linux/idle_inhibitor.h"

#include <cstring>
#include <string>

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include "util/log.h"
#include "vorn_linux/dbus.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {

// Asks logind over a private system bus connection to block idle sleep, and wraps the descriptor
// it answers with in an object whose destructor closes it. The connection lives only for this
// call; the duplicated descriptor outlives it.
std::unique_ptr<IdleInhibitor> IdleInhibitor::take(std::string_view who, std::string_view reason)
{
    sd_bus* bus = nullptr;
    int r = sd_bus_open_system(&bus);
    if (r < 0) {
        util::log::info(log_targets::power, "no system bus ({}): idle sleep is not prevented", std::strerror(-r));
        return nullptr;
    }
    sd_bus_set_method_call_timeout(bus, bus_call_timeout_us);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // A string view need not end in a zero, which the C call's string arguments require.
    std::string const who_text(who), why_text(reason);
    r = sd_bus_call_method(bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                           "Inhibit", &error, &reply, "ssss", "idle", who_text.c_str(), why_text.c_str(), "block");
    int fd = -1;
    if (r < 0) {
        util::log::info(log_targets::power, "logind refused to inhibit idle sleep: {}",
                        sd_bus_error_is_set(&error) ? error.message : std::strerror(-r));
    } else {
        int received = -1;
        // The message owns the descriptor it carries: keep a copy of our own.
        if (sd_bus_message_read(reply, "h", &received) >= 0) {
            // The copy is numbered 3 or higher, clear of the standard streams, and closes on exec,
            // so a launched program cannot prolong the inhibition.
            fd = fcntl(received, F_DUPFD_CLOEXEC, 3);
        }
        if (fd < 0) {
            util::log::info(log_targets::power, "logind's answer to Inhibit carried no descriptor");
        }
    }
    // Freed only now, since the log above reads the error's message and the duplication needs the
    // reply's descriptor open.
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    if (fd < 0) {
        return nullptr;
    }
    return std::unique_ptr<IdleInhibitor>(new IdleInhibitor(fd));
}

IdleInhibitor::~IdleInhibitor() { close(fd_); }

}  // namespace vorn_linux
