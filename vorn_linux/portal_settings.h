#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sd_bus_message;

namespace vorn_linux {

// One value of the desktop portal's Settings (org.freedesktop.portal.Settings on the session bus):
// the kinds of value this system reads.
using PortalValue = std::variant<bool, std::uint32_t, std::string>;

// The value at the read position of `message`, inside however many variants the portal wraps it
// in (Settings.Read answers a variant inside a variant); none for another kind of value.
std::optional<PortalValue> read_portal_value(sd_bus_message* message);

// Asks the portal for one setting. Blocks for at most two seconds; none when no session bus or
// portal answers, or the desktop does not have the setting (logged at debug level).
std::optional<PortalValue> read_portal_setting(std::string_view name_space, std::string_view key);

}  // namespace vorn_linux
