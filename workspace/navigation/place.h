#pragma once

#include <cstdint>
#include <optional>

#include "api/ids.h"
#include "util/one_of.h"

// Where the main window can be: every link, row and command that goes somewhere names a place, and
// the workspace's history is a list of them.
namespace workspace::navigation {

using api::pages::PageId;
using api::projects::ProjectId;

struct PlaceKinds {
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

    bool operator==(PlaceKinds const&) const = default;
};

struct Place : PlaceKinds,
               util::OneOf<PlaceKinds::Library, PlaceKinds::Project, PlaceKinds::Page, PlaceKinds::Canvas, PlaceKinds::Settings,
                           PlaceKinds::WritingRecord> {
    Place() = default;
    using OneOf::OneOf;

    // The project the place belongs to; null for the library home and the settings.
    ProjectId const* project() const;
    bool belongs_to(ProjectId const& project) const;

    bool operator==(Place const&) const = default;
};

}  // namespace workspace::navigation
