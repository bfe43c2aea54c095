// The library's projects and pages, kept and from the service, and renames.

#include <gtest/gtest.h>

#include "storage/tests/temp_folder.h"
#include "testing/service/projects_area.h"
#include "workspace/library/library.h"
#include "workspace/library/tests/windowed.h"

namespace workspace::library {
namespace {

using namespace std::chrono_literals;
using remote::State;
using util::log::Level;

constexpr std::string_view remote_target = "workspace::library::remote";

// The parse result is dereferenced unchecked, so the text must be a valid RFC 3339 time.
util::DateTime at(std::string_view text) { return *util::parse_rfc3339(text); }

Project project(std::string id, std::string_view updated_at = "2025-01-01T00:00:00Z")
{
    Project made;
    made.id = std::move(id);
    // Built from `made.id`, since `id` was moved from above: `project("a")` is titled "Title of
    // a".
    made.title = "Title of " + made.id;
    made.updated_at = at(updated_at);
    return made;
}

Page page(std::string id, std::string project_id, std::int64_t sort_order = 0)
{
    Page made;
    made.id = std::move(id);
    made.project_id = std::move(project_id);
    made.sort_order = sort_order;
    made.updated_at = at("2025-01-01T00:00:00Z");
    return made;
}

// A library over a real store file and the stand-in (with its seeded projects) over HTTPS.
class LibraryTest : public testing::WindowedTest {
protected:
    void SetUp() override
    {
        WindowedTest::SetUp();
        store.emplace(*storage::Store::open(folder / "orlith.sqlite"));
    }

    // Uses the same store and user that the tests read directly, so they see what the library
    // writes.
    local::LibraryCache cache() const { return {local::LocalStore::open(*store), util::SharedString(user)}; }

    // Opens a library with the default connection and cache unless others are given. Each call
    // makes new `events` and `states` and replaces both subscriptions, so a test that opens
    // several libraries in a loop sees only the latest one's records. The callbacks hold their
    // vectors by shared pointer, so a callback never writes to a vector that has gone.
    vorn::Entity<Library> open_library(std::optional<connection::Connection> connection = std::nullopt,
                                       std::optional<local::LibraryCache> with = std::nullopt)
    {
        auto entity = cx->new_entity<Library>([&](vorn::Context<Library>& c) {
            return Library::create(with ? *with : cache(), connection ? *connection : connect(), c);
        });
        events = std::make_shared<std::vector<LibraryEvent>>();
        states = std::make_shared<std::vector<State>>();
        subscription = cx->update([&](vorn::App& app) {
            return app.subscribe<LibraryEvent>(entity, [events = events](vorn::Entity<Library> const&, LibraryEvent const& event, vorn::App&) {
                events->push_back(event);
            });
        });
        observer = cx->update([&](vorn::App& app) {
            return app.observe(entity, [states = states](vorn::Entity<Library> const& library, vorn::App& app) {
                states->push_back(library.read(app).projects().state);
                return true;
            });
        });
        return entity;
    }

    // The result comes back by value, so a list read this way is a copy that stays usable after
    // the library changes.
    template <typename F>
    auto read(vorn::Entity<Library> const& library, F f)
    {
        return cx->read_entity(library, [&](Library const& state, vorn::App&) { return f(state); });
    }
    template <typename F>
    void update(vorn::Entity<Library> const& library, F f)
    {
        cx->update_entity(library, [&](Library& state, vorn::Context<Library>& c) { f(state, c); });
    }

    State projects_state(vorn::Entity<Library> const& library)
    {
        return read(library, [](Library const& l) { return l.projects().state; });
    }
    // Settled means that no request is running, whether it succeeded or failed. A request dropped
    // for a local change stays running until its retry ends, so a wait on this also covers the
    // second answer.
    bool projects_settled(vorn::Entity<Library> const& library)
    {
        return read(library, [](Library const& l) { return !l.projects().asking.is_running(); });
    }
    std::vector<std::string> project_ids(vorn::Entity<Library> const& library)
    {
        return read(library, [](Library const& l) {
            std::vector<std::string> ids;
            for (auto const& p : l.projects().list) {
                ids.push_back(p.id);
            }
            return ids;
        });
    }
    // False while no project is open, so a wait cannot pass before there is a listing.
    bool pages_settled(vorn::Entity<Library> const& library)
    {
        return read(library, [](Library const& l) { return l.open() && !l.open()->pages.asking.is_running(); });
    }

    // Gives an empty vector alike for a failed read, for nothing kept and for an empty kept list;
    // a test that must tell these apart reads the store itself.
    std::vector<std::string> kept_project_ids() const
    {
        std::vector<std::string> ids;
        if (auto kept = store->projects(user); kept && *kept) {
            for (auto const& p : **kept) {
                ids.push_back(p.id);
            }
        }
        return ids;
    }

    std::size_t listing_requests() const { return service->requests_to("GET", "/api/v1/projects").size(); }

    // Adds `count` projects to the stand-in, every `archived_every`-th one archived.
    void serve_projects(int count, int archived_every = 0)
    {
        // Held to the end of the function, so the service cannot answer from a half-filled list.
        auto lock = service->lock();
        auto& served = service->area<standin::ProjectsArea>().library().projects;
        // Copied before `clear`, since the new records are made from the first one. The list must
        // therefore hold at least one project, which also means a call with a count of zero could
        // not be followed by another.
        auto const model = served.front();
        served.clear();
        for (int i = 0; i < count; ++i) {
            auto record = model;
            record["id"] = fmt::format("project-{:04}", i);
            // The first test keeps zero from reaching the remainder. With 200 projects and 40, the
            // indexes 0, 40, 80, 120 and 160 are archived, which leaves 195.
            record["is_archived"] = archived_every > 0 && i % archived_every == 0;
            served.push_back(record);
        }
    }

