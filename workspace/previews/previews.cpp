// The pinned projects' card previews.

#include "workspace/previews/previews.h"

#include <algorithm>

#include "workspace/previews/read_preview.h"

namespace workspace::previews {

// Decides which card previews need reading and keeps one per project. The workspace asks all_read
// first; if something is missing it builds the wants, tests each with needs_read and hands the
// spawned read to start, whose text arrives later through show. An entry must be started before
// its text can be shown.
std::vector<Wanted> wanted(std::vector<api::projects::Project const*> const& pinned)
{
    std::vector<Wanted> all;
    for (auto const* project : pinned) {
        if (project->last_opened_page_id) {
            all.push_back({project->id, *project->last_opened_page_id, freshness_token(project->updated_at)});
        }
    }
    return all;
}

bool Previews::needs_read(Wanted const& wanted) const
{
    auto const* held = find(wanted.project);
    return !held || held->page_id != wanted.page || held->freshness_token != wanted.freshness_token;
}

bool Previews::all_read(std::span<api::projects::Project const> projects) const
{
    // Unpinned projects and those with no last opened page count as read, so an empty list gives
    // true.
    return std::ranges::all_of(projects, [&](api::projects::Project const& project) {
        if (!project.is_pinned || !project.last_opened_page_id) {
            return true;
        }
        auto const* held = find(project.id);
        // Must agree with needs_read: a true here for an outdated preview would end load_previews
        // before that check runs.
        return held && held->page_id == *project.last_opened_page_id && is_freshness_token(held->freshness_token, project.updated_at);
    });
}

void Previews::start(Wanted const& wanted, vorn::Task<void> read)
{
    std::optional<util::SharedString> interim;
    // The text is copied out before the entry is replaced. A new token for the same page keeps the
    // old text on the card; a different page starts with none.
    if (auto const* held = find(wanted.project); held && held->page_id == wanted.page) {
        interim = held->text;
    }
    previews_.insert_or_assign(wanted.project, Preview{std::move(read), wanted.page, wanted.freshness_token, std::move(interim)});
}

bool Previews::show(api::projects::ProjectId const& project, util::SharedString text)
{
    auto const found = previews_.find(project);
    if (found == previews_.end()) {
        // Text for a project with no entry is dropped, and the false spares the workspace a
        // redraw.
        return false;
    }
    found->second.text = std::move(text);
    return true;
}

Preview const* Previews::find(api::projects::ProjectId const& project) const
{
    auto const found = previews_.find(project);
    // The pointer leads into the map, so it is good only while that project's entry stays.
    return found == previews_.end() ? nullptr : &found->second;
}

}  // namespace workspace::previews
