#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/ids.h"
#include "api/vael/run.h"

// What the workspace reads again after the companion's action changed something: decided from
// the receipt alone and what the workspace shows, so the rules can be read and tested apart from
// the parts that carry them out.
namespace workspace::vael::refresh {

// What the workspace shows as a receipt arrives.
struct Shown {
    std::optional<api::projects::ProjectId> canvas;   // the open canvas's project
    std::optional<api::projects::ProjectId> outline;  // the open outline's project
    // The page of the workspace's place, when a page view shows it.
    std::optional<api::pages::PageId> page;
    // The page view holds the page live in a session that may not be reloaded under it now.
    bool live_page_held = false;
};

enum class Library : std::uint8_t { none, projects, pages };

struct MadeCards {
    api::projects::ProjectId project;
    std::vector<std::string> card_ids;
    bool operator==(MadeCards const&) const = default;
};

struct Plan {
    bool read_settings = false;
    bool reload_profile = false;
    std::optional<MadeCards> made_cards;
    bool hand_over_cards = false;  // the open canvas is the made cards' project
    bool refresh_cards = false;
    Library library = Library::none;
    bool read_scenes = false;
    std::optional<api::projects::ProjectId> outdate_contents;  // with the library step
    bool reload_page = false;
    bool operator==(Plan const&) const = default;
};

// `service_side`: the action was one the service carried out itself, whose page change the open
// editor has not seen.
Plan plan(api::vael::run::Receipt const& receipt, bool service_side, Shown const& shown);

}  // namespace workspace::vael::refresh
