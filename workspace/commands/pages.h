#pragma once

#include <optional>
#include <string_view>

#include "api/pages.h"
#include "workspace/confirmation/question.h"
#include "workspace/navigation/place.h"

// What the page commands need beside the workspace: where a new page goes, the writer-facing
// sentences of their failures, and the questions asked before a page is deleted or emptied.
namespace workspace::commands::pages {

inline constexpr std::string_view creation_failed = "The page could not be created.";
inline constexpr std::string_view deletion_failed = "Failed to delete page. Please try again.";

// The project a new page goes to: that of the place, none on the library home and in the settings.
std::optional<api::projects::ProjectId> project_for_new_page(navigation::Place const& place);

// The page is named by its trimmed title, "Untitled" when that leaves nothing.
confirmation::Question delete_question(std::string_view title);
// The only page of a project is emptied instead of deleted.
confirmation::Question reset_question(std::string_view title);

}  // namespace workspace::commands::pages
