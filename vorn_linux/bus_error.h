#pragma once

#include <cstring>
#include <string>

#include <systemd/sd-bus.h>

namespace vorn_linux {

// What a failed bus call says: the bus's own message when it gave one, else the error number's text.
inline std::string bus_error_text(int r, sd_bus_error const* error)
{
    if (error && sd_bus_error_is_set(error)) {
        return error->message ? error->message : error->name;
    }
    return std::strerror(-r);
}

}  // namespace vorn_linux
