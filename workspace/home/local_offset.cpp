// The writer's local hour.

#include "workspace/home/local_offset.h"

#include "vorn/app/app.h"

namespace workspace::home {

// Shifts the instant by the offset, then counts whole hours since the shifted day's midnight,
// which keeps the result within 0 to 23.
int local_hour(std::chrono::system_clock::time_point now, LocalOffset offset)
{
    auto const local = std::chrono::floor<std::chrono::seconds>(now) + offset.total();
    // 23:30 UTC at +1 hour becomes 00:30 of the next day, so hour 0; rounding down holds before
    // 1970 too.
    auto const day = std::chrono::floor<std::chrono::days>(local);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(local - day).count());
}

int local_hour(std::chrono::system_clock::time_point now, vorn::App const& app)
{
    auto const* offset = app.try_global<LocalOffset>();
    return local_hour(now, offset ? *offset : LocalOffset{});
}

}  // namespace workspace::home
