#pragma once

#include <optional>

#include "vorn/app/app.h"
#include "workspace/commands/projects.h"

namespace workspace::parts {

// The project and page commands under way; each runs one at a time.
struct ProjectCommands {
    std::optional<vorn::Task<void>> creation_task;
    std::optional<vorn::Task<void>> deletion_task;
    std::optional<vorn::Task<void>> pin_task;
    commands::projects::Duplicating duplicating;
};

}  // namespace workspace::parts
