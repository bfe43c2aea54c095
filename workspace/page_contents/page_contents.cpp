// The pages read ahead, weighed against kept drafts.

#include "workspace/page_contents/page_contents.h"

#include "util/log.h"
#include "connection/on_main.h"
#include "workspace/local/background.h"

namespace workspace::page_contents {

using api::pages::PageId;
using api::projects::ProjectId;

// A second call for the page returns at the check even while the first read is still under way, so
// it sends no second request.
void PageContents::read_ahead(ProjectId project, PageId page, vorn::Context<PageContents>& cx)
{
    if (entries_.contains(page)) {
        return;
    }
    // The lambda copies `page`, because the original is moved into `start` below.
    auto request = connection::run(cx, connection_, [page](api::Client const& client, std::string const& token) {
        return client.page_content(token, page);
    });
    start(std::move(project), std::move(page), std::move(request), cx);
}

void PageContents::keep_read(ProjectId project, PageId page, api::pages::PageContent content, vorn::Context<PageContents>& cx)
{
    if (entries_.contains(page)) {
        return;
    }
    start(std::move(project), std::move(page), std::move(content), cx);
}

// Both callers have checked that the page has no entry. That matters because `emplace` leaves an
// existing entry alone and would destroy the new task, which cancels it.
void PageContents::start(ProjectId project, PageId page, Source source, vorn::Context<PageContents>& cx)
{
    // `page` and `project` are copied here because both are moved into the entry two lines down.
    // The entry has to be in the map before the task reaches `answer`, which drops a read it finds
    // no `Reading` for.
    local::PageBackup backup(store_, connection_.signed_in().user_id(), page, project);
    auto task = ready(page, std::move(backup), std::move(source), cx);
    entries_.emplace(std::move(page), Reading{std::move(project), {}, std::move(task)});
}

vorn::Task<void> PageContents::ready(PageId page, local::PageBackup backup, Source source, vorn::Context<PageContents>& cx)
{
    // The task holds the cache weakly, so a read under way does not keep it alive.
    return cx.spawn([page = std::move(page), backup = std::move(backup), source = std::move(source)](
                        vorn::WeakEntity<PageContents> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        std::optional<api::pages::PageContent> content;
        if (auto* request = std::get_if<Request>(&source)) {
            auto fetched = co_await std::move(*request);
            if (fetched) {
                content = std::move(*fetched);
            } else {
                util::log::debug(target, "a page could not be read ahead: {}", fetched.error());
            }
        } else {
            content = std::move(std::get<api::pages::PageContent>(source));
        }
        // Stays empty when the request failed. `answer` is called all the same, so that the entry
        // goes and its waiters hear of the failure.
        std::optional<ReadPage> read;
        if (content) {
            // Named first: a temporary inside the awaited expression would be destroyed twice by
            // this compiler.
            auto weighing = local::in_background(cx.background_executor(), [content = std::move(*content), backup]() mutable {
                return writing_view::loading::read_page(std::move(content), backup);
            });
            read = co_await std::move(weighing);
        }
        auto alive = self.update(cx, [&](PageContents& contents, vorn::Context<PageContents>& cx) {
            contents.answer(page, std::move(read), cx);
        });
        if (!alive) {
            util::log::debug(target, "the workspace closed while a page was read ahead");
        }
    });
}

void PageContents::answer(PageId const& page, std::optional<ReadPage> read, vorn::Context<PageContents>& cx)
{
    // Extracted rather than looked up, so that `insert` below adds the page afresh instead of
    // assigning over the entry that owns the running task.
    auto entry = entries_.extract(page);
    if (entry.empty() || !std::holds_alternative<Reading>(entry.mapped())) {
        return;
    }
    // The entry, with the handle of the very task that calls this, goes at the end of this call;
    // the task has nothing left to wait for. Waiters after the one that takes the read are dropped
    // with it, which closes their channels; so does a failed read for every waiter. A read no
    // waiter still listens for is kept.
    auto& reading = std::get<Reading>(entry.mapped());
    for (auto& waiter : reading.waiters) {
        if (!read) {
            return;
        }
        // `offer` gives the read back when its waiter has gone and nothing when it was taken. With
        // the first of three waiters gone, the second takes the read and the third round returns
        // above.
        read = waiter.offer(std::move(*read));
    }
    if (read) {
        insert(std::move(reading.project), std::move(entry.key()), std::move(*read), cx);
    }
}

Found PageContents::take(PageId const& page, vorn::Context<PageContents>& cx)
{
    auto found = entries_.find(page);
    if (found == entries_.end()) {
        return Missing{};
    }
    // The entry stays in the map, so later calls for the page queue up behind this waiter.
    if (auto* reading = std::get_if<Reading>(&found->second)) {
        auto [sender, receiver] = runtime::oneshot<ReadPage>();
        reading->waiters.push_back(std::move(sender));
        return Waiting{std::move(receiver)};
    }
    // Inside the class `Stored` means the cache's own record, with its project and stamp; the
    // caller gets the namespace's `Stored`, which carries only the read and the stale flag.
    auto stored = std::get<Stored>(std::move(found->second));
    entries_.erase(found);
    auto const now = cx.background_executor().now();
    // A clock that reads earlier than the stamp says nothing about age.
    bool const old = now >= stored.kept_at && now - stored.kept_at >= stale_after;
    // Either reason is enough. An unmarked read is fresh at 119.9 seconds and stale at exactly
    // 120.
    return page_contents::Stored{std::move(stored.read), stored.outdated || old};
}

void PageContents::insert(ProjectId project, PageId page, ReadPage read, vorn::Context<PageContents>& cx)
{
    // The stamp and the cleared mark start anew even when the page was already kept. A `Reading`
    // that is replaced loses its waiters along with its task.
    entries_.insert_or_assign(std::move(page), Stored{std::move(read), std::move(project), cx.background_executor().now(), false});
    // The size counts reads under way too, and `start` makes no such check, so the map can stand
    // above the limit; an insertion removes one entry at most.
    if (entries_.size() > limit) {
        evict_one();
    }
}

void PageContents::evict_one()
{
    auto oldest = entries_.end();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        auto const* stored = std::get_if<Stored>(&entry->second);
        // The test for `end` comes first because there is no entry to compare with until one is
        // found. Reads under way are passed over, and between equal stamps the first one met stays
        // chosen.
        if (stored != nullptr &&
            (oldest == entries_.end() || stored->kept_at < std::get<Stored>(oldest->second).kept_at)) {
            oldest = entry;
        }
    }
    if (oldest != entries_.end()) {
        entries_.erase(oldest);
    }
}

void PageContents::outdate(ProjectId const& project)
{
    // The loop header does not advance, since `erase` already returns the next entry.
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        if (auto* stored = std::get_if<Stored>(&entry->second)) {
            // An earlier mark survives a call for another project.
            stored->outdated = stored->outdated || stored->project == project;
            ++entry;
        } else if (std::get<Reading>(entry->second).project == project) {
            // Erasing cancels the task and closes the channels of its waiters, who get no read
            // from it.
            entry = entries_.erase(entry);
        } else {
            ++entry;
        }
    }
}

// Works on either kind of entry: a read under way is cancelled and its waiters' channels close. An
// unknown page changes nothing.
void PageContents::forget(PageId const& page)
{
    entries_.erase(page);
}

// A read under way has no revision to report yet, so it answers like an absent page. Age and the
// outdated mark play no part here.
std::optional<api::pages::Revision> PageContents::stored_revision(PageId const& page) const
{
    auto found = entries_.find(page);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    auto const* stored = std::get_if<Stored>(&found->second);
    if (stored == nullptr) {
        return std::nullopt;
    }
    return stored->read.revision;
}

}  // namespace workspace::page_contents
