#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "vorn_linux/recent/xml_elements.h"

// The times of the recently-used list: written in UTC to the microsecond, read in any of the forms
// desktop libraries write.
namespace vorn_linux {

using RecentTime = std::chrono::sys_time<std::chrono::microseconds>;

// "2024-05-01T10:00:00.000000Z".
std::string recent_time_stamp(std::chrono::system_clock::time_point when);
// "2024-05-01T10:00:00Z", with or without fractions of a second, "Z" or an offset.
std::optional<RecentTime> parse_recent_time(std::string_view text);
// The latest of an entry's times (added, modified, visited); an entry without one counts as the
// oldest.
RecentTime last_use(xml::Element const& bookmark);

}  // namespace vorn_linux
