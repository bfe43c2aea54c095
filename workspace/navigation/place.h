#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "api/ids.h"

// Where the main window can be: every link, row and command that goes somewhere names a place, and
// the workspace's history is a list of them.
namespace workspace::navigation {

using api::pages::PageId;
using api::projects::ProjectId;

struct Place {
    struct Library {
        bool operator==(Library const&) const = default;
    };
    // The page the library chooses for the project.
    struct Project {
        ProjectId project;
        bool operator==(Project const&) const = default;
    };
    struct Page {
        ProjectId project;
        PageId page;
        bool operator==(Page const&) const = default;
    };
    struct Canvas {
        ProjectId project;
        bool operator==(Canvas const&) const = default;
    };
    // `section` is the settings section's byte; 0 is Preferences.
    struct Settings {
        std::uint8_t section = 0;
        bool operator==(Settings const&) const = default;
    };
    // A record without a page is the whole project's, and equals only another one without a page.
    struct WritingRecord {
        ProjectId project;
        std::optional<PageId> page;
        bool operator==(WritingRecord const&) const = default;
    };

    std::variant<Library, Project, Page, Canvas, Settings, WritingRecord> value;

    Place() = default;
    template <typename Kind>
        requires std::is_constructible_v<decltype(value), Kind>
    Place(Kind kind) : value(std::move(kind))
    {
    }

    template <typename Kind>
    bool is() const
    {
        return std::holds_alternative<Kind>(value);
    }
    template <typename Kind>
    Kind const* as() const
    {
        return std::get_if<Kind>(&value);
    }

    // The project the place belongs to; null for the library home and the settings.
    ProjectId const* project() const;
    bool belongs_to(ProjectId const& project) const;

    bool operator==(Place const&) const = default;
};

}  // namespace workspace::navigation
