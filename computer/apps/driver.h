#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "computer/apps/error.h"
#include "computer/permissions.h"
#include "computer/process.h"

namespace computer::apps {

// The service's waits, a clock for the session's age and the permissions it reads before each
// call; tests shorten the waits and move the clock.
struct Timings {
    std::chrono::milliseconds endpoint_poll{50};
    std::chrono::milliseconds endpoint_limit{10'000};
    std::chrono::milliseconds answer_limit{90'000};
    std::chrono::milliseconds session_age{240'000};
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
    permissions::Reader permissions = permissions::current;
};

// The driver executable and its home folder, where its log lies.
struct Driver {
    std::filesystem::path path;
    std::filesystem::path home;
    // Who hosts the driver; the driver refuses to act on it.
    std::string bundle_id = "com.orlith.app";
    Timings timings;

    // The command for one of the driver's processes: its leading arguments, the cleared and
    // refilled environment, and its standard error appended to "driver.log" in the home. The log's
    // descriptor is returned beside it, for the caller to close once the child is started.
    struct Prepared {
        Command command;
        int log = -1;
    };
    [[nodiscard]] std::expected<Prepared, AppsError> command(std::vector<std::string> leading) const;
};

// Whether a variable of this program's environment passes to the driver: the locale, the paths
// and the desktop session's, compared without regard to ASCII case.
bool inherit_environment(std::string_view name);

// The driver's environment from this program's ("NAME=value" entries).
std::vector<std::string> driver_environment(char const* const* own, std::filesystem::path const& home);

}  // namespace computer::apps
