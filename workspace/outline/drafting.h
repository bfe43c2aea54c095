#pragma once

#include <optional>
#include <string>

#include "vorn/app/app.h"

// Drafting pages from the scenes, as the panel reads it. The outline does not draft yet, so its
// drafting is idle and stays so; closing the panel stops whatever `stop` finds running.
namespace workspace::outline::drafting {

struct Drafting {
    std::optional<vorn::Task<void>> task;
    std::string message;
    float progress = 0.0f;
    bool running = false;

    void stop()
    {
        task.reset();
        running = false;
    }
};

}  // namespace workspace::outline::drafting
