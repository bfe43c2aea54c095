// The workspace's library and what shows it.

#include "workspace/parts/library_views.h"

#include <algorithm>

#include "workspace/workspace.h"

namespace workspace {

namespace parts {

// Answers from what the library part already holds, without changing it. A page lookup searches
// the open project's listing and returns a copy of the record, while the workspace's accessors
// mostly hand out references into the part, which last no longer than it does.
std::optional<library::Page> LibraryViews::listed_page(navigation::Place::Page const& place, vorn::App& app) const
{
    auto const& open = app.read_entity(library).open();
    // Null both when no project is open and when the open one's pages are not known, so one check
    // covers both.
    auto const* list = open ? open->pages.known() : nullptr;
    if (list == nullptr) {
        return std::nullopt;
    }
    // The project must match too: a place in a project other than the open one finds nothing.
    auto const found = std::ranges::find_if(
        *list, [&](library::Page const& page) { return page.id == place.page && page.project_id == place.project; });
    if (found == list->end()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<std::vector<library::ProjectId>> LibraryViews::prewarming_ids() const
{
    if (!prewarming) {
        return std::nullopt;
    }
    // Copies the ids alone; the task paired with them stays here, so the warming goes on.
    return prewarming->first;
}

}  // namespace parts

vorn::Entity<library::Library> const& Workspace::library() const { return views_->library; }

vorn::Entity<page_contents::PageContents> const& Workspace::page_contents() const { return views_->page_contents; }

vorn::ScrollHandle const& Workspace::pages_scroll() const { return views_->pages_scroll; }

std::optional<util::SharedString> const& Workspace::library_notice() const { return views_->library_notice; }

covers::Covers const& Workspace::covers() const { return views_->covers; }

std::shared_ptr<vorn::platform::Image const> Workspace::cover_image(api::projects::Project const& project) const
{
    return views_->covers.image_for(project);
}

previews::Previews const& Workspace::previews() const { return views_->previews; }

}  // namespace workspace
