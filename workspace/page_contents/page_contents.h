#pragma once

#include <chrono>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "api/ids.h"
#include "api/pages.h"
#include "runtime/channel.h"
#include "runtime/instant.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/page_contents/found.h"

// Pages read before the writer opens them, kept by page id so that opening one shows it without
// waiting for the service. Every read is weighed against the draft kept on this computer before it
// is kept, so what the cache hands over needs no further check.
namespace workspace::page_contents {

inline constexpr char const* target = "workspace::page_contents";

// A kept read counts as possibly out of date from this age on.
inline constexpr auto stale_after = std::chrono::seconds(120);
// More kept reads than this and the oldest one goes.
inline constexpr std::size_t limit = 200;

class PageContents {
public:
    PageContents(local::LocalStore store, connection::Connection connection)
        : store_(std::move(store)), connection_(std::move(connection))
    {
    }

    // Starts reading the page from the service, unless the page has an entry of any kind (an
    // outdated one included: it is handed over marked stale, and the view reads it again).
    void read_ahead(api::projects::ProjectId project, api::pages::PageId page, vorn::Context<PageContents>& cx);
    // As `read_ahead` over content fetched elsewhere, so that no second request is made; the
    // content is dropped when the page already has an entry.
    void keep_read(api::projects::ProjectId project, api::pages::PageId page, api::pages::PageContent content, vorn::Context<PageContents>& cx);

    // What the cache has of the page for its opening. A kept read is taken out; a read under way
    // gains one more waiter.
    Found take(api::pages::PageId const& page, vorn::Context<PageContents>& cx);
    // Keeps `read` as a fresh copy of the page, replacing (and cancelling) whatever the page had.
    void insert(api::projects::ProjectId project, api::pages::PageId page, ReadPage read, vorn::Context<PageContents>& cx);
    // The project's pages changed elsewhere: kept reads of it are marked out of date and reads under
    // way are dropped, since they may have fetched the content from before the change.
    void outdate(api::projects::ProjectId const& project);
    // The page is gone.
    void forget(api::pages::PageId const& page);

    // The revision of the kept read of the page, if there is one, without taking it; a left page is
    // kept only when it is not older than this.
    std::optional<api::pages::Revision> stored_revision(api::pages::PageId const& page) const;

    // Delivers a finished read (none when it failed) to its first waiter still listening, or keeps
    // it. Only the read's own task calls it.
    void answer(api::pages::PageId const& page, std::optional<ReadPage> read, vorn::Context<PageContents>& cx);

    std::size_t size() const { return entries_.size(); }

private:
    using Request = vorn::Task<connection::RequestResult<api::pages::PageContent>>;
    // Where a read's content comes from: a request of its own, or content already fetched.
    using Source = std::variant<Request, api::pages::PageContent>;

    struct Reading {
        api::projects::ProjectId project;
        // In order of arrival; dropping one closes its waiter's channel.
        std::vector<runtime::OneshotSender<ReadPage>> waiters;
        // Dropping it cancels the read.
        vorn::Task<void> task;
    };
    struct Stored {
        ReadPage read;
        api::projects::ProjectId project;
        runtime::Instant kept_at;
        bool outdated = false;
    };
    using Entry = std::variant<Reading, Stored>;

    void start(api::projects::ProjectId project, api::pages::PageId page, Source source, vorn::Context<PageContents>& cx);
    // Spawns the task that awaits the content, weighs it against the kept draft on the background
    // executor, and answers.
    vorn::Task<void> ready(api::pages::PageId page, local::PageBackup backup, Source source, vorn::Context<PageContents>& cx);
    void evict_one();

    local::LocalStore store_;
    connection::Connection connection_;
    std::unordered_map<api::pages::PageId, Entry> entries_;
};

}  // namespace workspace::page_contents
