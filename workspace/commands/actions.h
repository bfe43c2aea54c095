#pragma once

#include <string_view>

#include "api/ids.h"
#include "vorn/input/action.h"

// The workspace's commands: what the keys, the menus and the rows of the sidebars ask of the
// workspace, handled on its root element. Those that carry an id are dispatched only by a row or
// menu that knows the record, so a keymap cannot build them.
namespace workspace::commands {

namespace detail {

// A command aimed at one record, equal to another of its type when the ids are equal.
template <typename A>
struct AimedAt : vorn::TypedAction<A> {
    static constexpr bool json_buildable = false;
    std::string id;

    AimedAt() = default;
    explicit AimedAt(std::string id) : id(std::move(id)) {}
    friend bool operator==(AimedAt const& a, AimedAt const& b) { return a.id == b.id; }
};

}  // namespace detail

struct NewProject : vorn::TypedAction<NewProject> {
    static constexpr std::string_view action_name = "workspace::NewProject";
    static constexpr std::string_view documentation = "Creates an untitled project with its first page and opens it.";
};
struct NewPage : vorn::TypedAction<NewPage> {
    static constexpr std::string_view action_name = "workspace::NewPage";
    static constexpr std::string_view documentation = "Creates an untitled page at the end of the open project.";
};
struct RenameProject : detail::AimedAt<RenameProject> {
    using AimedAt::AimedAt;
    static constexpr std::string_view action_name = "workspace::RenameProject";
    static constexpr std::string_view documentation = "Renames a project in the sidebar.";
};
struct RenamePage : detail::AimedAt<RenamePage> {
    using AimedAt::AimedAt;
    static constexpr std::string_view action_name = "workspace::RenamePage";
    static constexpr std::string_view documentation = "Renames a page of the open project in its row.";
};
struct DeleteProject : detail::AimedAt<DeleteProject> {
    using AimedAt::AimedAt;
    static constexpr std::string_view action_name = "workspace::DeleteProject";
    static constexpr std::string_view documentation = "Deletes a project, with its pages, after the writer confirms.";
};
struct DeletePage : detail::AimedAt<DeletePage> {
    using AimedAt::AimedAt;
    static constexpr std::string_view action_name = "workspace::DeletePage";
    static constexpr std::string_view documentation = "Deletes a page of the open project after the writer confirms.";
};
struct TrashProject : detail::AimedAt<TrashProject> {
    using AimedAt::AimedAt;
    static constexpr std::string_view action_name = "workspace::TrashProject";
    static constexpr std::string_view documentation =
        "Moves the open project to the trash from its options, after the writer\nconfirms, and goes to the library.";
};
struct DuplicateProject : detail::AimedAt<DuplicateProject> {
    using AimedAt::AimedAt;
    static constexpr std::string_view action_name = "workspace::DuplicateProject";
    static constexpr std::string_view documentation = "Copies a project with its pages, once the open page's edits are saved.";
};
struct TogglePin : detail::AimedAt<TogglePin> {
    using AimedAt::AimedAt;
    static constexpr std::string_view action_name = "workspace::TogglePin";
    static constexpr std::string_view documentation = "Pins a project to the library home, or unpins it.";
};
struct ToggleSidebar : vorn::TypedAction<ToggleSidebar> {
    static constexpr std::string_view action_name = "workspace::ToggleSidebar";
    static constexpr std::string_view documentation = "Opens or closes the sidebar.";
};
struct OpenSettings : vorn::TypedAction<OpenSettings> {
    static constexpr std::string_view action_name = "workspace::OpenSettings";
    static constexpr std::string_view documentation =
        "Opens the settings on Preferences, as the application menu's\nSettings… does.";
};
// Leaves Settings for the place before them, as "Back to app" does (Escape there).
struct BackToApp : vorn::TypedAction<BackToApp> {
    static constexpr std::string_view action_name = "workspace::BackToApp";
    static constexpr std::string_view documentation = "Leaves Settings for the place the writer came from.";
    static constexpr bool json_buildable = false;
};
// The workspace's root has this key context while Settings are shown.
inline constexpr std::string_view settings_context = "SettingsPlace";

struct GoToLibrary : vorn::TypedAction<GoToLibrary> {
    static constexpr std::string_view action_name = "workspace::GoToLibrary";
    static constexpr std::string_view documentation = "Shows the library home.";
};
struct GoBack : vorn::TypedAction<GoBack> {
    static constexpr std::string_view action_name = "workspace::GoBack";
    static constexpr std::string_view documentation = "Back through the places the writer went.";
};
struct GoForward : vorn::TypedAction<GoForward> {
    static constexpr std::string_view action_name = "workspace::GoForward";
    static constexpr std::string_view documentation = "Forward again through the places the writer went.";
};

}  // namespace workspace::commands
