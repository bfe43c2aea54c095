#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorn/input/action.h"

// Forgetting what Vael learned of the writer's stories: one note, one story's notes or every
// story's, the last two only once the writer confirms.
namespace workspace::settings::vael::forgetting {

inline constexpr std::string_view target = "workspace::settings::vael::forgetting";

struct ClearStories : vorn::TypedAction<ClearStories> {
    static constexpr std::string_view action_name = "workspace::ClearStories";
    static constexpr std::string_view documentation =
        "Clears what Vael learned of the story `project`, titled `title`, or of\nevery story, once the writer confirms.";
    static constexpr bool json_buildable = false;
    // None: every story.
    std::optional<std::string> project;
    std::string title;

    ClearStories() = default;
    ClearStories(std::optional<std::string> project, std::string title) : project(std::move(project)), title(std::move(title)) {}
    friend bool operator==(ClearStories const& a, ClearStories const& b) { return a.project == b.project && a.title == b.title; }
};

}  // namespace workspace::settings::vael::forgetting
