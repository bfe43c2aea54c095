#pragma once

#include <chrono>
#include <cstdint>

namespace vorn {
class App;
}

// The writer's offset from UTC as start-up found it, for the times the library home shows in
// local time (the greeting). Start-up sets it as an application global; without it the home
// speaks UTC.
namespace workspace::home {

struct LocalOffset {
    // All three carry the offset's sign.
    std::int8_t hours = 0;
    std::int8_t minutes = 0;
    std::int8_t seconds = 0;

    std::chrono::seconds total() const { return std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds); }
    bool operator==(LocalOffset const&) const = default;
};

// The hour of the day (0 to 23) at `now` in the application's local offset, UTC without one.
int local_hour(std::chrono::system_clock::time_point now, vorn::App const& app);
int local_hour(std::chrono::system_clock::time_point now, LocalOffset offset);

}  // namespace workspace::home
