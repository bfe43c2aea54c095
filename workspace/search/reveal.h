#pragma once

#include <optional>
#include <string>
#include <variant>

#include "api/search.h"
#include "workspace/navigation/place.h"

namespace workspace::search {

// A chosen search hit waiting for its page to be open and loaded.
struct Reveal {
    // The anchored passage of a page hit.
    struct InPage {
        navigation::PageId page;
        api::search::PageAnchor anchor;
        bool operator==(InPage const&) const = default;
    };
    // A chat hit: hits carry no page, so it shows in the chat beside any page of its project.
    struct OfProject {
        navigation::ProjectId project;
        std::string chat_session;
        std::optional<std::string> message;
        bool operator==(OfProject const&) const = default;
    };

    std::variant<InPage, OfProject> value;

    // Whether the reveal still waits after arriving at `place`: a page's reveal only at that page,
    // a project's at the project or any of its pages.
    bool survives(navigation::Place const& place) const;

    bool operator==(Reveal const&) const = default;
};

}  // namespace workspace::search
