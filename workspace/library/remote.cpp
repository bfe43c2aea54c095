// The latest requests for the lists the service holds.

#include <algorithm>

#include "util/log.h"
#include "connection/on_main.h"
#include "workspace/library/requests.h"
#include "workspace/local/background.h"

namespace workspace::library {

namespace {

// Loads the project list and one project's pages, each from two sources: the list kept on this
// computer, shown first as Cached, and the service's answer, which replaces it as Fresh. Both
// reads start at once, and the returned task awaits the kept list before the answer. The task
// reaches the library through a weak handle, so the library may close at either wait. A change
// counter noted at the start tells whether the list was changed here meanwhile; if so, a
// successful answer is dropped and asked for again. Accepted answers go to the write queue, and a
// failure leaves the shown list as it was.
constexpr std::string_view remote_log = "workspace::library::remote";

// Spawns the write of a fresh list on the library's write queue; a failure is only logged.
template <typename Write>
void keep(Writes const& writes, Write write)
{
    // The write runs later, perhaps after the library has closed, so it must own what it uses; the
    // callers capture the cache and the list by value.
    writes.push([write = std::move(write)]() mutable {
        if (auto kept = write(); !kept) {
            util::log::warn(remote_log, "the library could not be kept on this computer: {}", kept.error());
        }
    });
}

// A success does nothing here. A failure that ended the session also emits SessionEnded, so a
// caller with an event of its own that should come first must emit it before this call.
template <typename T>
void report(connection::RequestResult<T> const& result, vorn::Context<Library>& cx)
{
    if (result) {
        return;
    }
    util::log::warn(remote_log, "the library could not be loaded: {}", result.error());
    if (result.error().session_ended()) {
        cx.emit(LibraryEvent{SessionEnded{}});
    }
}

}  // namespace

vorn::Task<void> Requests::request_projects(Library& library, vorn::Context<Library>& cx)
{
    // The service is asked first, so that it works while this computer's list is read.
    auto answer = connection::run(cx, library.connection_,
                                  [](api::Client const& client, std::string const& token) { return client.projects(token); });
    auto kept = local::in_background(cx.background_executor(), [cache = library.cache_] { return cache.projects(); });
    // Noted in the call that sends the request, before the task can run. With 4 noted here, a
    // local change that makes the counter 5 marks the answer as stale.
    std::uint64_t const asked_at = library.projects_changes_;
    return cx.spawn([answer = std::move(answer), kept = std::move(kept), cache = library.cache_, writes = library.writes_,
                     asked_at](vorn::WeakEntity<Library> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto stored = co_await std::move(kept);
        auto alive = self.update(cx, [&](Library& library, vorn::Context<Library>& cx) {
            // Only an Unknown list is filled from the kept one. On a retry the list may already be
            // Cached or Fresh, and an older copy must not replace it. An empty optional means that
            // nothing was kept, and leaves the state alone.
            if (!stored) {
                util::log::warn(remote_log, "the kept library could not be read: {}", stored.error());
            } else if (*stored && library.projects_.state == remote::State::Unknown) {
                library.set_projects(remote::State::Cached, std::move(**stored));
            }
            library.open_listed_page(cx);
            cx.notify();
        });
        if (!alive) {
            co_return;
        }

        auto result = co_await std::move(answer);
        if (result) {
            // Archived projects go before the list is copied for the cache, so they are neither
            // shown nor kept.
            std::erase_if(*result, [](Project const& project) { return project.is_archived; });
        }
        alive = self.update(cx, [&](Library& library, vorn::Context<Library>& cx) {
            // The counter matters only for a success; a failure brings no list that could be
            // stale. This path leaves `asking` untouched, so the request still counts as running
            // until the retry takes its place.
            if (result && library.projects_changes_ != asked_at) {
                // The list changed here while the service answered: its answer may lack a project
                // just made or bring back one just removed, so it is neither shown nor kept, and
                // the service is asked again.
                util::log::debug(remote_log, "the projects changed while they loaded; asking again");
                cx.defer([](Library& library, vorn::Context<Library>& cx) { library.retry_projects(cx); });
                return;
            }
            if (result) {
                // The copy for the cache is taken before the next line moves the list into the
                // library.
                keep(writes, [cache, list = *result] { return cache.keep_projects(list); });
                library.set_projects(remote::State::Fresh, std::move(*result));
                library.projects_.asking = {};
            } else {
                library.projects_.asking = remote::Asking::failed(result.error().message());
            }
            library.open_listed_page(cx);
            report(result, cx);
            cx.notify();
        });
        // The update did not run, so the result was not moved from and can be handed whole to the
        // write.
        if (!alive) {
            if (result) {
                keep(writes, [cache, list = std::move(*result)] { return cache.keep_projects(list); });
            }
            util::log::debug(remote_log, "the library closed while its projects loaded");
        }
    });
}

vorn::Task<void> Requests::request_pages(Library& library, ProjectId project, vorn::Context<Library>& cx)
{
    auto answer = connection::run(cx, library.connection_, [project](api::Client const& client, std::string const& token) {
        return client.pages(token, project);
    });
    auto kept = local::in_background(cx.background_executor(), [cache = library.cache_, project] { return cache.pages(project); });
    // A listing of this project opened after this call starts with no changes of its own.
    std::uint64_t const asked_at = library.open_ && library.open_->project == project ? library.open_->changes : 0;
    return cx.spawn([answer = std::move(answer), kept = std::move(kept), cache = library.cache_, writes = library.writes_,
                     project, asked_at](vorn::WeakEntity<Library> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto stored = co_await std::move(kept);
        auto alive = self.update(cx, [&](Library& library, vorn::Context<Library>& cx) {
            auto& open = library.open_;
            if (open && open->project == project) {
                if (!stored) {
                    util::log::warn(remote_log, "the kept library could not be read: {}", stored.error());
                } else if (*stored && open->pages.state == remote::State::Unknown) {
                    open->pages.set(remote::State::Cached, std::move(**stored));
                }
            }
            library.open_listed_page(cx);
            cx.notify();
        });
        if (!alive) {
            co_return;
        }

        auto result = co_await std::move(answer);
        if (result) {
            // Ties keep the service's order: sort orders 2, 0, 0 become 0, 0, 2 with the two zeros
            // as they came.
            std::ranges::stable_sort(*result, {}, &Page::sort_order);
        }
        alive = self.update(cx, [&](Library& library, vorn::Context<Library>& cx) {
            auto& open = library.open_;
            bool const listing = open && open->project == project;
            if (result && listing && open->changes != asked_at) {
                // A page was made, changed or removed here while the service answered.
                util::log::debug(remote_log, "the pages changed while they loaded; asking again");
                // Another project may be open by the time this runs, so the listing is looked up
                // again instead of using `open` from the update.
                cx.defer([project](Library& library, vorn::Context<Library>& cx) {
                    if (library.open_ && library.open_->project == project) {
                        library.open_->pages.asking = remote::Asking::running(request_pages(library, project, cx));
                        cx.notify();
                    }
                });
                return;
            }
            // The answer is kept even when its project is no longer the open one; only showing it
            // needs the listing.
            if (result) {
                keep(writes, [cache, project, list = *result] { return cache.keep_pages(project, list); });
            }
            if (listing) {
                if (result) {
                    open->pages.set(remote::State::Fresh, std::move(*result));
                    open->pages.asking = {};
                } else {
                    open->pages.asking = remote::Asking::failed(result.error().message());
                    // With kept pages on show the failure is only a sentence in `asking`.
                    // ListingFailed is for a listing that has nothing to show, and it goes out
                    // before `report` can emit SessionEnded.
                    if (open->pages.state == remote::State::Unknown) {
                        cx.emit(LibraryEvent{ListingFailed{project}});
                    }
                }
                report(result, cx);
            }
            library.open_listed_page(cx);
            cx.notify();
        });
        if (!alive) {
            if (result) {
                keep(writes, [cache, project, list = std::move(*result)] { return cache.keep_pages(project, list); });
            }
            util::log::debug(remote_log, "the library closed while pages loaded");
        }
    });
}

}  // namespace workspace::library
