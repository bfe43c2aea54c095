#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/elements/scroll_handle.h"
#include "workspace/covers/covers.h"
#include "workspace/library/library.h"
#include "workspace/navigation/history.h"
#include "workspace/page_contents/page_contents.h"
#include "workspace/previews/previews.h"
#include "workspace/project_nav/project_nav.h"

namespace workspace::parts {

// The library and what shows it: the pages read ahead, the covers and card previews of the home,
// the sidebars' and the home's scrolling, the projects warmed up, and the library's notice.
struct LibraryViews {
    LibraryViews(vorn::Entity<library::Library> library, vorn::Entity<page_contents::PageContents> page_contents)
        : library(std::move(library)), page_contents(std::move(page_contents))
    {
    }

    // The library's record of the place's page in its current listing.
    std::optional<library::Page> listed_page(navigation::Place::Page const& place, vorn::App& app) const;
    // The projects being warmed up, while they are.
    std::optional<std::vector<library::ProjectId>> prewarming_ids() const;

    vorn::Entity<library::Library> library;
    vorn::Entity<page_contents::PageContents> page_contents;
    // The sidebars' lists keep their scroll between frames.
    vorn::ScrollHandle pages_scroll;
    vorn::ScrollHandle recent_scroll;
    // The project sidebar, made when first drawn.
    std::optional<vorn::Entity<project_nav::ProjectNav>> project_nav;
    std::optional<std::pair<std::vector<library::ProjectId>, vorn::Task<void>>> prewarming;
    std::optional<util::SharedString> library_notice;
    covers::Covers covers;
    previews::Previews previews;
    // The library's generation whose pinned projects' previews were last asked for.
    std::optional<std::uint64_t> previews_checked;
    // The library home's scrolling, kept across frames so that the home builds only what is seen.
    vorn::ScrollHandle home_scroll;
};

}  // namespace workspace::parts
