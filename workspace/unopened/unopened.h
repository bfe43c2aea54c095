#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "api/ids.h"

// A project or page the workspace could not open: set by the navigation when a project's page
// list fails to load or a page is no longer listed, and shown in place of the content while the
// writer is at that project or page.
namespace workspace::unopened {

// What the place in view opens: a project, or a page of one. The other places open neither.
struct Opening {
    std::string_view project;
    std::optional<std::string_view> page;
};

struct Unopened {
    // Reading the project's page list failed.
    struct Project {
        api::projects::ProjectId project;
        friend bool operator==(Project const&, Project const&) = default;
    };
    // The page is not in the project's page list.
    struct Page {
        api::projects::ProjectId project;
        api::pages::PageId page;
        friend bool operator==(Page const&, Page const&) = default;
    };

    std::variant<Project, Page> value;

    api::projects::ProjectId const& project() const;
    // Whether the place opening `opening` shows this screen: a project that failed stands for every
    // page of it too, while a missing page stands only for itself. Ids compare as exact text.
    bool matches(std::optional<Opening> const& opening) const;

    friend bool operator==(Unopened const&, Unopened const&) = default;
};

}  // namespace workspace::unopened
