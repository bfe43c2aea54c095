/*
 * Defines the typed actions that ask for a transfer dialog, carrying the project as plain text
 * from the sender to the handler. Both set json_buildable to false, and two actions of one type
 * are equal when their project values match.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorn/input/action.h"

// The two document transfers the workspace opens a dialog for.
namespace workspace::transfers {

struct ImportManuscript : vorn::TypedAction<ImportManuscript> {
    static constexpr std::string_view action_name = "workspace::ImportManuscript";
    static constexpr std::string_view documentation = "Imports a manuscript as a new project, or into `project`.";
    static constexpr bool json_buildable = false;
    // None: the import makes a new project.
    std::optional<std::string> project;

    // Leaves project empty, which asks for an import into a new project.
    ImportManuscript() = default;
    explicit ImportManuscript(std::optional<std::string> project) : project(std::move(project)) {}
    friend bool operator==(ImportManuscript const& a, ImportManuscript const& b) { return a.project == b.project; }
};

struct ExportProject : vorn::TypedAction<ExportProject> {
    static constexpr std::string_view action_name = "workspace::ExportProject";
    static constexpr std::string_view documentation = "Exports `project`.";
    static constexpr bool json_buildable = false;
    std::string project;

    // Leaves project as an empty string. Unlike the import, there is no separate state for "no
    // project", so the sender has to fill it in.
    ExportProject() = default;
    explicit ExportProject(std::string project) : project(std::move(project)) {}
    friend bool operator==(ExportProject const& a, ExportProject const& b) { return a.project == b.project; }
};

}  // namespace workspace::transfers