    std::string const user = "user-writer";
    // Declared before the store, so that it is destroyed after it: members go in reverse order.
    storage::testing::TempFolder folder;
    std::optional<storage::Store> store;
    std::shared_ptr<std::vector<LibraryEvent>> events;
    std::shared_ptr<std::vector<State>> states;
    std::optional<vorn::Subscription> subscription;
    std::optional<vorn::Subscription> observer;
};

TEST_F(LibraryTest, ShowsTheKeptListFirstThenTheServicesWhichIsKeptForTheNextStart)
{
    // Kept before the library opens, because opening it starts the read of the kept list.
    ASSERT_TRUE(store->keep_projects(user, std::vector{project("project-kept")}));
    auto const library = open_library();
    ASSERT_TRUE(run_until([&] { return projects_settled(library); }));

    // The first notification comes from the update that follows the kept read, so its state tells
    // whether that list was shown ahead of the answer.
    EXPECT_EQ(states->front(), State::Cached) << "the kept list is shown before the service answers";
    EXPECT_EQ(projects_state(library), State::Fresh);
    auto const ids = project_ids(library);
    EXPECT_FALSE(ids.empty());
    // The service does not hold this project, so finding it here would mean the two lists had been
    // merged.
    EXPECT_EQ(std::ranges::count(ids, "project-kept"), 0) << "the answer replaces the kept list";
    for (auto const& p : read(library, [](Library const& l) { return l.projects().list; })) {
        EXPECT_FALSE(p.is_archived) << p.id;
    }
    EXPECT_EQ(listing_requests(), 1u) << "the seeded listing is one short page";
    // Settling does not mean written: the answer is kept through the write queue, so the file is
    // polled until it matches.
    ASSERT_TRUE(run_until([&] { return kept_project_ids() == ids; }));
}

TEST_F(LibraryTest, PagesThroughTheListingCountingArchivedProjectsAndDropsThem)
{
    struct Case {
        int served;
        int archived_every;
        std::vector<std::string> offsets;
        std::size_t listed;
    };
    // A page holds 200 projects, and a full page leads to another request. So 199 projects take
    // one request, 200 take a second that comes back empty, and 401 take three. With 200 served
    // and 5 archived, 195 are listed but the second offset is still 200, since offsets count what
    // the service sent and not what was left after the archived ones were dropped.
    for (auto const& c : {Case{199, 0, {"0"}, 199}, Case{200, 0, {"0", "200"}, 200}, Case{200, 40, {"0", "200"}, 195},
                          Case{401, 0, {"0", "200", "400"}, 401}}) {
        SCOPED_TRACE(c.served);
        // The service outlives each turn of the loop, so its earlier requests must go or they
        // would be counted among this case's offsets.
        service->clear_records();
        serve_projects(c.served, c.archived_every);
        auto const library = open_library();
        ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
        EXPECT_EQ(project_ids(library).size(), c.listed);
        std::vector<std::string> offsets;
        for (auto const& request : service->requests_to("GET", "/api/v1/projects")) {
            auto const query = request.query.value_or("");
            EXPECT_TRUE(query.starts_with("limit=200&offset=")) << query;
            EXPECT_TRUE(query.ends_with("&include_archived=true")) << query;
            // The prefix checked above is 17 characters long. In
            // `limit=200&offset=400&include_archived=true` the next part starts at 20, so three
            // characters are taken: "400".
            offsets.push_back(query.substr(17, query.find("&include") - 17));
        }
        EXPECT_EQ(offsets, c.offsets);
    }
}

TEST_F(LibraryTest, AFailedListingKeepsTheKeptListWithTheSentence)
{
    struct Case {
        char const* name;
        standin::Script script;
    };
    // Three ways to fail: a refusal that carries its own sentence, a connection that breaks off,
    // and a reply with status 200 whose body does not hold proper projects. The last shows that a
    // good status alone does not make a list Fresh.
    std::vector<Case> cases;
    cases.push_back({"refusal", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "The service is busy."))});
    cases.push_back({"drop", standin::Script::drop()});
    cases.push_back({"garbage", standin::Script::respond(standin::Reply::json(200, R"({"projects": [{"id": 4}]})"))});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept anew for each case, since the retry at the end of the one before succeeded and its
        // answer replaced the kept list.
        ASSERT_TRUE(store->keep_projects(user, std::vector{project("project-kept")}));
        service->script("GET", "/api/v1/projects", std::move(c.script));
        auto const library = open_library();
        ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
        EXPECT_EQ(projects_state(library), State::Cached);
        EXPECT_EQ(project_ids(library), std::vector<std::string>{"project-kept"});
        auto const failure = read(library, [](Library const& l) { return l.projects().asking.failure() ? *l.projects().asking.failure() : ""; });
        EXPECT_FALSE(failure.empty());
        // Only the refusal brings words from the service; for the other two it is enough that some
        // sentence is there.
        if (std::string_view(c.name) == "refusal") {
            EXPECT_EQ(failure, "The service is busy.");
        }
        EXPECT_TRUE(events->empty());
        EXPECT_EQ(kept_project_ids(), std::vector<std::string>{"project-kept"}) << "nothing of a failed listing is kept";

        // A retry asks again and shows the service's list.
        update(library, [](Library& l, vorn::Context<Library>& c) { l.retry_projects(c); });
        ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
        EXPECT_EQ(projects_state(library), State::Fresh);
    }
}

