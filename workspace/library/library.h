#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "api/pages.h"
#include "api/projects.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "workspace/library/event.h"
#include "workspace/library/pages.h"
#include "workspace/library/remote.h"
#include "workspace/library/rename.h"
#include "workspace/library/writes.h"
#include "workspace/local/local_store.h"

// The signed-in writer's projects and the pages of the project being worked on: shown at once from
// what this computer kept, then from the service, and kept again for the next start.
namespace workspace::library {

// The page to open once the listing allows it.
struct NothingWanted {
    bool operator==(NothingWanted const&) const = default;
};
// The project's last opened page if it is listed, else the first listed page.
struct LastOpened {
    bool operator==(LastOpened const&) const = default;
};
struct Given {
    PageId page;
    bool operator==(Given const&) const = default;
};
using WantedPage = std::variant<NothingWanted, LastOpened, Given>;

// The page a listing opens for `wanted`: the one chosen, or `missing` when a given page is not in
// a listing that is done; neither while the listing cannot tell yet.
struct PageChoice {
    Page const* chosen = nullptr;
    bool missing = false;
};
PageChoice choose_page(std::span<Page const> list, WantedPage const& wanted, std::optional<PageId> const& last_opened,
                       bool still_listing);

struct OpenProject {
    remote::Remote<Page> pages;
    ProjectId project;
    WantedPage wanted;
    // Bumped by every local change to the pages, so that an answer asked for before the change
    // is known to have raced it.
    std::uint64_t changes = 0;
};

struct PageChosen {
    Page page;
};
struct PageMissing {
    ProjectId project;
    PageId page;
};
struct ListingFailed {
    ProjectId project;
};
struct SessionEnded {};

// How `remove_project` forgets a project on this computer: a deleted project loses its drafts with
// its kept pages; a trashed one can come back, so its drafts stay and only its kept page list goes.
enum class Removal { Deleted, Trashed };

// An edit of the open listing's page list.
using PagesEdit = std::function<void(std::vector<Page>&)>;

class Library {
public:
    // Starts the first read of the writer's projects.
    static Library create(local::LibraryCache cache, connection::Connection connection, vorn::Context<Library>& cx);
    Library(Library&&) = default;
    Library& operator=(Library&&) = default;
    // A change of the last turn whose list was not written yet is written now.
    ~Library();

    void open_project(ProjectId project, std::optional<PageId> page, vorn::Context<Library>& cx);
    void reopen_project(ProjectId project, std::optional<PageId> page, vorn::Context<Library>& cx);
    void refresh_pages(vorn::Context<Library>& cx);
    void retry_projects(vorn::Context<Library>& cx);
    void set_aside_open_project();
    void open_listing(ProjectId project, vorn::Task<void> request, WantedPage wanted);
    void open_listed_page(vorn::Context<Library>& cx);
    void insert_project(Project project, vorn::Context<Library>& cx);
    void add_project(Project project, Page first_page, vorn::Context<Library>& cx);
    void remove_project(ProjectId const& project, Removal removal, vorn::Context<Library>& cx);
    // Keeps the project list on this computer after the current turn of the main thread: the
    // changes of one turn are written as one list, copied once for the write.
    void keep_projects(vorn::Context<Library>& cx);
    void edit_pages(ProjectId const& project, PagesEdit const& edit, vorn::Context<Library>& cx);
    void remove_page(ProjectId const& project, PageId const& page, vorn::Context<Library>& cx);
    void read_pages_ahead(ProjectId project, vorn::Context<Library>& cx);

    // The direct changes other parts of the workspace make. Pinning stamps `pinned_at` with `now`
    // (UTC) and unpinning clears it; both keep the list and notify.
    void set_pinned(ProjectId const& project, bool pinned, std::chrono::system_clock::time_point now,
                    vorn::Context<Library>& cx);
    // The workspace opened `page`: it becomes the project's last opened page and the open page.
    void page_opened(Page page, vorn::Context<Library>& cx);

    // The rename in place: `start_rename_project` answers whether the project is listed and, when no
    // rename is under way, puts its title in a focused field. Enter or the field losing the focus
    // commits it (`finish_rename_project`): trimmed, a new title shows in the list at once and is
    // sent to the service, and on failure the earlier title comes back with `rename_failure`
    // holding the writer's sentence. Escape, or an empty or unchanged title, ends it unsent.
    bool start_rename_project(ProjectId const& project, vorn::Window& window, vorn::Context<Library>& cx);
    void finish_rename_project(vorn::Window& window, vorn::Context<Library>& cx);
    void stop_renaming_project(vorn::Window& window, vorn::Context<Library>& cx);

    // Pinned projects, latest pin first, those without a pin time last.
    std::vector<Project const*> pinned_projects() const;
    // All listed projects, most recently updated first.
    std::vector<Project const*> recent_projects() const;

    remote::Remote<Project> const& projects() const { return projects_; }
    // Moves with every change of the project list, local or from the service, so that what is
    // worked out from the list can be kept until it moves again.
    std::uint64_t projects_generation() const { return projects_generation_; }
    std::optional<OpenProject> const& open() const { return open_; }
    std::optional<Page> const& open_page() const { return open_page_; }
    std::optional<rename::Renaming> const& renaming() const { return renaming_; }
    std::optional<std::string> const& rename_failure() const { return rename_failure_; }
    std::unordered_map<ProjectId, pages::KnownPages> const& known() const { return known_; }
    local::LibraryCache const& cache() const { return cache_; }
    connection::Connection const& connection() const { return connection_; }

private:
    friend struct Requests;

    Library(local::LibraryCache cache, connection::Connection connection, Writes writes)
        : cache_(std::move(cache)), connection_(std::move(connection)), writes_(std::move(writes))
    {
    }

    Project* listed(ProjectId const& project);
    // Every local change to the project list goes through here, so that a service answer asked for
    // before it is not applied over it.
    void projects_changed()
    {
        ++projects_changes_;
        ++projects_generation_;
    }
    void set_projects(remote::State state, std::vector<Project> list)
    {
        projects_.set(state, std::move(list));
        ++projects_generation_;
    }
    void keep_open_pages();
    void write_kept_projects();

    // Whether the project list changed since it was last handed to the writes; a library moved
    // from leaves that to the one it moved into.
    struct Unkept {
        bool value = false;
        Unkept() = default;
        Unkept(Unkept&& other) noexcept : value(std::exchange(other.value, false)) {}
        Unkept& operator=(Unkept&& other) noexcept
        {
            value = std::exchange(other.value, false);
            return *this;
        }
    };

    local::LibraryCache cache_;
    remote::Remote<Project> projects_;
    std::optional<OpenProject> open_;
    connection::Connection connection_;
    std::optional<Page> open_page_;
    std::optional<rename::Renaming> renaming_;
    std::optional<std::string> rename_failure_;
    std::unordered_map<ProjectId, pages::KnownPages> known_;
    Writes writes_;
    std::uint64_t projects_changes_ = 0;
    std::uint64_t projects_generation_ = 0;
    Unkept projects_unkept_;
    std::optional<vorn::Task<void>> keeping_projects_;
};

}  // namespace workspace::library
