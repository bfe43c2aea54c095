// The local time's offset from UTC.

#include "orlith/local_offset.h"

#include <ctime>

namespace orlith {

LocalOffset local_offset_from_seconds(long seconds)
{
    if (seconds < -93599 || seconds > 93599) {
        return {};
    }
    // Division and remainder both truncate toward zero, so the parts share the sign of the whole:
    // -12600 gives -3 hours, a remainder of -1800 that makes -30 minutes, and 0 seconds.
    return {static_cast<std::int8_t>(seconds / 3600), static_cast<std::int8_t>(seconds % 3600 / 60),
            static_cast<std::int8_t>(seconds % 60)};
}

LocalOffset local_offset()
{
    std::time_t const now = std::time(nullptr);
    std::tm local{};
    if (now == std::time_t(-1) || ::localtime_r(&now, &local) == nullptr) {
        return {};
    }
    return local_offset_from_seconds(local.tm_gmtoff);
}

}  // namespace orlith
