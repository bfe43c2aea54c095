#pragma once

// A bus daemon of the benchmark's own stands in for the accessibility bus: the bridge's signals go
// out on a real bus, with no assistive technology anywhere on the machine to answer them.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "vorn_linux/a11y/atspi_connection.h"

namespace bench {

struct PrivateAccessibilityBus {
    PrivateAccessibilityBus()
    {
        FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        char line[512] = {};
        if (out && std::fgets(line, sizeof line, out)) {
            std::string address(line);
            address.erase(address.find_last_not_of("\n") + 1);
            setenv("AT_SPI_BUS_ADDRESS", address.c_str(), 1);
            if (std::fgets(line, sizeof line, out)) {
                pid = std::atoi(line);
            }
        }
        if (out) {
            pclose(out);
        }
        connection = vorn_linux::AtspiConnection::connect();
    }
    ~PrivateAccessibilityBus()
    {
        connection.reset();
        if (pid > 0) {
            kill(pid, SIGTERM);
        }
    }
    int pid = -1;
    std::shared_ptr<vorn_linux::AtspiConnection> connection;
};

inline PrivateAccessibilityBus& accessibility_bus()
{
    static PrivateAccessibilityBus instance;
    return instance;
}

}  // namespace bench
