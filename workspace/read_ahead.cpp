// What the workspace reads ahead.

#include "workspace/read_ahead.h"

#include <algorithm>
#include <limits>

namespace workspace::read_ahead {

namespace {

// Answers the read-ahead questions from the library's open listing: which pages lie around a page,
// what number a page has, which page ids a project lists and which projects to prewarm. The
// overloads that take the library fetch its list through one helper and pass it to the overloads
// that take a list pointer, where null means that no list is known. No state is kept between
// calls, and the ids returned are copies.
std::vector<library::Page> const* listed_pages(library::Library const& library)
{
    auto const& open = library.open();
    return open ? open->pages.known() : nullptr;
}

}  // namespace

std::optional<Around> pages_around_open_page(library::Library const& library, PageId const& open)
{
    return pages_around(listed_pages(library), open);
}

std::optional<Around> pages_around(std::vector<library::Page> const* list, PageId const& open)
{
    if (list == nullptr || list->empty()) {
        return std::nullopt;
    }
    auto const found = std::ranges::find(*list, open, &library::Page::id);
    if (found == list->end()) {
        return std::nullopt;
    }
    auto const at = static_cast<std::size_t>(found - list->begin());
    Around around{found->project_id, {}};
    // Walking outwards gives the order a stable sort by distance would: before, then after.
    for (std::size_t distance = 1; around.pages.size() < read_around_limit; ++distance) {
        // With five pages and the open one at index 1, distance 1 adds indices 0 and 2, distance 2
        // adds index 3, distance 3 adds index 4, and distance 4 ends the walk. The test also keeps
        // at - distance from wrapping below zero.
        bool const before = distance <= at;
        bool const after = at + distance < list->size();
        if (!before && !after) {
            break;
        }
        if (before) {
            around.pages.push_back({distance, (*list)[at - distance].id});
        }
        // The limit is tested again because the page before may just have filled it: with a limit
        // of 3, distance 2 would add only the page before.
        if (after && around.pages.size() < read_around_limit) {
            around.pages.push_back({distance, (*list)[at + distance].id});
        }
    }
    return around;
}

std::uint32_t page_number(library::Library const& library, PageId const& page)
{
    return page_number(listed_pages(library), page);
}

std::uint32_t page_number(std::vector<library::Page> const* list, PageId const& page)
{
    if (list == nullptr) {
        return 1;
    }
    auto const found = std::ranges::find(*list, page, &library::Page::id);
    // For a page that is not listed this is size + 1, a number no page has, so the check below
    // must come before it is used.
    auto const number = static_cast<std::uint64_t>(found - list->begin()) + 1;
    if (found == list->end() || number > std::numeric_limits<std::uint32_t>::max()) {
        return 1;
    }
    return static_cast<std::uint32_t>(number);
}

std::vector<PageId> listed_page_ids(library::Library const& library, ProjectId const& project)
{
    std::vector<PageId> ids;
    auto const& open = library.open();
    // The listing belongs to one project at a time, so ids are given only when that project is the
    // one asked for.
    if (!open || open->project != project) {
        return ids;
    }
    if (auto const* list = open->pages.known()) {
        ids.reserve(list->size());
        for (auto const& page : *list) {
            ids.push_back(page.id);
        }
    }
    return ids;
}

std::vector<ProjectId> projects_to_prewarm(library::Library const& library)
{
    std::vector<ProjectId> ids;
    for (auto const* project : library.recent_projects()) {
        if (ids.size() == prewarm_count) {
            break;
        }
        ids.push_back(project->id);
    }
    return ids;
}

}  // namespace workspace::read_ahead