// The connection's session has already ended, so the request fails without reaching the service,
// as the zero requests below show. The failure must still settle the list and say why.
TEST_F(LibraryTest, AnEndedSessionEndsTheSessionOnce)
{
    auto const library = open_library(ended_connection());
    ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
    EXPECT_EQ(read(library, [](Library const& l) { return *l.projects().asking.failure(); }), "Your session has ended. Sign in again.");
    // Time for a second SessionEnded to turn up; a count taken at once would not show that there
    // is just one.
    run_for(50ms);
    ASSERT_EQ(events->size(), 1u);
    EXPECT_TRUE(std::holds_alternative<SessionEnded>(events->front()));
    EXPECT_EQ(listing_requests(), 0u);

    // A project opened with nothing known fails its listing first, then ends the session.
    events->clear();
    update(library, [](Library& l, vorn::Context<Library>& c) { l.open_project("project-salt-road", std::nullopt, c); });
    ASSERT_TRUE(run_until([&] { return pages_settled(library); }));
    cx->run_until_parked();
    // No pages are kept for this project, so its listing is still Unknown when the request fails.
    // That is the case in which ListingFailed is emitted, and it comes ahead of SessionEnded.
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ(std::get<ListingFailed>(events->front()).project, "project-salt-road");
    EXPECT_TRUE(std::holds_alternative<SessionEnded>(events->back()));
}

TEST_F(LibraryTest, OpeningAProjectShowsKeptPagesThenTheServicesAndChoosesOnce)
{
    // The service has no page with this id. A choice made from the kept pages can therefore be
    // told from one made from the answer.
    ASSERT_TRUE(store->keep_pages(user, "project-salt-road", std::vector{page("page-kept", "project-salt-road")}));
    auto const library = open_library();
    ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
    update(library, [](Library& l, vorn::Context<Library>& c) { l.open_project("project-salt-road", std::nullopt, c); });
    ASSERT_TRUE(run_until([&] { return pages_settled(library); }));

    // The kept page was chosen at once; the service's answer chooses nothing more.
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ(std::get<PageChosen>(events->front()).page.id, "page-kept");
    std::vector<std::string> ids;
    for (auto const& p : read(library, [](Library const& l) { return l.open()->pages.list; })) {
        ids.push_back(p.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"page-salt-road-1", "page-salt-road-2", "page-salt-road-3"}));
    EXPECT_EQ(read(library, [](Library const& l) { return l.open()->pages.state; }), State::Fresh);

    // Opening it again for a page the listing lacks: one event, missing.
    update(library, [](Library& l, vorn::Context<Library>& c) { l.open_project("project-salt-road", PageId("page-gone"), c); });
    // No wait is needed: the listing is already known, so the missing page is reported within the
    // update.
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ(std::get<PageMissing>(events->back()).page, "page-gone");
}

TEST_F(LibraryTest, AnAnswerThatRacedALocalChangeIsNeitherShownNorKeptAndIsAskedForAgain)
{
    // The first listing answers late with a list that predates the new project.
    service->script("GET", "/api/v1/projects", standin::Script::respond(standin::Reply::json(200, R"({"projects": []})"), 300ms));
    auto const library = open_library();
    // Waits until the request has reached the service. The insert below then falls after the
    // counter was noted and, with the reply held back for 300 ms, before the answer arrives.
    ASSERT_TRUE(run_until([&] { return listing_requests() == 1; }));
    {
        // The block releases the lock before the library is touched; the service needs it to go on
        // answering.
        auto lock = service->lock();
        auto& served = service->area<standin::ProjectsArea>().library().projects;
        auto record = served.front();
        // The service gets the new project too, in first place, as if it had been made there. The
        // first reply is scripted and lacks it, while the second is read from this list and has
        // it.
        record["id"] = "project-new";
        served.insert(served.begin(), record);
    }
    update(library, [](Library& l, vorn::Context<Library>& c) { l.insert_project(project("project-new"), c); });

    ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
    EXPECT_EQ(listing_requests(), 2u) << "the library asked again";
    EXPECT_EQ(project_ids(library).front(), "project-new");
    // A kept list of one could be the local insert's own write. Waiting for more than one makes
    // sure that the second answer has been written before the lists are compared.
    ASSERT_TRUE(run_until([&] { return !kept_project_ids().empty() && kept_project_ids().size() > 1; }));
    EXPECT_EQ(kept_project_ids(), project_ids(library)) << "the stale empty answer was never kept over the new one";
}

TEST_F(LibraryTest, APageAnswerThatRacedAnEditIsAskedForAgain)
{
    auto const library = open_library();
    ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
    // Kept before the project is opened, so the listing passes through Cached while the service's
    // reply is held back.
    ASSERT_TRUE(store->keep_pages(user, "project-salt-road", std::vector{page("page-salt-road-1", "project-salt-road")}));
    service->script("GET", "/api/v1/pages", standin::Script::respond(standin::Reply::json(200, R"({"pages": []})"), 300ms));
    update(library, [](Library& l, vorn::Context<Library>& c) { l.open_project("project-salt-road", std::nullopt, c); });
    // The edit must come after the kept page is shown and before the 300 ms are over; waiting for
    // Cached puts it in that gap.
    ASSERT_TRUE(run_until([&] { return read(library, [](Library const& l) { return l.open()->pages.state == State::Cached; }); }));
    update(library, [](Library& l, vorn::Context<Library>& c) {
        l.edit_pages("project-salt-road", [](std::vector<Page>& list) { list.push_back(page("page-made-here", "project-salt-road", 9)); }, c);
    });
    ASSERT_TRUE(run_until([&] { return pages_settled(library); }));
    EXPECT_EQ(service->requests_to("GET", "/api/v1/pages").size(), 2u);
    // Three is the service's own listing. Had the late reply been used, the count would be 0; had
    // the edited list simply stayed, it would be 2. The page made here is gone because the service
    // never had it.
    EXPECT_EQ(read(library, [](Library const& l) { return l.open()->pages.list.size(); }), 3u)
        << "the late empty answer was dropped and the service's list shown";
}

