// The writer's projects and pages: shown from what was kept, then from the service.

#include "workspace/library/library.h"

#include <algorithm>

#include "util/log.h"
#include "workspace/library/requests.h"
#include "workspace/local/background.h"

namespace workspace::library {

namespace {

constexpr std::string_view library_log = "workspace::library";
constexpr std::string_view pages_target = "workspace::library::pages";

WantedPage wanted_from(std::optional<PageId> page)
{
    // Naming no page asks for the last opened one, so opening or reopening a project always wants
    // some page.
    if (page) {
        return Given{std::move(*page)};
    }
    return LastOpened{};
}

// Date-times compare as instants, whatever offset they were written in.
auto instant(util::DateTime const& time) { return std::pair(time.seconds, time.nanosecond); }

}  // namespace

Library Library::create(local::LibraryCache cache, connection::Connection connection, vorn::Context<Library>& cx)
{
    Library library(std::move(cache), std::move(connection), Writes(cx.background_executor()));
    library.projects_.asking = remote::Asking::running(Requests::request_projects(library, cx));
    return library;
}

Project* Library::listed(ProjectId const& project)
{
    auto* list = projects_.known();
    if (!list) {
        return nullptr;
    }
    // The pointer goes into the project list itself, so writes through it change the list. It
    // holds only until the list is next changed or replaced.
    auto found = std::ranges::find(*list, project, &Project::id);
    return found == list->end() ? nullptr : &*found;
}

void Library::open_project(ProjectId project, std::optional<PageId> page, vorn::Context<Library>& cx)
{
    auto wanted = wanted_from(std::move(page));
    // Already open: only the wanted page changes. The listing and any request under way are kept,
    // and the page may be chosen at once from what is listed.
    if (open_ && open_->project == project) {
        open_->wanted = std::move(wanted);
        open_listed_page(cx);
        return;
    }
    // Asked for before `project` is moved into the listing below.
    auto request = Requests::request_pages(*this, project, cx);
    open_listing(std::move(project), std::move(request), std::move(wanted));
    open_listed_page(cx);
    cx.notify();
}

// Asks the service again even when the project is already open, which `open_project` does not. The
// pages listed so far stay while the new request runs, and no page is chosen from them here.
void Library::reopen_project(ProjectId project, std::optional<PageId> page, vorn::Context<Library>& cx)
{
    auto request = Requests::request_pages(*this, project, cx);
    auto wanted = wanted_from(std::move(page));
    if (!open_ || open_->project != project) {
        open_listing(std::move(project), std::move(request), std::move(wanted));
    } else {
        open_->wanted = std::move(wanted);
        open_->pages.asking = remote::Asking::running(std::move(request));
    }
    cx.notify();
}

void Library::refresh_pages(vorn::Context<Library>& cx)
{
    if (!open_) {
        return;
    }
    auto request = Requests::request_pages(*this, open_->project, cx);
    // A refresh only renews the list: with nothing wanted, `choose_page` picks no page and reports
    // none missing.
    open_->wanted = NothingWanted{};
    open_->pages.asking = remote::Asking::running(std::move(request));
    cx.notify();
}

void Library::retry_projects(vorn::Context<Library>& cx)
{
    projects_.asking = remote::Asking::running(Requests::request_projects(*this, cx));
    cx.notify();
}

void Library::set_aside_open_project()
{
    if (!open_) {
        return;
    }
    auto listing = std::move(*open_);
    open_.reset();
    // A listing that never got any pages is not noted. An empty note would look like a project
    // known to have no pages, and would stop a later read-ahead.
    if (listing.pages.state != remote::State::Unknown) {
        known_.insert_or_assign(listing.project, pages::Noted{std::move(listing.pages.list)});
    }
    // `listing` goes here with its request, which cancels it.
}

void Library::open_listing(ProjectId project, vorn::Task<void> request, WantedPage wanted)
{
    // Must come before `open_` is replaced below, or the pages of the project being left would be
    // lost instead of noted.
    set_aside_open_project();
    remote::Remote<Page> listed;
    // Noted pages move into the new listing as cached, so they can show while the request runs.
    // Without a note the listing starts out unknown. The entry goes either way, as the open
    // listing now holds this project's pages.
    if (auto entry = known_.find(project); entry != known_.end()) {
        if (auto* noted = std::get_if<pages::Noted>(&entry->second)) {
            listed.set(remote::State::Cached, std::move(noted->pages));
        }
        known_.erase(entry);  // a read-ahead still under way is cancelled with it
    }
    listed.asking = remote::Asking::running(std::move(request));
    open_ = OpenProject{std::move(listed), std::move(project), std::move(wanted)};
}

// The chosen pointer goes into `list` and lives no longer than it does. With pages A and B listed
// and the last opened wanted, a last opened B gives B, while a last opened C, or none, gives A.
PageChoice choose_page(std::span<Page const> list, WantedPage const& wanted, std::optional<PageId> const& last_opened,
                       bool still_listing)
{
    if (std::holds_alternative<LastOpened>(wanted)) {
        if (list.empty()) {
            return {};
        }
        if (last_opened) {
            if (auto last = std::ranges::find(list, *last_opened, &Page::id); last != list.end()) {
                return {&*last};
            }
        }
        return {&list.front()};
    }
    if (auto const* given = std::get_if<Given>(&wanted)) {
        if (auto found = std::ranges::find(list, given->page, &Page::id); found != list.end()) {
            return {&*found};
        }
        // A given page that is not listed counts as missing only once no request is running. Until
        // then neither field is set, so the want stays and a later call can still find the page.
        return {nullptr, !still_listing};
    }
    return {};
}

void Library::open_listed_page(vorn::Context<Library>& cx)
{
    // Can be called at any time: it does nothing until there is a project open with pages to
    // choose from, and a want that cannot be settled yet is left in place for the next call.
    if (!open_ || open_->pages.state == remote::State::Unknown) {
        return;
    }
    // The last opened page is the project list's to say: while that list is still being read, the
    // choice waits for it rather than falling back to the first page.
    if (std::holds_alternative<LastOpened>(open_->wanted) && projects_.state == remote::State::Unknown &&
        projects_.asking.is_running()) {
        return;
    }
    auto const* project = listed(open_->project);
    // A project that is not in the list has no last opened page to offer, so the choice falls to
    // its first page.
    auto const choice = choose_page(open_->pages.list, open_->wanted, project ? project->last_opened_page_id : std::nullopt,
                                    open_->pages.asking.is_running());
    std::optional<LibraryEvent> outcome;
    if (choice.chosen) {
        outcome = PageChosen{*choice.chosen};
    } else if (choice.missing) {
        // `missing` is only set for a `Given` want, so this `std::get` cannot throw.
        outcome = PageMissing{open_->project, std::get<Given>(open_->wanted).page};
    }
    if (outcome) {
        // A want is answered once: clearing it keeps later calls for the same listing from opening
        // the page again.
        open_->wanted = NothingWanted{};
        cx.emit(std::move(*outcome));
    }
}

void Library::insert_project(Project project, vorn::Context<Library>& cx)
{
    // A new project goes to the front of a known list. With no list yet, it becomes a list of one.
    if (auto* list = projects_.known()) {
        list->insert(list->begin(), std::move(project));
    } else {
        projects_.set(remote::State::Fresh, {std::move(project)});
    }
    // This also moves the generation, which is why the list is changed directly here and not
    // through `set_projects`, which would move it a second time.
    projects_changed();
    keep_projects(cx);
    cx.notify();
}

void Library::add_project(Project project, Page first_page, vorn::Context<Library>& cx)
{
    // Copied first, because `project` is moved into the list on the next line and the id is needed
    // to the end.
    ProjectId id = project.id;
    insert_project(std::move(project), cx);
    std::vector<Page> pages{std::move(first_page)};
    writes_.push([cache = cache_, id, pages] {
        if (auto kept = cache.keep_pages(id, pages); !kept) {
            util::log::warn(library_log, "the library could not be kept on this computer: {}", kept.error());
        }
    });
    // The project open until now has its pages noted before the new one takes its place. Any entry
    // under the new id is then dropped, so the project is not both open and known.
    set_aside_open_project();
    remote::Remote<Page> listed;
    listed.set(remote::State::Fresh, std::move(pages));
    known_.erase(id);
    open_ = OpenProject{std::move(listed), std::move(id), NothingWanted{}};
    cx.notify();
}

void Library::remove_project(ProjectId const& project, Removal removal, vorn::Context<Library>& cx)
{
    if (auto* list = projects_.known()) {
        std::erase_if(*list, [&](Project const& listed) { return listed.id == project; });
    }
    if (open_ && open_->project == project) {
        open_.reset();  // its pages are not noted: the project is gone
    }
    known_.erase(project);
    if (open_page_ && open_page_->project_id == project) {
        open_page_.reset();
    }
    projects_changed();
    keep_projects(cx);
    writes_.push([cache = cache_, project, removal] {
        // This write is queued at once, while the shortened project list follows from a later turn
        // through `keep_projects`.
        auto forgotten = removal == Removal::Deleted ? cache.forget_project(project) : cache.forget_pages(project);
        if (!forgotten) {
            util::log::warn(library_log, "a deleted project could not be forgotten on this computer: {}", forgotten.error());
        }
    });
    cx.notify();
}

Library::~Library() { write_kept_projects(); }

void Library::keep_projects(vorn::Context<Library>& cx)
{
    // The flag doubles as "a write is already planned": the first change of a turn finds false and
    // spawns the task, and the following ones find true and return.
    if (std::exchange(projects_unkept_.value, true)) {
        return;  // the write after this turn takes this change too
    }
    // Written in a later turn: a project made and removed, or pinned and opened, in one turn costs
    // one copy of the list and one write, of the list as it stands then.
    keeping_projects_ = cx.spawn([](vorn::WeakEntity<Library> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        (void)self.update(cx, [](Library& library, vorn::Context<Library>&) { library.write_kept_projects(); });
        co_return;
    });
}

void Library::write_kept_projects()
{
    // Clearing the flag as it is read makes a second call harmless. The planned task and the
    // destructor both come here, and whichever is first does the write. A moved-from library has a
    // false flag and writes nothing.
    if (!std::exchange(projects_unkept_.value, false)) {
        return;
    }
    auto const* list = projects_.known();
    if (!list) {
        return;
    }
    // The write gets its own copy of the list, so later changes to `projects_` do not reach it.
    writes_.push([cache = cache_, list = *list] {
        if (auto kept = cache.keep_projects(list); !kept) {
            util::log::warn(library_log, "the library could not be kept on this computer: {}", kept.error());
        }
    });
}

void Library::keep_open_pages()
{
    // Reads `open_` without a check: callers must have a project open.
    writes_.push([cache = cache_, project = open_->project, list = open_->pages.list] {
        if (auto kept = cache.keep_pages(project, list); !kept) {
            util::log::warn(pages_target, "the library could not be kept on this computer: {}", kept.error());
        }
    });
}

void Library::edit_pages(ProjectId const& project, PagesEdit const& edit, vorn::Context<Library>& cx)
{
    // The edit runs only on the open project's known list; otherwise `edit` is not called and
    // nothing is written. A change that does run bumps `changes` and keeps the whole list.
    if (open_ && open_->project == project) {
        if (auto* list = open_->pages.known()) {
            edit(*list);
            ++open_->changes;
            keep_open_pages();
        }
    }
    cx.notify();
}

void Library::remove_page(ProjectId const& project, PageId const& page, vorn::Context<Library>& cx)
{
    edit_pages(project, [&](std::vector<Page>& list) { std::erase_if(list, [&](Page const& p) { return p.id == page; }); }, cx);
}

void Library::read_pages_ahead(ProjectId project, vorn::Context<Library>& cx)
{
    // Does nothing for a project that is open, already noted or already being read, so there is
    // one read-ahead per project at a time.
    if ((open_ && open_->project == project) || known_.contains(project)) {
        return;
    }
    auto read = local::in_background(cx.background_executor(), [cache = cache_, project] { return cache.pages(project); });
    auto task = cx.spawn([read = std::move(read), project](vorn::WeakEntity<Library> self,
                                                           vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto stored = co_await std::move(read);
        auto alive = self.update(cx, [&](Library& library, vorn::Context<Library>&) {
            auto entry = library.known_.find(project);
            // The entry may have changed while the read ran. Only one that is still `Reading`
            // takes the result, so newer noted pages are not overwritten by older kept ones.
            if (entry == library.known_.end() || !std::holds_alternative<pages::Reading>(entry->second)) {
                return;
            }
            // Two layers: the outer says whether the read worked, the inner whether any pages were
            // kept. A failed read is logged, nothing kept is not, and both drop the entry so that
            // a later call can read again.
            if (stored && *stored) {
                library.known_.insert_or_assign(project, pages::Noted{std::move(**stored)});
                return;
            }
            if (!stored) {
                util::log::warn(pages_target, "a project's kept pages could not be read: {}", stored.error());
            }
            library.known_.erase(entry);
        });
        if (!alive) {
            util::log::debug(pages_target, "the library closed while a project's pages were read ahead");
        }
    });
    known_.insert_or_assign(std::move(project), pages::Reading{std::move(task)});
}

void Library::set_pinned(ProjectId const& project, bool pinned, std::chrono::system_clock::time_point now,
                         vorn::Context<Library>& cx)
{
    if (auto* listed_project = listed(project)) {
        listed_project->is_pinned = pinned;
        if (pinned) {
            auto const since_epoch = now.time_since_epoch();
            // Rounding down, not toward zero, keeps the nanoseconds from 0 to 999,999,999. A time
            // of 12.5 s gives 12 and 500,000,000; one of -0.5 s gives -1 and 500,000,000.
            auto const seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
            listed_project->pinned_at = util::DateTime{
                std::chrono::sys_seconds(seconds),
                static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count())};
        } else {
            listed_project->pinned_at.reset();
        }
        projects_changed();
        keep_projects(cx);
    }
    cx.notify();
}

