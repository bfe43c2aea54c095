#pragma once

#include <string_view>
#include <variant>

#include "api/projects.h"
#include "runtime/task.h"
#include "util/shared_string.h"
#include "workspace/confirmation/question.h"

// What the project commands need beside the workspace: the duplication's state, the sentences a
// refused command leaves in the library notice, and the questions asked before a project goes.
namespace workspace::commands::projects {

// One duplication at a time: waiting for the open page of that project to save, or sending.
struct Duplicating {
    struct Idle {};
    struct AfterSave {
        api::projects::ProjectId project;
    };
    struct Sending {
        runtime::Task<void> task;
    };
    std::variant<Idle, AfterSave, Sending> state;

    bool idle() const { return std::holds_alternative<Idle>(state); }
};

inline constexpr std::string_view creation_refused =
    "Creation could not be confirmed. Reload the Library before creating another project.";
inline constexpr std::string_view pin_refused = "The pin change could not be confirmed. Reload the Library and try again.";
inline constexpr std::string_view deletion_refused = "Deletion could not be confirmed. Reload the Library before retrying.";
inline constexpr std::string_view duplication_refused =
    "Duplication could not be confirmed. Reload the Library before retrying to avoid another copy.";

// What the writer is told once the copy is in the library; the detail names the copy as shown.
inline constexpr std::string_view duplicated = "The project was duplicated.";
util::SharedString duplicated_detail(std::string_view copy_title);

// Moving to the trash names the title as stored; deleting names an untitled project "this project".
confirmation::Question trash_question(std::string_view title);
confirmation::Question delete_question(std::string_view title);

}  // namespace workspace::commands::projects
