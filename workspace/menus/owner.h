#pragma once

#include <variant>

#include "api/ids.h"

// Who holds the workspace's one popup. The host refuses to reopen a popup for the owner whose popup
// a press outside just closed, so two menus of different pages are different owners.
namespace workspace::menus {

struct MenuOwner {
    struct Account {
        bool operator==(Account const&) const = default;
    };
    struct NewProject {
        bool operator==(NewProject const&) const = default;
    };
    struct Project {
        api::projects::ProjectId project;
        bool operator==(Project const&) const = default;
    };
    struct ProjectActions {
        bool operator==(ProjectActions const&) const = default;
    };
    struct Page {
        api::pages::PageId page;
        bool operator==(Page const&) const = default;
    };
    struct PageOptions {
        bool operator==(PageOptions const&) const = default;
    };
    struct Share {
        bool operator==(Share const&) const = default;
    };
    struct Vael {
        bool operator==(Vael const&) const = default;
    };

    std::variant<Account, NewProject, Project, ProjectActions, Page, PageOptions, Share, Vael> value;

    template <typename Kind>
        requires std::is_constructible_v<decltype(value), Kind>
    MenuOwner(Kind kind) : value(std::move(kind))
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

    bool operator==(MenuOwner const&) const = default;
};

}  // namespace workspace::menus
