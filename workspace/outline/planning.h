#pragma once

#include <optional>
#include <string>

#include "vorn/app/app.h"

// Scene planning's state as the panel reads it. The outline does not plan scenes yet, so a new
// outline's planning is idle and stays so: no run, no failure, no status line.
namespace workspace::outline::planning {

struct Planning {
    std::optional<vorn::Task<void>> task;
    std::string message;
    bool running = false;
    bool failed = false;
};

}  // namespace workspace::outline::planning