TEST_F(LibraryTest, KeptWritesLandInTheOrderTheyWereAskedFor)
{
    auto const library = open_library();
    ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
    auto const first = project_ids(library).front();
    auto const now = std::chrono::sys_days(std::chrono::year(2026) / 12 / 18) + 4h;
    // Turns 0 to 20 pin on even numbers and unpin on odd ones, each with a time one second later.
    // The last is turn 20, a pin at `now` plus 20 seconds. Were the writes to land out of order,
    // the file could end with an unpinned project or an earlier pin time, and the two checks below
    // would tell.
    for (int turn = 0; turn < 21; ++turn) {
        update(library, [&](Library& l, vorn::Context<Library>& c) { l.set_pinned(first, turn % 2 == 0, now + std::chrono::seconds(turn), c); });
    }
    cx->run_until_parked();
    auto const kept = store->projects(user);
    ASSERT_TRUE(kept && *kept);
    auto const& stored = *std::ranges::find((**kept), first, &Project::id);
    EXPECT_TRUE(stored.is_pinned) << "the last write, a pin, is the one on disk";
    EXPECT_EQ(stored.pinned_at, (util::DateTime{std::chrono::sys_seconds(now + 20s)}));
    auto const pinned = read(library, [](Library const& l) { return l.pinned_projects().front()->id; });
    EXPECT_EQ(pinned, first);
}

// The list is written once after the turn that changed it, as it stands then; a library closed in
// that turn still writes it.
TEST_F(LibraryTest, TheChangesOfOneTurnAreKeptAsOneListEvenWhenTheLibraryClosesInIt)
{
    std::optional<vorn::Entity<Library>> library = open_library();
    ASSERT_TRUE(run_until([&] { return projects_settled(*library); }));
    // Lets the write of the first listing land, so that `before` is what the file holds with
    // nothing outstanding.
    cx->run_until_parked();
    auto const before = kept_project_ids();
    auto const first = project_ids(*library).front();
    // All three changes happen in one update. The removal lies between the two inserts, so a write
    // made after just the first change would differ from the final list.
    update(*library, [&](Library& l, vorn::Context<Library>& c) {
        l.insert_project(project("project-made"), c);
        l.remove_project(first, Removal::Deleted, c);
        l.insert_project(project("project-made-too"), c);
    });
    EXPECT_EQ(kept_project_ids(), before) << "nothing is written inside the turn";
    cx->run_until_parked();
    EXPECT_EQ(kept_project_ids(), project_ids(*library));
    // An insert goes to the front, so the project made last comes first.
    EXPECT_EQ(kept_project_ids().front(), "project-made-too");
    EXPECT_EQ(std::ranges::count(kept_project_ids(), first), 0);

    auto const now = std::chrono::sys_days(std::chrono::year(2026) / 12 / 18) + 4h;
    // Taken before the pin: pinning changes the project but not its place, so the same order is
    // expected on disk.
    auto const shown = project_ids(*library);
    update(*library, [&](Library& l, vorn::Context<Library>& c) { l.set_pinned("project-made", true, now, c); });
    // The subscriptions and the handle are let go with no wait after the pin, so the library
    // closes while that change is still unwritten. The wait that follows must find the write made
    // all the same.
    subscription.reset();
    observer.reset();
    library.reset();
    cx->run_until_parked();
    EXPECT_EQ(kept_project_ids(), shown);
    auto const kept = store->projects(user);
    ASSERT_TRUE(kept && *kept);
    EXPECT_TRUE(std::ranges::find(**kept, "project-made", &Project::id)->is_pinned) << "the closed library's last change is kept";
}

TEST_F(LibraryTest, RemovingAProjectForgetsItByHowItWasRemoved)
{
    // Both ways of removing forget the project and its kept pages. They differ in the draft, which
    // goes with a deleted project and stays with a trashed one.
    for (auto removal : {Removal::Deleted, Removal::Trashed}) {
        SCOPED_TRACE(removal == Removal::Deleted ? "deleted" : "trashed");
        // Set up in each turn of the loop, since the turn before removed the pages and may have
        // removed the draft.
        ASSERT_TRUE(store->keep_pages(user, "project-salt-road", std::vector{page("page-salt-road-1", "project-salt-road")}));
        ASSERT_TRUE(store->keep_draft(user, {"page-salt-road-1", "project-salt-road", 1, "draft text", {}}));
        auto const library = open_library();
        ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
        update(library, [](Library& l, vorn::Context<Library>& c) { l.open_project("project-salt-road", std::nullopt, c); });
        ASSERT_TRUE(run_until([&] { return pages_settled(library); }));
        // Makes a page the open one, so that the check after the removal shows it being cleared
        // and not merely absent from the start.
        update(library, [](Library& l, vorn::Context<Library>& c) { l.page_opened(l.open()->pages.list.front(), c); });

        update(library, [&](Library& l, vorn::Context<Library>& c) { l.remove_project("project-salt-road", removal, c); });
        EXPECT_FALSE(read(library, [](Library const& l) { return l.open().has_value() || l.open_page().has_value(); }));
        EXPECT_FALSE(read(library, [](Library const& l) { return l.known().contains("project-salt-road"); }))
            << "a removed project's pages are not noted";
        EXPECT_EQ(std::ranges::count(project_ids(library), "project-salt-road"), 0);
        cx->run_until_parked();
        // `value()` needs the read itself to have worked, so an empty optional here means that
        // nothing is kept and not that the store failed.
        EXPECT_EQ(store->pages(user, "project-salt-road").value(), std::nullopt);
        EXPECT_EQ(store->draft(user, "page-salt-road-1").value().has_value(), removal == Removal::Trashed);
        EXPECT_EQ(std::ranges::count(kept_project_ids(), "project-salt-road"), 0);
    }
}

