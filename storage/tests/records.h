/*
 * Builds the project and page values that storage tests keep and then compare with what they read
 * back. The full project starts from the bare one, so the two differ just in what the full one
 * sets. Nothing here reads the clock, so equal arguments give equal records and a test can spell
 * out the stored text.
 */
#pragma once

#include "api/pages.h"
#include "api/projects.h"

namespace storage::testing {

using api::pages::Page;
using api::projects::Project;
using util::DateTime;

inline DateTime utc(std::int64_t unix_seconds, std::uint32_t nanosecond = 0)
{
    return DateTime{std::chrono::sys_seconds(std::chrono::seconds(unix_seconds)), nanosecond, {}};
}

// A project with every optional member absent.
inline Project bare_project(std::string id, std::string title = "Novel")
{
    Project project;
    project.id = std::move(id);
    project.title = std::move(title);
    project.word_count = 1200;
    project.updated_at = utc(1'704'164'645);
    return project;
}

inline Project full_project(std::string id)
{
    // The quotes, the line break and the non-ASCII letter must survive JSON escaping.
    Project project = bare_project(std::move(id), "The \"Long\" Winter\n\u00e9");
    project.is_archived = true;
    project.is_pinned = true;
    // The quarter second and the two-hour offset exercise parts of a time that utc leaves at zero
    // by default.
    project.pinned_at = DateTime{std::chrono::sys_seconds(std::chrono::seconds(1'704'164'645)), 250'000'000,
                                 std::chrono::hours(2)};
    project.folder_id = "folder-1";
    project.folder_name = "Drafts";
    project.last_opened_page_id = "page-9";
    project.description = "A story";
    project.genre = "fantasy";
    project.cover_url = "https://covers.example/1.png";
    project.cover_palette_key = "dusk";
    return project;
}

inline Page page(std::string id, std::string project_id, std::int64_t sort_order = 0)
{
    return Page{std::move(id), std::move(project_id), sort_order, "Chapter", 300, utc(1'704'164'645)};
}

}  // namespace storage::testing
