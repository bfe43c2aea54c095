#pragma once

#include <array>
#include <optional>
#include <variant>

#include "api/projects.h"
#include "ui/text_field/text_field.h"
#include "vorn/app/app.h"
#include "vorn/base/focus.h"

namespace workspace::library::rename {

// The writer is editing a project's title in place.
struct Editing {
    api::projects::ProjectId project;
    // What had the focus when the rename began; it gets it back when the field goes away.
    std::optional<vorn::FocusHandle> restore_focus;
    vorn::Entity<ui::text_field::TextField> field;
    // The field's events and its loss of focus; dropping them ends both.
    std::array<vorn::Subscription, 2> subscriptions;
};

// A new title sent to the service; the task awaits its answer, and dropping it abandons the answer.
struct Saving {
    vorn::Task<void> task;
};

using Renaming = std::variant<Editing, Saving>;

}  // namespace workspace::library::rename
