#include "workspace/parts/library_views.h"

#include "workspace/workspace.h"

namespace workspace {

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
