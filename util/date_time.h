#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace util {

// A date and time as the service writes it in RFC 3339: an instant with the offset it was written
// in, so that a record kept on this computer reads back as it arrived. Equality compares the
// offset too; `same_instant` compares only the moment.
struct DateTime {
    std::chrono::sys_seconds seconds;  // the instant, whole seconds
    std::uint32_t nanosecond = 0;      // below one second
    std::chrono::seconds offset{0};    // east of UTC

    bool operator==(DateTime const&) const = default;
};

inline bool same_instant(DateTime const& a, DateTime const& b)
{
    return a.seconds == b.seconds && a.nanosecond == b.nanosecond;
}

// "2024-03-01T09:30:00Z", "2024-03-01T11:30:00.25+02:00". Fails (with the reason) for a local
// year outside 0 to 9999 or an offset with a seconds part, which RFC 3339 cannot express.
[[nodiscard]] std::expected<std::string, std::string> format_rfc3339(DateTime const& time);
// The strict RFC 3339 form: date, "T", time with optional fraction, "Z" or a +hh:mm offset.
[[nodiscard]] std::expected<DateTime, std::string> parse_rfc3339(std::string_view text);

}  // namespace util