void Library::page_opened(Page page, vorn::Context<Library>& cx)
{
    // Opening the same page again leaves the list alone and costs no write, but `open_page_` is
    // still replaced and observers are notified.
    if (auto* project = listed(page.project_id); project && project->last_opened_page_id != page.id) {
        project->last_opened_page_id = page.id;
        projects_changed();
        keep_projects(cx);
    }
    open_page_ = std::move(page);
    cx.notify();
}

std::vector<Project const*> Library::pinned_projects() const
{
    // The pointers go into `projects_`, so the result must not be held across a change of the
    // list.
    std::vector<Project const*> pinned;
    if (auto const* list = projects_.known()) {
        for (auto const& project : *list) {
            if (project.is_pinned) {
                pinned.push_back(&project);
            }
        }
    }
    std::ranges::stable_sort(pinned, [](Project const* a, Project const* b) {
        if (!a->pinned_at || !b->pinned_at) {
            // A project with a pin time goes before one without. Two without compare as equal, and
            // the stable sort leaves them in list order.
            return a->pinned_at.has_value() && !b->pinned_at.has_value();
        }
        return instant(*a->pinned_at) > instant(*b->pinned_at);
    });
    return pinned;
}

std::vector<Project const*> Library::recent_projects() const
{
    std::vector<Project const*> recent;
    if (auto const* list = projects_.known()) {
        for (auto const& project : *list) {
            recent.push_back(&project);
        }
    }
    // Sorts pointers only, so the list keeps its own order. Projects updated at the same instant
    // stay in that order.
    std::ranges::stable_sort(recent, [](Project const* a, Project const* b) {
        return instant(a->updated_at) > instant(b->updated_at);
    });
    return recent;
}

}  // namespace workspace::library