TEST_F(LibraryTest, PinnedAndRecentOrders)
{
    // With a closed store no kept list can mix with the rows. The orders are checked before the
    // test first waits, so the service's projects are not in the list yet either.
    auto const library = open_library(std::nullopt, local::LibraryCache{local::LocalStore::closed("no store here"), util::SharedString(user)});
    EXPECT_TRUE(read(library, [](Library const& l) { return l.pinned_projects().empty() && l.recent_projects().empty(); }));
    struct Row {
        char const* id;
        char const* updated_at;
        bool pinned;
        std::optional<char const*> pinned_at;
    };
    // Inserted in reverse, so the list runs a, b, c, d, e.
    std::vector<Row> const rows{{"e", "2025-01-02T00:00:00Z", true, std::nullopt},
                                {"d", "2025-01-03T00:00:00+05:00", true, "2025-02-01T00:00:00+05:00"},
                                {"c", "2025-01-02T00:00:00Z", false, std::nullopt},
                                {"b", "2025-01-02T12:00:00Z", true, "2025-01-31T20:00:00Z"},
                                {"a", "2025-01-02T00:00:00Z", true, std::nullopt}};
    // Each insert goes to the front, which is why the rows are written from e to a. The row c is
    // the one without a pin, so it must be missing from the pinned order and present in the recent
    // one.
    update(library, [&](Library& l, vorn::Context<Library>& c) {
        for (auto const& row : rows) {
            auto made = project(row.id, row.updated_at);
            made.is_pinned = row.pinned;
            if (row.pinned_at) {
                made.pinned_at = at(*row.pinned_at);
            }
            l.insert_project(made, c);
        }
    });
    // Joins the ids into one string, so that a whole order is compared at once.
    auto ids = [](std::vector<Project const*> const& list) {
        std::string joined;
        for (auto const* p : list) {
            joined += p->id;
        }
        return joined;
    };
    // b's pin (20:00 UTC) is later than d's (19:00 UTC on the 31st); unpinned-time pins keep list order.
    EXPECT_EQ(read(library, [&](Library const& l) { return ids(l.pinned_projects()); }), "bdae");
    // d is 2025-01-02T19:00Z; equal times keep list order.
    EXPECT_EQ(read(library, [&](Library const& l) { return ids(l.recent_projects()); }), "dbace");
    // The listing that started with the library finishes before the application goes.
    ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
}

TEST_F(LibraryTest, AnOfflineStartShowsWhatThisComputerKept)
{
    auto kept = project("project-kept");
    // Names the second page and not the first, so that choosing it shows the remembered page was
    // used.
    kept.last_opened_page_id = "page-2";
    ASSERT_TRUE(store->keep_projects(user, std::vector{kept}));
    ASSERT_TRUE(store->keep_pages(user, "project-kept", std::vector{page("page-1", "project-kept"), page("page-2", "project-kept", 1)}));
    // The writer is signed in, but nothing answers at the service's address.
    auto const online = connect();
    connection::Connection const offline(api::Client::create(*http, *api::Url::parse("https://127.0.0.1:1/api/v1")).value(),
                                         online.signed_in(), std::nullopt);
    auto const library = open_library(offline);
    // Opened without waiting for the projects, so the two kept reads may finish in either order.
    // Both requests try to open the listed page after their read, and exactly one choice must come
    // of it.
    update(library, [](Library& l, vorn::Context<Library>& c) { l.open_project("project-kept", std::nullopt, c); });
    ASSERT_TRUE(run_until([&] { return projects_settled(library) && pages_settled(library); }));
    EXPECT_EQ(projects_state(library), State::Cached);
    EXPECT_EQ(read(library, [](Library const& l) { return l.open()->pages.state; }), State::Cached);
    // ListingFailed is left out because the listing was already Cached when the request failed.
    // The failure is still there in `asking`, as the last two checks show.
    ASSERT_EQ(events->size(), 1u) << "the kept pages are known, so the failure is no failed listing";
    EXPECT_EQ(std::get<PageChosen>(events->front()).page.id, "page-2");
    EXPECT_NE(read(library, [](Library const& l) { return l.open()->pages.asking.failure(); }), nullptr);
    EXPECT_NE(read(library, [](Library const& l) { return l.projects().asking.failure(); }), nullptr);
}

