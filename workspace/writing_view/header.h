#pragma once

#include <vector>

#include "util/shared_string.h"
#include "workspace/writing_view/autosave.h"

// The header above the page.
namespace workspace::writing_view::header {

struct Status {
    // Running work shimmers; a finished or failed save is plain text in its own colour.
    enum class Kind { InProgress, Done, Failed };
    Kind kind;
    util::SharedString text;

    bool operator==(Status const&) const = default;
};

// The save status entries, in order: "Running checks" while checks run, then the save's own.
// "Saved" shows only during its flash, and not over running checks; a failure's message stays out
// of the header.
std::vector<Status> statuses(bool checks_running, autosave::Status const& save, bool flashing);

}  // namespace workspace::writing_view::header
