#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/ids.h"
#include "util/json_writer.h"
#include "api/pages.h"
#include "util/date_time.h"

// The projects area: the project record the service lists, the replies of the project requests and
// their bodies. The project record's JSON form is also the form the local store keeps the project
// list in.
namespace api::projects {

using pages::PageId;

struct Project {
    ProjectId id;
    std::string title;
    std::uint64_t word_count = 0;
    bool is_archived = false;
    bool is_pinned = false;
    std::optional<util::DateTime> pinned_at;
    std::optional<std::string> folder_id;
    std::optional<std::string> folder_name;
    util::DateTime updated_at;
    std::optional<PageId> last_opened_page_id;
    std::optional<std::string> description;
    std::optional<std::string> genre;
    std::optional<std::string> cover_url;
    std::optional<std::string> cover_palette_key;

    bool operator==(Project const&) const = default;
};

// One page of the project list.
struct ProjectList {
    std::vector<Project> projects;
};

// The envelope of the replies that return one project.
template <typename R>
struct ProjectReply {
    R project;
};

struct InitialPage {
    PageId id;
    ProjectId project_id;
    std::int64_t sort_order = 0;
    std::string title;
};

// What the creation returns: the project's keys at its own level beside `initial_page`.
struct ProjectWithPage {
    Project project;
    InitialPage initial_page;
};

// The outcome of a creation, made by the client from the reply.
struct CreatedProject {
    Project project;
    pages::Page page;
};

struct PinToggle {
    bool pinned = false;
};

// The empty acknowledgement of deletions and of the last-page request: any JSON object, or an
// empty array.
struct Done {};

// Projects are listed 200 at a time, and a listing that never runs short ends after this many
// pages.
inline constexpr std::size_t page_size = 200;
inline constexpr std::size_t max_listing_pages = 1000;

// What the workspace names a new project.
inline constexpr std::string_view new_project_title = "Untitled Project";
inline constexpr std::string_view new_project_description = "A new writing project";
// "untitled-project-" and the milliseconds since 1970 in base 36; before 1970, "0".
std::string new_project_slug(std::chrono::system_clock::time_point now);


// The kept project list: a JSON array of project records as the service writes them (the fourteen
// keys in order, absent ones as null), written and read by the record's table.
[[nodiscard]] util::json::Body write_list(std::span<Project const> projects);
[[nodiscard]] std::expected<std::vector<Project>, std::string> read_list(std::string_view text);

// Request bodies.
[[nodiscard]] util::json::Body creation_body(std::string_view title, std::string_view description, std::string_view slug);
// {"title": ...}, the rename of a project or a page.
[[nodiscard]] util::json::Body rename_body(std::string_view title);
[[nodiscard]] util::json::Body last_page_body(PageId const& page);

}  // namespace api::projects
