#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "workspace/library/library.h"

// What the workspace reads ahead into the page-contents cache, chosen from what the library lists:
// the pages around the open page and the projects the writer most likely opens next.
namespace workspace::read_ahead {

using library::PageId;
using library::ProjectId;

// The read-around reads its first two pages at once, then one page per step.
inline constexpr std::chrono::milliseconds read_around_step{150};
inline constexpr std::size_t read_around_limit = 100;
// Prewarming waits for the library home's own requests, then reads a project per step.
inline constexpr std::chrono::milliseconds prewarm_delay{750};
inline constexpr std::chrono::milliseconds prewarm_step{350};
inline constexpr std::size_t prewarm_count = 4;

struct PageAround {
    std::uint64_t distance = 0;  // positions in the page list away from the open page
    PageId page;
    bool operator==(PageAround const&) const = default;
};

// The pages around the open page, nearest first, at most `read_around_limit`; of two at the same
// distance the one before the open page comes first.
struct Around {
    ProjectId project;  // of the open page's entry in the list
    std::vector<PageAround> pages;
};

// None when there is no list, or it does not hold the open page.
std::optional<Around> pages_around(std::vector<library::Page> const* list, PageId const& open);
// Around the open page in the library's listing.
std::optional<Around> pages_around_open_page(library::Library const& library, PageId const& open);

// The page's 1-based place in the list; 1 when there is no list, it does not hold the page, or
// the place would not fit.
std::uint32_t page_number(std::vector<library::Page> const* list, PageId const& page);
// The page's number in the library's listing.
std::uint32_t page_number(library::Library const& library, PageId const& page);

// The ids of the pages the library lists for `project`, in list order; empty when its listing is
// another project's or has no list yet.
std::vector<PageId> listed_page_ids(library::Library const& library, ProjectId const& project);

// The ids of the most recently updated projects, in that order, at most `prewarm_count`.
std::vector<ProjectId> projects_to_prewarm(library::Library const& library);

}  // namespace workspace::read_ahead
