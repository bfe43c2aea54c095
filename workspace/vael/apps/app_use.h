#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "computer/apps/apps.h"

namespace workspace::vael::apps {

// The snapshots the driver reported, oldest first, so that an element token can be checked
// against the application it was read from; and the driver's handle once made. Lives for the run.
struct AppUse {
    std::deque<std::pair<std::string, std::int32_t>> snapshots;
    std::optional<::computer::apps::Apps> apps;
};

inline constexpr std::size_t remembered_snapshots = 64;

// Set at start-up: where the bundled driver lies and who hosts it. Without it the companion has no
// driver.
struct BundledDriver {
    ::computer::apps::Bundle bundle;
};

}  // namespace workspace::vael::apps
