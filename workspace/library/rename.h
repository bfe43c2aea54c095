#pragma once

#include <variant>

#include "vorn/app/app.h"

namespace workspace::library::rename {

// A new title sent to the service; the task awaits its answer, and dropping it abandons the answer.
struct Saving {
    vorn::Task<void> task;
};

// Editing the title in place comes with the UI kit's text field; until then a rename is only ever
// being saved.
using Renaming = std::variant<Saving>;

}  // namespace workspace::library::rename
