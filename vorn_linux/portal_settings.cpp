// Reading a desktop portal setting.

#include "vorn_linux/portal_settings.h"

#include <cstring>
#include <memory>

#include <systemd/sd-bus.h>

#include "util/log.h"
#include "vorn_linux/dbus.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {

std::optional<PortalValue> read_portal_value(sd_bus_message* m)
{
    char type = 0;
    char const* contents = nullptr;
    while (sd_bus_message_peek_type(m, &type, &contents) > 0 && type == SD_BUS_TYPE_VARIANT) {
        if (sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, contents) < 0) {
            return std::nullopt;
        }
    }
    switch (type) {
    case SD_BUS_TYPE_BOOLEAN: {
        int value = 0;
        if (sd_bus_message_read_basic(m, type, &value) >= 0) {
            return PortalValue(value != 0);
        }
        break;
    }
    case SD_BUS_TYPE_UINT32: {
        std::uint32_t value = 0;
        if (sd_bus_message_read_basic(m, type, &value) >= 0) {
            return PortalValue(value);
        }
        break;
    }
    case SD_BUS_TYPE_STRING: {
        char const* value = nullptr;
        if (sd_bus_message_read_basic(m, type, &value) >= 0) {
            return PortalValue(std::string(value));
        }
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

std::optional<PortalValue> read_portal_setting(std::string_view name_space, std::string_view key)
{
    sd_bus* raw = nullptr;
    int r = sd_bus_open_user(&raw);
    std::unique_ptr<sd_bus, decltype(&sd_bus_flush_close_unref)> bus(raw, &sd_bus_flush_close_unref);
    if (r < 0) {
        util::log::debug(log_targets::portal, "no session bus ({}) for {} {}", std::strerror(-r), name_space, key);
        return std::nullopt;
    }
    sd_bus_set_method_call_timeout(bus.get(), bus_call_timeout_us);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    r = sd_bus_call_method(bus.get(), "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                           "org.freedesktop.portal.Settings", "Read", &error, &reply, "ss",
                           std::string(name_space).c_str(), std::string(key).c_str());
    std::optional<PortalValue> value;
    if (r < 0) {
        util::log::debug(log_targets::portal, "the portal does not give {} {} ({})", name_space, key,
                         sd_bus_error_is_set(&error) ? error.message : std::strerror(-r));
    } else {
        value = read_portal_value(reply);
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return value;
}

}  // namespace vorn_linux
