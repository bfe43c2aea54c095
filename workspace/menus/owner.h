#pragma once

#include "api/ids.h"
#include "util/one_of.h"

// Who holds the workspace's one popup. The host refuses to reopen a popup for the owner whose popup
// a press outside just closed, so two menus of different pages are different owners.
namespace workspace::menus {

struct MenuOwnerKinds {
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

    bool operator==(MenuOwnerKinds const&) const = default;
};

struct MenuOwner : MenuOwnerKinds,
                   util::OneOf<MenuOwnerKinds::Account, MenuOwnerKinds::NewProject, MenuOwnerKinds::Project, MenuOwnerKinds::ProjectActions,
                               MenuOwnerKinds::Page, MenuOwnerKinds::PageOptions, MenuOwnerKinds::Share, MenuOwnerKinds::Vael> {
    using OneOf::OneOf;

    bool operator==(MenuOwner const&) const = default;
};

}  // namespace workspace::menus