// The same, as a writer meets it: a run over the stand-in keeps its lists and the last opened page
// in the store file, the service goes away, and the next start shows that file's lists before
// saying what failed.
TEST_F(LibraryTest, AStartWithTheServiceStoppedShowsTheEarlierRunsFile)
{
    auto const online = connect();
    std::string last_opened;
    {
        // The scope ends the first run: its library handle goes at the closing brace, before the
        // service is stopped.
        auto const library = open_library(online);
        update(library, [](Library& l, vorn::Context<Library>& c) { l.open_project("project-salt-road", std::nullopt, c); });
        ASSERT_TRUE(run_until([&] { return projects_settled(library) && pages_settled(library); }));
        ASSERT_EQ(projects_state(library), State::Fresh);
        // The second page is taken because the first could also be chosen by default; the next
        // start must pick this one from the file.
        auto const second = read(library, [](Library const& l) { return l.open()->pages.list.at(1); });
        last_opened = second.id;
        update(library, [&](Library& l, vorn::Context<Library>& c) { l.page_opened(second, c); });
        // Three things must be on disk before the run may end: the projects, the pages and the id
        // of the last opened page. They are written separately, so the test waits for all of them
        // together.
        ASSERT_TRUE(run_until([&] {
            auto kept = store->projects(user);
            auto pages = store->pages(user, "project-salt-road");
            if (!kept || !*kept || !pages || !*pages) {
                return false;
            }
            auto found = std::ranges::find((*kept)->begin(), (*kept)->end(), std::string("project-salt-road"), &Project::id);
            return found != (*kept)->end() && found->last_opened_page_id == last_opened;
        })) << "the run keeps its lists and the last opened page";
        // These are members of the fixture and would outlive the scope, so they are let go by hand
        // to end the first run completely.
        subscription.reset();
        observer.reset();
    }
    // Work left by the closed library finishes here, while the service is still there.
    cx->run_until_parked();
    service.reset();

    // Replaced by a store newly opened on the same file, so what the second run shows was read
    // from disk.
    store.emplace(*storage::Store::open(folder / "orlith.sqlite"));
    auto const library = open_library(online);
    update(library, [](Library& l, vorn::Context<Library>& c) { l.open_project("project-salt-road", std::nullopt, c); });
    ASSERT_TRUE(run_until([&] { return projects_settled(library) && pages_settled(library); }));
    // Opening the project may notify before the kept list has been read, so leading Unknown states
    // are passed over. The check on `end` comes before the state is used.
    auto const first_known = std::ranges::find_if(*states, [](State state) { return state != State::Unknown; });
    ASSERT_NE(first_known, states->end());
    EXPECT_EQ(*first_known, State::Cached) << "the kept list shows before the service's failure";
    EXPECT_EQ(projects_state(library), State::Cached);
    EXPECT_GT(project_ids(library).size(), 1u);
    EXPECT_EQ(read(library, [](Library const& l) { return l.open()->pages.state; }), State::Cached);
    ASSERT_EQ(events->size(), 1u) << "pages are known, so there is no failed listing";
    EXPECT_EQ(std::get<PageChosen>(events->front()).page.id, last_opened);
    // Copies the sentence inside the read and turns a null into an empty string, so no pointer
    // into the library leaves it.
    auto const sentence = [&](auto which) { return read(library, [&](Library const& l) { auto const* s = which(l); return s ? *s : std::string(); }); };
    EXPECT_FALSE(sentence([](Library const& l) { return l.projects().asking.failure(); }).empty()) << "the failure's sentence is kept for the screen";
    EXPECT_FALSE(sentence([](Library const& l) { return l.open()->pages.asking.failure(); }).empty());
}

TEST_F(LibraryTest, ReadingAheadNotesKeptPagesThatAnOpeningShowsAtOnce)
{
    ASSERT_TRUE(store->keep_pages(user, "project-salt-road", std::vector{page("page-kept", "project-salt-road")}));
    auto const library = open_library();
    ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
    // True only when the pages are held as Noted; an entry for a read still under way does not
    // count.
    auto noted = [&](std::string const& id) {
        return read(library, [&](Library const& l) {
            auto entry = l.known().find(id);
            return entry != l.known().end() && std::holds_alternative<pages::Noted>(entry->second);
        });
    };

    // Nothing kept for a project: its entry goes when the read ends.
    update(library, [](Library& l, vorn::Context<Library>& c) {
        l.read_pages_ahead("project-salt-road", c);
        l.read_pages_ahead("project-unkept", c);
    });
    cx->run_until_parked();
    EXPECT_TRUE(noted("project-salt-road"));
    EXPECT_FALSE(read(library, [](Library const& l) { return l.known().contains("project-unkept"); }));

    // An opening while a read-ahead runs cancels it and starts from nothing known.
    ASSERT_TRUE(store->keep_pages(user, "project-unkept", std::vector{page("page-late", "project-unkept")}));
    // The checks stand inside the update because they concern the moment of opening, before either
    // read can finish. The read-ahead's entry must be gone already, and the new listing must start
    // Unknown.
    update(library, [](Library& l, vorn::Context<Library>& c) {
        l.read_pages_ahead("project-unkept", c);
        l.open_project("project-unkept", std::nullopt, c);
        EXPECT_EQ(l.open()->pages.state, State::Unknown);
        EXPECT_FALSE(l.known().contains("project-unkept"));
    });
    ASSERT_TRUE(run_until([&] { return pages_settled(library); }));

    // The noted pages are shown at once, and the service is still asked.
    events->clear();
    auto const asked = service->requests_to("GET", "/api/v1/pages").size();
    // Noted pages need no read, so the listing is Cached and a page chosen within this update.
    // Opening this project also sets the previous listing aside, and its pages become noted in
    // turn.
    update(library, [](Library& l, vorn::Context<Library>& c) {
        l.open_project("project-salt-road", std::nullopt, c);
        EXPECT_EQ(l.open()->pages.state, State::Cached);
        EXPECT_TRUE(l.known().contains("project-unkept")) << "the listing set aside is noted";
    });
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ(std::get<PageChosen>(events->front()).page.id, "page-kept");
    ASSERT_TRUE(run_until([&] { return pages_settled(library); }));
    // One request more than before the opening: noted pages are shown sooner but do not replace
    // the service's answer.
    EXPECT_EQ(service->requests_to("GET", "/api/v1/pages").size(), asked + 1);
}

TEST_F(LibraryTest, EditsReachOnlyTheOpenListing)
{
    auto const library = open_library();
    ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
    update(library, [](Library& l, vorn::Context<Library>& c) { l.refresh_pages(c); });
    EXPECT_FALSE(read(library, [](Library const& l) { return l.open().has_value(); })) << "no listing, nothing asked";

    update(library, [](Library& l, vorn::Context<Library>& c) { l.open_project("project-salt-road", std::nullopt, c); });
    ASSERT_TRUE(run_until([&] { return pages_settled(library); }));
    // Counted before three separate updates: a page that is not listed, a project that is not
    // open, and a page that is. Each adds one notification, and only the last changes the pages.
    auto const notified = states->size();
    update(library, [](Library& l, vorn::Context<Library>& c) { l.remove_page("project-salt-road", "page-not-listed", c); });
    update(library, [](Library& l, vorn::Context<Library>& c) {
        l.edit_pages("project-other", [](std::vector<Page>& list) { list.clear(); }, c);
    });
    update(library, [](Library& l, vorn::Context<Library>& c) { l.remove_page("project-salt-road", "page-salt-road-2", c); });
    cx->run_until_parked();
    EXPECT_EQ(states->size(), notified + 3) << "every edit notifies, even one that changes nothing";
    auto const kept = store->pages(user, "project-salt-road").value();
    ASSERT_TRUE(kept);
    // Of the three pages one was removed. The `clear` aimed at another project must not have
    // reached this listing, or none would be left.
    EXPECT_EQ(kept->size(), 2u);
    EXPECT_EQ(read(library, [](Library const& l) { return l.open()->pages.list; }), *kept);

    // A refresh chooses no page when its answer comes.
    events->clear();
    update(library, [](Library& l, vorn::Context<Library>& c) { l.refresh_pages(c); });
    ASSERT_TRUE(run_until([&] { return pages_settled(library); }));
    EXPECT_TRUE(events->empty());
}

