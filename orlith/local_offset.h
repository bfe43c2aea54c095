#pragma once

#include <cstdint>

namespace orlith {

// The offset of local time from UTC, taken once at start-up; all three parts carry its sign.
struct LocalOffset {
    std::int8_t hours = 0;
    std::int8_t minutes = 0;
    std::int8_t seconds = 0;

    bool operator==(LocalOffset const&) const = default;
};

// Seconds east of UTC split into parts; an offset beyond ±25:59:59 is taken as UTC.
LocalOffset local_offset_from_seconds(long seconds);
// The offset that the C library's local-time conversion reports now, or UTC when it cannot.
LocalOffset local_offset();

}  // namespace orlith