// The rename in a window: the sidebar's stand-in is a focusable element beside the title field,
// which shows while the library edits a title.
class RenameTest : public LibraryTest {
protected:
    // The library settles first, so the title to edit is listed. The sidebar then takes the focus,
    // which gives each rename somewhere to return it to.
    void SetUp() override
    {
        LibraryTest::SetUp();
        library = open_library();
        ASSERT_TRUE(run_until([&] { return projects_settled(*library); }));
        sidebar = cx->update([](vorn::App& app) { return app.focus_handle(); });
        // Called to draw the window. The field is part of it only while a title is edited, so
        // ending the edit removes the field at the next draw.
        build = [this](vorn::Window&, vorn::App& app) {
            auto root = vorn::div().id("sidebar").track_focus(*sidebar).size_full();
            if (auto const* editing = editing_now(app)) {
                root = std::move(root).child(vorn::AnyView(editing->field));
            }
            return vorn::into_any_element(std::move(root));
        };
        focus(*sidebar);
    }

    // The pointer leads into the library's own state, so it must not be held across anything that
    // ends the edit. Null means that no rename is under way or that one is being saved.
    rename::Editing const* editing_now(vorn::App& app) const
    {
        auto const& renaming = library->read(app).renaming();
        return renaming ? std::get_if<rename::Editing>(&*renaming) : nullptr;
    }
    bool start(ProjectId const& project)
    {
        bool started = false;
        with_window([&](vorn::Window& window, vorn::App& app) {
            started = library->update(app, [&](Library& l, vorn::Context<Library>& c) { return l.start_rename_project(project, window, c); });
        });
        // Draws the field into the window before a test types into it.
        draw();
        return started;
    }
    bool editing() { return cx->update([&](vorn::App& app) { return editing_now(app) != nullptr; }); }
    bool saving()
    {
        return read(*library, [](Library const& l) { return l.renaming() && std::holds_alternative<rename::Saving>(*l.renaming()); });
    }
    // The project must be listed: the result of the search is used without a check.
    std::string title_of(std::string const& id)
    {
        return read(*library, [&](Library const& l) { return std::ranges::find(l.projects().list, id, &Project::id)->title; });
    }
    std::optional<std::string> failure() { return read(*library, [](Library const& l) { return l.rename_failure(); }); }
    std::size_t renames() const { return service->requests_to("PATCH", "/api/v1/projects/project-salt-road").size(); }

    std::optional<vorn::Entity<Library>> library;
    std::optional<vorn::FocusHandle> sidebar;
};

TEST_F(RenameTest, StartingPutsTheWholeTitleInAFocusedFieldAndEscapeSendsNothing)
{
    auto const title = title_of("project-salt-road");
    EXPECT_FALSE(start("project-not-listed"));
    EXPECT_FALSE(editing());

    ASSERT_TRUE(start("project-salt-road"));
    ASSERT_TRUE(editing());
    auto const field_focus = cx->update([&](vorn::App& app) {
        auto const& field = editing_now(app)->field.read(app);
        EXPECT_EQ(field.content.text.view(), title);
        // The selection runs from 0 to the end of the title, so the first key typed replaces all
        // of it. The other rename tests rely on this when they type a new title without clearing
        // the old one.
        EXPECT_EQ(field.content.anchor, 0u);
        EXPECT_EQ(field.content.head, title.size()) << "the whole title is selected";
        EXPECT_EQ(field.placeholder.view(), "Project title");
        EXPECT_FALSE(field.limit);
        return field.focus_handle.id();
    });
    EXPECT_EQ(focused(), field_focus);
    EXPECT_TRUE(start("project-salt-road")) << "a second start while editing changes nothing";
    type("Something else");

    key("escape");
    EXPECT_FALSE(editing());
    EXPECT_EQ(focused(), sidebar->id()) << "the focus goes back where it was";
    EXPECT_EQ(title_of("project-salt-road"), title);
    // Time for a request to reach the service if the cancelled edit had sent one.
    run_for(50ms);
    EXPECT_EQ(renames(), 0u);
}

TEST_F(RenameTest, ANewTitleShowsAtOnceIsSentTrimmedAndKept)
{
    ASSERT_TRUE(start("project-salt-road"));
    // Trimmed of white space by its Unicode meaning, as every other title is.
    type("\u2003 The Long Road\u00a0");
    {
        // The service cannot answer while the test holds it, so the rename is seen in flight.
        auto held = service->lock();
        // The block must end before the wait below, since the service needs the lock to answer and
        // the save would otherwise stay in flight.
        key("enter");
        EXPECT_EQ(title_of("project-salt-road"), "The Long Road") << "shown before the service answers";
        EXPECT_TRUE(saving());
        EXPECT_EQ(focused(), sidebar->id());
    }
    ASSERT_TRUE(run_until([&] { return !saving(); }));

    auto const sent = service->requests_to("PATCH", "/api/v1/projects/project-salt-road");
    ASSERT_EQ(sent.size(), 1u);
    // The sent title is the trimmed one, without the em space, the plain space and the no-break
    // space typed around it.
    EXPECT_EQ(sent.front().body, R"({"title":"The Long Road"})");
    EXPECT_EQ(sent.front().header("Content-Type"), "application/json");
    EXPECT_EQ(title_of("project-salt-road"), "The Long Road");
    EXPECT_EQ(failure(), std::nullopt);
    // The store keeps the list on a background thread, so the test waits for the write to land.
    EXPECT_TRUE(run_until([&] {
        auto const kept = store->projects(user).value();
        return kept && std::ranges::find(*kept, "project-salt-road", &Project::id)->title == "The Long Road";
    }));
}

TEST_F(RenameTest, LosingTheFocusCommitsLikeEnter)
{
    ASSERT_TRUE(start("project-salt-road"));
    type("Tidewater");
    // Moving the focus away is the only thing that ends this edit; no key is pressed.
    focus(*sidebar);
    EXPECT_FALSE(editing());
    EXPECT_EQ(title_of("project-salt-road"), "Tidewater");
    ASSERT_TRUE(run_until([&] { return !saving(); }));
    // Committing from the blur gives the focus back to the sidebar, which must not commit a second
    // time.
    EXPECT_EQ(renames(), 1u);
}

TEST_F(RenameTest, TitlesThatSendNothing)
{
    auto const title = title_of("project-salt-road");
    // Plain spaces, wider Unicode spaces, the present title with white space around it, and
    // nothing at all. Each trims to an empty or unchanged title, so the edit ends as if it had
    // been cancelled.
    for (auto typed : {std::string("   "), std::string("\u00a0\u3000"), "\u00a0" + title + " ", std::string()}) {
        ASSERT_TRUE(start("project-salt-road"));
        // Typing an empty string would leave the selected title in the field and test the
        // unchanged case again; deleting it gives a field that is really empty.
        if (typed.empty()) {
            key("backspace");  // the selected title goes
        } else {
            type(typed);
        }
        key("enter");
        EXPECT_FALSE(editing()) << '"' << typed << '"';
        EXPECT_FALSE(saving()) << '"' << typed << '"';
        EXPECT_EQ(title_of("project-salt-road"), title);
    }
    // The project left the list while its title was edited.
    ASSERT_TRUE(start("project-salt-road"));
    type("Gone");
    // The edit goes on although its project has gone. Enter then finds no listed project and must
    // end the edit without sending.
    update(*library, [](Library& l, vorn::Context<Library>& c) { l.remove_project("project-salt-road", Removal::Trashed, c); });
    key("enter");
    EXPECT_FALSE(saving());
    run_for(50ms);
    EXPECT_EQ(renames(), 0u);
}

TEST_F(RenameTest, AFailedRenameRestoresTheTitleOnlyAndSaysWhyUntilTheNextStart)
{
    auto const title = title_of("project-salt-road");
    service->script("PATCH", "/api/v1/projects/project-salt-road",
                    standin::Script::respond(standin::Reply::refusal(409, "conflict", "That title is taken."), 200ms));
    ASSERT_TRUE(start("project-salt-road"));
    type("Taken");
    key("enter");
    // While it is saved the writer pins the project, and a second rename changes nothing.
    auto const now = std::chrono::sys_days(std::chrono::year(2026) / 12 / 18);
    // The reply is held back for 200 ms, so the pin falls while the rename is being saved. Putting
    // the whole earlier project back on failure would lose it.
    update(*library, [&](Library& l, vorn::Context<Library>& c) { l.set_pinned("project-salt-road", true, now, c); });
    // Returns true because a rename is under way, but opens no field: the state stays Saving and
    // the new title stays on show.
    EXPECT_TRUE(start("project-salt-road"));
    EXPECT_TRUE(saving());
    EXPECT_EQ(title_of("project-salt-road"), "Taken");
    ASSERT_TRUE(run_until([&] { return !saving(); }));

    EXPECT_EQ(renames(), 1u);
    EXPECT_EQ(title_of("project-salt-road"), title);
    EXPECT_TRUE(read(*library, [](Library const& l) {
        return std::ranges::find(l.projects().list, "project-salt-road", &Project::id)->is_pinned;
    })) << "the pin made meanwhile stays";
    EXPECT_EQ(failure(), "That title is taken.");
    EXPECT_TRUE(logged("workspace::library::rename", Level::warn,
                       "renaming the project failed: Orlith refused the request (HTTP 409, conflict, request req_standin)"));
    // Starting a new edit is what clears the failure; until then its sentence stays for the
    // screen.
    ASSERT_TRUE(start("project-salt-road"));
    EXPECT_EQ(failure(), std::nullopt);
}

TEST_F(LibraryTest, WithoutAStoreNothingIsReadAndEveryKeepSaysWhy)
{
    auto const library = open_library(std::nullopt, local::LibraryCache{local::LocalStore::closed("no store here"), util::SharedString(user)});
    ASSERT_TRUE(run_until([&] { return projects_settled(library); }));
    cx->run_until_parked();
    EXPECT_EQ(projects_state(library), State::Fresh);
    // The kept read ends without a list and still notifies, so the first state seen is Unknown.
    // The service's answer then makes it Fresh as usual.
    EXPECT_EQ(states->front(), State::Unknown) << "nothing kept is shown first";
    EXPECT_TRUE(logged(remote_target, Level::warn, "the library could not be kept on this computer: no store here"));
    // Reading from a closed store counts as nothing kept and not as an error, so only the writes
    // may complain. All records are searched, since one such warning anywhere would be wrong.
    for (auto const& record : util::log::capture::records()) {
        EXPECT_FALSE(record.message.starts_with("the kept library could not be read")) << record.message;
    }
}

}  // namespace
}  // namespace workspace::library
