// The workspace: its places, opening pages and prewarming.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "vorn/a11y/a11y_tree.h"
#include "vorn/input/events.h"
#include "vorn/window_input/window_input.h"
#include "workspace/init.h"
#include "workspace/tests/workspace_fixture.h"

namespace workspace {
namespace {

using namespace std::chrono_literals;
using navigation::Place;
using testing::WorkspaceTest;

// Fills in only the ids that tie a page to its project; the other fields keep their defaults.
library::Page listed_page(std::string project, std::string id)
{
    library::Page page;
    page.id = std::move(id);
    page.project_id = std::move(project);
    return page;
}

TEST_F(WorkspaceTest, BuiltFocusedAtTheLibraryHomeAndReadingTheProjects)
{
    open();
    EXPECT_EQ(current(), Place(Place::Library{}));
    auto const focused = in_window([](vorn::Window& w, vorn::App&) { return w.focused(); });
    EXPECT_EQ(focused, read([](Workspace const& w, vorn::App&) { return w.focus_handle().id(); }));
    // The default connection sets up no realtime channel; LiveWorkspaceTest is the fixture that
    // adds one.
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.realtime().has_value(); }));
    EXPECT_TRUE(run_until([&] { return !service->requests_to("GET", "/api/v1/projects").empty(); }));
}

// The project is only a stop on the way: once its pages are listed, the chosen page takes its
// place in the history. Going back from the page thus reaches the library directly, and going
// forward returns to the page, not to the project.
TEST_F(WorkspaceTest, AProjectOpensOnThePageTheLibraryChoosesWithoutAHistoryEntry)
{
    open();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.navigate(Place::Project{"project-salt-road"}, window, c);
    });
    ASSERT_TRUE(run_until([&] { return current().is<Place::Page>(); }));
    // Its last opened page.
    EXPECT_EQ(current(), Place(Place::Page{"project-salt-road", "page-salt-road-2"}));
    auto const history = read([](Workspace const& w, vorn::App&) { return w.history(); });
    EXPECT_EQ(history.back, std::vector<Place>{Place::Library{}});
    EXPECT_TRUE(history.forward.empty());

    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.go_back(window, c); });
    EXPECT_EQ(current(), Place(Place::Library{}));
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.go_forward(window, c); });
    EXPECT_EQ(current(), Place(Place::Page{"project-salt-road", "page-salt-road-2"}));
}

TEST_F(WorkspaceTest, LibraryEventsAgainstTheCurrentPlace)
{
    open();
    // Lets the work started by opening finish first, so that only the events emitted below act on
    // the places.
    cx->run_until_parked();
    struct Case {
        char const* name;
        Place at;
        Place after;
    };
    Place const chosen = Place::Page{"p", "p-2"};
    // A chosen page of project p replaces the current place when that place belongs to p, whatever
    // its kind. Any other place means the user has moved on, and the late answer must not pull
    // them back.
    Case const cases[] = {
        {"the project asked for", Place::Project{"p"}, chosen},
        {"another page of the project", Place::Page{"p", "p-1"}, chosen},
        {"the project's canvas", Place::Canvas{"p"}, chosen},
        {"the project's writing record", Place::WritingRecord{"p", std::nullopt}, chosen},
        {"another project", Place::Project{"q"}, Place::Project{"q"}},
        {"the library home, left for before the pages came", Place::Library{}, Place::Library{}},
        {"the settings", Place::Settings{2}, Place::Settings{2}},
    };
    for (auto const& c : cases) {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.navigate(c.at, window, cx); });
        // Counted after the navigation and before the event, so an equal count afterwards proves
        // that the page replaced the current entry and was not pushed on top of it.
        auto const entries = read([](Workspace const& w, vorn::App&) { return w.history().back.size(); });
        emit_library(library::PageChosen{listed_page("p", "p-2")});
        EXPECT_EQ(current(), c.after) << c.name;
        EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.history().back.size(); }), entries) << c.name;
    }
}

TEST_F(WorkspaceTest, AnUnreadableOrUnlistedProjectGivesTheFocusBack)
{
    open();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.navigate(Place::Settings{0}, window, c);
    });
    auto const own = read([](Workspace const& w, vorn::App&) { return w.focus_handle().id(); });
    // Both events name project q, which is not the current place, so the focus must come back even
    // for a project the user is not looking at.
    for (library::LibraryEvent event : {library::LibraryEvent(library::ListingFailed{"q"}),
                                        library::LibraryEvent(library::PageMissing{"q", "q-1"})}) {
        // The focus is cleared before each event; otherwise it would still be where navigation put
        // it, and the check would pass without the event doing anything.
        in_window([](vorn::Window& w, vorn::App&) { w.clear_focus(); });
        emit_library(event);
        EXPECT_EQ(in_window([](vorn::Window& w, vorn::App&) { return w.focused(); }), own);
    }
}

TEST_F(WorkspaceTest, AnUnreadableProjectShowsItsNoticeUntilTheNextArrival)
{
    open();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Canvas{"p"}, window, c); });
    // A failure of project q does not concern the canvas of p, so no notice appears. The same
    // failure for p does show one, and the move to the settings takes it away.
    emit_library(library::ListingFailed{"q"});
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.unopened().has_value(); }));
    emit_library(library::ListingFailed{"p"});
    auto const notice = read([](Workspace const& w, vorn::App&) { return w.unopened(); });
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->project(), "p");
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Settings{0}, window, c); });
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.unopened().has_value(); }));
}

// No page is open, so the leave step arrives at once: Left is sent exactly once and no leave stays
// pending.
TEST_F(WorkspaceTest, ADepartureWithNothingToSaveLeavesAtOnce)
{
    open();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.leave(Leaving::Depart{}, window, c); });
    cx->run_until_parked();
    EXPECT_EQ(sent(), std::vector<WorkspaceEvent>{WorkspaceEvent::Left});
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.leaving().none(); }));
}

// Three reports reach the workspace, two direct calls and one from the library, and the main
// window must hear of the end only once.
TEST_F(WorkspaceTest, TheSessionEndsOnceWhoeverReportsIt)
{
    open();
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.end_session(c);
        w.end_session(c);
    });
    emit_library(library::SessionEnded{});
    cx->run_until_parked();
    EXPECT_EQ(sent(), std::vector<WorkspaceEvent>{WorkspaceEvent::SessionEnded});
}

TEST_F(WorkspaceTest, TheLastOpenedPageIsSentAsAPatch)
{
    open();
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.keep_last_page("project-salt-road", "page-salt-road-1", c);
    });
    ASSERT_TRUE(run_until([&] { return !service->requests_to("PATCH", "/api/v1/projects/project-salt-road/last-page").empty(); }));
    auto const sent_request = service->requests_to("PATCH", "/api/v1/projects/project-salt-road/last-page").front();
    EXPECT_EQ(nlohmann::json::parse(sent_request.body), (nlohmann::json{{"page_id", "page-salt-road-1"}}));
    EXPECT_EQ(sent_request.header("content-type"), "application/json");
    EXPECT_TRUE(sent_request.header("authorization").has_value());
    // Gives a stray event time to turn up before checking that there is none: keeping the last
    // page is no business of the main window.
    run_for(20ms);
    EXPECT_TRUE(sent().empty());
}

TEST_F(WorkspaceTest, ARefusedSessionEndsTheSessionOnce)
{
    // The sign-in refuses to renew this session: the library's first read and the last-page
    // request both learn that it ended.
    auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
    // Built by hand because connect() signs in an account whose session can be renewed, while this
    // one must be turned away.
    open(connection::Connection(std::move(client), auth::SignedIn::kept(*firebase, {"user-ended", std::nullopt, "revoked"}),
                                std::nullopt));
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.keep_last_page("project-salt-road", "page-salt-road-1", c);
    });
    ASSERT_TRUE(run_until([&] { return !sent().empty(); }));
    // The first report has arrived by now. The extra time lets the second failing request report
    // as well, which must not add another event.
    run_for(50ms);
    EXPECT_EQ(sent(), std::vector<WorkspaceEvent>{WorkspaceEvent::SessionEnded});
    // The renewal fails before the request is made, so the service never sees the PATCH. The
    // failure still has to reach the log, which is checked next.
    EXPECT_TRUE(service->requests_to("PATCH", "/api/v1/projects/project-salt-road/last-page").empty());
    bool warned = false;
    for (auto const& record : util::log::capture::records()) {
        warned = warned || (record.target == "workspace" && record.level == util::log::Level::warn &&
                            record.message.starts_with("the last opened page could not be kept: "));
    }
    EXPECT_TRUE(warned);
}

TEST_F(WorkspaceTest, AFailedLastPageIsOnlyLogged)
{
    open();
    {
        // The inner block releases the service's lock as soon as the reply is scripted, before the
        // request that will use it is made.
        auto lock = service->lock();
        service->script("PATCH", "/api/v1/projects/project-salt-road/last-page",
                        standin::Script::respond(standin::Reply::refusal(500, "internal", "Something broke.")));
    }
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.keep_last_page("project-salt-road", "page-salt-road-1", c);
    });
    // The log line is the only sign of this failure, so the test waits for it before checking that
    // nothing was sent.
    ASSERT_TRUE(run_until([&] {
        for (auto const& record : util::log::capture::records()) {
            if (record.target == "workspace" && record.message.starts_with("the last opened page could not be kept: ")) {
                return true;
            }
        }
        return false;
    }));
    run_for(20ms);
    EXPECT_TRUE(sent().empty());
}

TEST_F(WorkspaceTest, ListingPagesAgainOnlyFromAProjectOrPage)
{
    open();
    ASSERT_TRUE(run_until([&] { return !service->requests_to("GET", "/api/v1/projects").empty(); }));
    // Counts only listings of this one project. A request without a query adds nothing, because
    // the && stops before the query is searched.
    auto const pages_asked = [&] {
        std::size_t asked = 0;
        for (auto const& request : service->requests_to("GET", "/api/v1/pages")) {
            asked += request.query && request.query->find("project-salt-road") != std::string::npos;
        }
        return asked;
    };
    // At the library home there is no project whose pages could be listed again, so the call must
    // ask for nothing.
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.list_pages_again(c); });
    run_for(20ms);
    EXPECT_EQ(pages_asked(), 0U);

    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.navigate(Place::Page{"project-salt-road", "page-salt-road-1"}, window, c);
    });
    // Opening the page asks for the listing once by itself. Waiting for that first keeps the two
    // requests apart, so the second can come only from list_pages_again().
    ASSERT_TRUE(run_until([&] { return pages_asked() == 1; }));
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.list_pages_again(c); });
    ASSERT_TRUE(run_until([&] { return pages_asked() == 2; }));
}

TEST_F(WorkspaceTest, ANewsletterChoiceOfAnAccountWithoutAnAddressIsOnlyLogged)
{
    // An explicit empty optional gives the account no address, in place of the one connect()
    // supplies by default.
    open(connect(std::optional<std::string>()));
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.sign_up_for_newsletter(c); });
    EXPECT_TRUE(logged("workspace::newsletter_signup", util::log::Level::warn,
                       "a newsletter choice was made for an account without an address"));
}

TEST_F(WorkspaceTest, ARevealIsDroppedOnArrivalElsewhere)
{
    open();
    struct Case {
        search::Reveal reveal;
        Place to;
        bool stays;
    };
    // A page's reveal lasts only on arrival at that page, and a project's on arrival at that
    // project. The first three rows use the same reveal, so the destination alone decides.
    Case const cases[] = {
        {{search::Reveal::InPage{"a", {}}}, Place::Canvas{"p"}, false},
        {{search::Reveal::InPage{"a", {}}}, Place::Library{}, false},
        {{search::Reveal::InPage{"a", {}}}, Place::Page{"p", "a"}, true},
        {{search::Reveal::OfProject{"p", "chat", std::nullopt}}, Place::Project{"p"}, true},
        {{search::Reveal::OfProject{"p", "chat", std::nullopt}}, Place::Settings{0}, false},
    };
    for (auto const& c : cases) {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) {
            // Set before navigating, since the arrival is what decides whether the reveal stays.
            w.set_reveal(c.reveal);
            w.navigate(c.to, window, cx);
        });
        EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.reveal().has_value(); }), c.stays);
    }
}

}  // namespace
}  // namespace workspace

namespace workspace {
namespace {

// Six projects on the service, newest first by their update times, each with a page list kept on
// this computer so that reading its pages ahead leaves a mark in the library.
class PrewarmTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        // Kept pages are stored per user, so they must go in under the id that the workspace will
        // sign in with, or its library would not find them.
        auto const writer = connect().signed_in().user_id();
        auto lock = service->lock();
        auto& served = service->area<standin::ProjectsArea>().library().projects;
        // A copy, not a reference: the list it comes from is cleared on the next line.
        auto const model = served.front();
        served.clear();
        for (int i = 0; i < 6; ++i) {
            auto record = model;
            record["id"] = fmt::format("project-{}", i);
            // The day falls as i rises: project-0 is updated on 2025-01-09 and project-5 on
            // 2025-01-04, so the ids already stand in newest-first order.
            record["updated_at"] = fmt::format("2025-01-0{}T00:00:00Z", 9 - i);
            // Without a last opened page, reading a project ahead touches only its kept page list,
            // and that is what read_ahead() counts.
            record["last_opened_page_id"] = nullptr;
            served.push_back(record);
            auto const id = record["id"].get<std::string>();
            std::vector<library::Page> const kept{listed_page(id, fmt::format("page-{}", i))};
            ASSERT_TRUE(store->keep_pages(writer, id, kept));
        }
    }

    // Lets the work of timers that have come due finish before counting the projects whose pages
    // the library now knows. Counting right after the clock moved could miss a read still under
    // way.
    std::size_t read_ahead()
    {
        cx->run_until_parked();
        auto library = read([](Workspace const& w, vorn::App&) { return w.library(); });
        return cx->read_entity(library, [](library::Library const& l, vorn::App&) { return l.known().size(); });
    }

    // True once the project list has been read from the service. The tests wait for this before
    // they move the clock, as the prewarm needs that list to choose its projects.
    bool listed()
    {
        auto library = read([](Workspace const& w, vorn::App&) { return w.library(); });
        return cx->read_entity(library, [](library::Library const& l, vorn::App&) {
            return l.projects().state == library::remote::State::Fresh;
        });
    }
};

TEST_F(PrewarmTest, FourRecentProjectsAfter750msThenEvery350ms)
{
    open();
    ASSERT_TRUE(run_until([&] { return listed(); }));
    auto const ids = read([](Workspace const& w, vorn::App&) { return w.prewarming_ids(); });
    EXPECT_EQ(ids, (std::vector<std::string>{"project-0", "project-1", "project-2", "project-3"}));

    struct Tick {
        std::chrono::milliseconds advance;
        std::size_t read;
    };
    // The advances add up: nothing at 749 ms, the first read at 750, still one at 1099, then reads
    // at 1100, 1450 and 1800. Another five seconds add none, although two of the six projects
    // remain unread.
    Tick const ticks[] = {{749ms, 0}, {1ms, 1}, {349ms, 1}, {1ms, 2}, {350ms, 3}, {350ms, 4}, {5000ms, 4}};
    for (auto const& tick : ticks) {
        cx->advance_clock(tick.advance);
        EXPECT_EQ(read_ahead(), tick.read) << tick.advance.count();
    }
}

TEST_F(PrewarmTest, TheSameListIsNotRestartedAnotherOrderIs)
{
    open();
    ASSERT_TRUE(run_until([&] { return listed(); }));
    cx->advance_clock(400ms);
    // Arriving at the library home again with the same four projects keeps the running prewarm.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Library{}, window, c); });
    // Brings the total to 750 ms, when the first read is due. A prewarm restarted by the arrival
    // would be only 350 ms into its wait and would have read nothing.
    cx->advance_clock(350ms);
    EXPECT_EQ(read_ahead(), 1U);

    // A newer project moves to the front: a new prewarm, with its own wait.
    auto library = read([](Workspace const& w, vorn::App&) { return w.library(); });
    cx->update_entity(library, [](library::Library& l, vorn::Context<library::Library>& c) {
        // Copies a listed project so that every field is filled in, then changes the two that
        // matter: a new id, and a date later than all the others, which puts it first.
        auto made = l.projects().list.back();
        made.id = "project-new";
        made.updated_at = *util::parse_rfc3339("2026-01-01T00:00:00Z");
        l.insert_project(made, c);
    });
    cx->run_until_parked();
    // The prewarm keeps to four projects, so the newcomer pushes project-3 out.
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.prewarming_ids(); }),
              (std::vector<std::string>{"project-new", "project-0", "project-1", "project-2"}));
    cx->advance_clock(749ms);
    EXPECT_EQ(read_ahead(), 1U);
    cx->advance_clock(1ms);
    // The new project has no kept pages, so its read leaves no mark; project-0 is known already.
    cx->advance_clock(350ms);
    // This is the third turn of the new prewarm, 1450 ms after it began, and it reads project-1.
    // The count of two also shows that a project already known still takes up its turn; were it
    // skipped, project-2 would have been read by now.
    cx->advance_clock(350ms);
    EXPECT_EQ(read_ahead(), 2U);
}

// Leaving drops the prewarm altogether, ids included, and five seconds is well past the 1800 ms at
// which its last read would have come.
TEST_F(PrewarmTest, LeavingTheLibraryHomeStopsIt)
{
    open();
    ASSERT_TRUE(run_until([&] { return listed(); }));
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Settings{0}, window, c); });
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.prewarming_ids().has_value(); }));
    cx->advance_clock(5000ms);
    EXPECT_EQ(read_ahead(), 0U);
}

// Reading a project ahead reads the page it reopens at, when it names one, besides its kept pages.
TEST_F(WorkspaceTest, AProjectReadAheadReadsItsLastOpenedPage)
{
    open();
    auto library = read([](Workspace const& w, vorn::App&) { return w.library(); });
    // Reading ahead looks up the last opened page in the project list, so that list has to be
    // there first.
    ASSERT_TRUE(run_until([&] {
        return cx->read_entity(library, [](library::Library const& l, vorn::App&) { return l.projects().known() != nullptr; });
    }));
    auto const contents = read([](Workspace const& w, vorn::App&) { return w.page_contents(); });
    auto const reads_of = [&](char const* page) { return service->requests_to("GET", fmt::format("/api/v1/pages/{}/content", page)).size(); };
    // Forgets the requests made while opening, so the counts below belong to the two calls that
    // follow.
    service->clear_records();
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.read_project_ahead("project-salt-road", c);
        w.read_project_ahead("project-field-notes", c);
    });
    ASSERT_TRUE(run_until([&] {
        return cx->read_entity(contents, [](page_contents::PageContents const& c, vorn::App&) {
            return c.stored_revision("page-salt-road-2").has_value();
        });
    }));
    EXPECT_GE(reads_of("page-salt-road-2"), 1U);
    // Checked only after the other project's page has been stored, so a read wrongly started in
    // the same update has had time to reach the service.
    EXPECT_EQ(reads_of("page-field-notes-1"), 0U) << "a project that names no last page has none read";
}

}  // namespace
}  // namespace workspace

namespace workspace {
namespace {

// A page opened through the library, loaded from the stand-in, and edited.
class OpenPageTest : public WorkspaceTest {
protected:
    // Opens the project rather than a page, so the library picks the page: page-salt-road-2, the
    // one that saves() and the tests count on. Prompts are recorded from the start, because a
    // failed save asks its question through one.
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        platform->answers_prompts = true;
        open();
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.navigate(Place::Project{"project-salt-road"}, window, c);
        });
        ASSERT_TRUE(run_until([&] { return loaded(); }));
    }

    std::optional<vorn::Entity<writing_view::WritingView>> view()
    {
        return read([](Workspace const& w, vorn::App&) { return w.open_view(); });
    }
    // A view exists as soon as its page opens, but its draft comes only with the content. Tests
    // that edit or read the editor need the draft, so both are checked.
    bool loaded()
    {
        auto open = view();
        return open && cx->read_entity(*open, [](writing_view::WritingView const& v, vorn::App&) { return v.draft() != nullptr; });
    }
    std::string open_page_id()
    {
        return cx->read_entity(*view(), [](writing_view::WritingView const& v, vorn::App&) { return v.page().id; });
    }
    // Tells the view that it was edited without changing any text. That is enough to leave the
    // page unsaved, so the next leave has to wait.
    void edit()
    {
        cx->update_entity(*view(), [](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) { v.edited(c); });
    }
    // Counts content saves of page-salt-road-2 only, the page this fixture opens; saves of another
    // page would not show here.
    std::size_t saves() const
    {
        return service->requests_to("PUT", "/api/v1/pages/page-salt-road-2/content").size();
    }
    void go(Place place)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(place, window, c); });
    }
    navigation::History history()
    {
        return read([](Workspace const& w, vorn::App&) { return w.history(); });
    }
};

TEST_F(OpenPageTest, TheChosenPageOpensAndIsRecordedAsTheLastPage)
{
    EXPECT_EQ(open_page_id(), "page-salt-road-2");
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.live_session().has_value(); }));
    // The request goes out in the background after the page opens, so it has to be waited for.
    ASSERT_TRUE(run_until([&] { return !service->requests_to("PATCH", "/api/v1/projects/project-salt-road/last-page").empty(); }));

    // Going to the open page again only focuses it: the same view stays.
    auto const first = view()->entity_id();
    go(Place::Page{"project-salt-road", "page-salt-road-2"});
    EXPECT_EQ(view()->entity_id(), first);
    EXPECT_EQ(history().back, std::vector<Place>{Place::Library{}});

    // A listed page opens at once, without asking for the project's pages again.
    auto const listings = service->requests_to("GET", "/api/v1/pages").size();
    go(Place::Page{"project-salt-road", "page-salt-road-1"});
    EXPECT_EQ(open_page_id(), "page-salt-road-1");
    // Compared at once, without letting anything run in between: the page is already open from the
    // listing at hand.
    EXPECT_EQ(service->requests_to("GET", "/api/v1/pages").size(), listings);
}

TEST_F(OpenPageTest, AMoveWaitsForTheSaveThenArrives)
{
    edit();
    go(Place::Library{});
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.leaving().waiting(); }));
    EXPECT_TRUE(view().has_value()) << "the old view stays until the save settles the move";
    ASSERT_TRUE(run_until([&] { return !view().has_value(); }));
    // One save serves the edit and the leave together; a second would mean that the waiting move
    // had sent its own on top.
    EXPECT_EQ(saves(), 1U);
    EXPECT_EQ(current(), Place(Place::Library{}));
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.leaving().none(); }));
}

TEST_F(OpenPageTest, AFailedSaveAsksAndKeepEditingRestoresTheHistory)
{
    {
        auto lock = service->lock();
        // Two refusals, because each of the two moves below asks the page to save. With only one
        // scripted, the second save could succeed and the question would never come up.
        for (int i = 0; i < 2; ++i) {
            service->script("PUT", "/api/v1/pages/page-salt-road-2/content",
                            standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Try again later.")));
        }
    }
    // Taken before either move, since this is the history that Keep Editing has to bring back.
    auto const before = history();
    edit();
    go(Place::Canvas{"project-salt-road"});
    // Replaces the waiting move to the canvas. Both moves are in the history by now, so restoring
    // it has to undo the two of them and not just the last.
    go(Place::Settings{0});
    ASSERT_TRUE(run_until([&] { return !platform->asked_prompts.empty(); }));
    ASSERT_EQ(platform->asked_prompts.size(), 1U) << "one question at most";
    auto& asked = platform->asked_prompts.front();
    EXPECT_EQ(asked.level, vorn::PromptLevel::Warning);
    EXPECT_EQ(asked.message.view(), "Your latest changes are not saved.");
    EXPECT_EQ(asked.detail->view(), "Orlith could not confirm them. If you leave now, they are lost.");
    EXPECT_EQ(asked.buttons, (std::vector<vorn::PromptButton>{{vorn::PromptButton::Kind::Cancel, "Keep Editing"},
                                                              {vorn::PromptButton::Kind::Other, "Discard Changes"}}));
    // Moves are ignored while the question is open.
    go(Place::Library{});
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.go_back(window, c); });

    // The answer is the index of the button: 0 is Keep Editing.
    asked.answer.send(0);
    cx->run_until_parked();
    EXPECT_EQ(history(), before);
    EXPECT_EQ(open_page_id(), "page-salt-road-2");
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.leaving().none(); }));
}

TEST_F(OpenPageTest, DiscardChangesClosesThePageAndArrives)
{
    {
        auto lock = service->lock();
        service->script("PUT", "/api/v1/pages/page-salt-road-2/content",
                        standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Try again later.")));
    }
    edit();
    go(Place::Canvas{"project-salt-road"});
    ASSERT_TRUE(run_until([&] { return !platform->asked_prompts.empty(); }));
    // Index 1 is Discard Changes. The move that was waiting then arrives without another save.
    platform->asked_prompts.front().answer.send(1);
    cx->run_until_parked();
    EXPECT_EQ(current(), Place(Place::Canvas{"project-salt-road"}));
    // Not kept open behind the canvas: going back would save the discarded edits.
    EXPECT_FALSE(view().has_value());
}

TEST_F(OpenPageTest, ADepartureWaitsForTheSaveAndEndsInLeft)
{
    edit();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.leave(Leaving::Depart{}, window, c); });
    // Nothing may be sent while the save is still under way, since the main window takes Left as
    // leave to close.
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(run_until([&] { return !sent().empty(); }));
    EXPECT_EQ(saves(), 1U) << "the stand-in has the save before the window may close";
    EXPECT_EQ(sent(), std::vector<WorkspaceEvent>{WorkspaceEvent::Left});
}

TEST_F(OpenPageTest, TheSessionEndsOnceAfterTheOpenPagesTextIsKept)
{
    edit();
    // Ending the session with unsaved text first writes the draft to the local store and only then
    // sends the event. A second call in the meantime must not send another.
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.end_session(c);
        w.end_session(c);
    });
    ASSERT_TRUE(run_until([&] { return !sent().empty(); }));
    // Opens the backup afresh from the store file, under the same user, page and project, so it
    // sees what was really written and not what the view holds in memory.
    local::PageBackup const backup(local::LocalStore::open(*store), connect().signed_in().user_id(), "page-salt-road-2",
                                   "project-salt-road");
    auto const kept = backup.draft();
    ASSERT_TRUE(kept.has_value());
    // Two layers to check: the outer value says that the store could be read, the inner one that a
    // draft was found in it.
    EXPECT_TRUE(kept->has_value()) << "the draft is on this computer when the main window hears of it";
    run_for(20ms);
    EXPECT_EQ(sent(), std::vector<WorkspaceEvent>{WorkspaceEvent::SessionEnded});
}

TEST_F(OpenPageTest, ARenamedPageReplacesItsRecordInTheListing)
{
    // Starts from the view's own page record, so its id matches the listed one and only the title
    // differs.
    auto renamed = cx->read_entity(*view(), [](writing_view::WritingView const& v, vorn::App&) { return v.page(); });
    renamed.title = "The Lantern Night";
    cx->update_entity(*view(), [&](writing_view::WritingView&, vorn::Context<writing_view::WritingView>& c) {
        // Emitted as the view does after a rename. The workspace has to pass the record on to the
        // library, whose listing then supplies the title the view shows.
        c.emit(writing_view::WritingEvent{writing_view::events::Renamed{renamed}});
    });
    cx->run_until_parked();
    auto library = read([](Workspace const& w, vorn::App&) { return w.library(); });
    auto const titles = cx->read_entity(library, [](library::Library const& l, vorn::App&) {
        std::vector<std::string> listed;
        for (auto const& page : l.open()->pages.list) {
            listed.push_back(page.title);
        }
        return listed;
    });
    EXPECT_NE(std::ranges::find(titles, "The Lantern Night"), titles.end());
    EXPECT_EQ(cx->read_entity(*view(), [](writing_view::WritingView const& v, vorn::App&) { return v.shown_title(); }),
              util::SharedString("The Lantern Night"))
        << "the view shows the title the library lists";

    // The recovery screen's way back goes to the library home.
    cx->update_entity(*view(), [&](writing_view::WritingView&, vorn::Context<writing_view::WritingView>& c) {
        c.emit(writing_view::WritingEvent{writing_view::events::BackToProjects{}});
    });
    cx->run_until_parked();
    EXPECT_EQ(current(), Place(Place::Library{}));
}

TEST_F(OpenPageTest, TheSidebarAndMinimalModeFrameTheOpenPage)
{
    using writing_view::Framing;
    // Read from the view and not from the workspace's flags, so the test sees what the page was
    // actually told.
    auto const framing = [&] {
        return cx->read_entity(*view(), [](writing_view::WritingView const& v, vorn::App&) { return v.framing(); });
    };
    auto const toggle_sidebar = [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.toggle_sidebar(window, c); };
    auto const toggle_minimal = [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.toggle_minimal_mode(window, c); };
    struct Step {
        char const* name;
        std::function<void(Workspace&, vorn::Window&, vorn::Context<Workspace>&)> command;
        Framing framing;
    };
    // The third step changes nothing on screen but still reopens the sidebar underneath, and so
    // the fourth shows it open when minimal mode ends. A toggle ignored in minimal mode would
    // leave it closed.
    Step const steps[] = {
        {"the sidebar closed", toggle_sidebar, Framing::SidebarClosed},
        {"minimal mode on", toggle_minimal, Framing::Framed},
        {"minimal mode wins over the sidebar", toggle_sidebar, Framing::Framed},
        {"minimal mode off, the sidebar open", toggle_minimal, Framing::SidebarOpen},
    };
    EXPECT_EQ(framing(), Framing::SidebarOpen);
    for (auto const& step : steps) {
        update(step.command);
        EXPECT_EQ(framing(), step.framing) << step.name;
    }

    // On the canvas the toggle is the canvas's own sidebar, which arriving there closed.
    go(Place::Canvas{"project-salt-road"});
    update(toggle_sidebar);
    // Only the canvas's own flag changed. The page's sidebar is still open from the steps above; a
    // toggle that reached it would have closed it.
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.canvas_sidebar_open && w.sidebar_open; }));
    // Leaves the canvas and comes back: its sidebar was open a moment ago, and the new arrival
    // closes it again.
    go(Place::Library{});
    go(Place::Canvas{"project-salt-road"});
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.canvas_sidebar_open; }));
}

// Keys on the page draw the workspace afresh, while the title bar's navigation and the account
// control are copied from the frame before: each still shows what changed, in the frame it changed.
TEST_F(OpenPageTest, TheCopiedNavigationAndAccountControlFollowWhatTheyShow)
{
    // The workspace has to be the window's root to be drawn at all, and the accessibility tree
    // comes only from drawn frames.
    in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*workspace)); });
    platform->simulate_a11y_activation();
    // Whether the tree holds a control of this label, and whether it is disabled.
    auto const control = [&](std::string_view label) -> std::optional<bool> {
        // Draws a frame before each look, so the answer reflects the latest state and not the tree
        // of an earlier frame.
        in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        auto const tree = platform->a11y_tree();
        // Walks the tree from the root with a stack of node ids. The 0 is only a filler for a
        // missing tree, as the loop does not run without one.
        std::vector<std::uint64_t> open{tree ? tree->root() : 0};
        while (tree && !open.empty()) {
            vorn::A11yNode const* node = tree->node(open.back());
            open.pop_back();
            if (node == nullptr) {
                continue;
            }
            if (node->label.view() == label) {
                return node->disabled;
            }
            open.insert(open.end(), node->children.begin(), node->children.end());
        }
        return std::nullopt;
    };
    // Edits the page and draws one frame; the lookup is used for its drawing alone. The frame
    // after an edit is where the copied controls could show old content.
    auto const type = [&] {
        edit();
        control("Back");
    };
    // A missing control gives nullopt, which equals neither true nor false, so these comparisons
    // also prove that the button is there.
    ASSERT_EQ(control("Back"), false) << "the library is behind the page";
    ASSERT_EQ(control("Forward"), true);
    type();
    EXPECT_EQ(control("Back"), false);

    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.go_back(window, c); });
    // The history moves at once, so the buttons change in this frame even if the edited page is
    // still waiting for its save.
    EXPECT_EQ(control("Back"), true) << "nothing behind the library";
    EXPECT_EQ(control("Forward"), false) << "the page ahead";
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.go_forward(window, c); });
    ASSERT_TRUE(run_until([&] { return loaded(); }));
    type();
    EXPECT_EQ(control("Back"), false);
    EXPECT_EQ(control("Forward"), true);

    auto const account = read([](Workspace const& w, vorn::App&) { return w.account(); });
    // Changes the account and not the workspace, so the copied control must notice a change in
    // another entity.
    cx->update_entity(account, [](account::Account& a, vorn::Context<account::Account>& c) {
        a.set_profile(api::account::Profile{"Marguerite Duras", "Marguerite"}, c);
    });
    EXPECT_TRUE(control("Marguerite profile menu").has_value()) << "the account's new name";
    type();
    EXPECT_TRUE(control("Marguerite profile menu").has_value());
}

// Minimal mode has no frame to leave it by but its dot: Escape, pressed while writing, leaves it
// once the page has no use for the key, and outside minimal mode it does not enter it.
TEST_F(OpenPageTest, EscapeLeavesMinimalMode)
{
    cx->update([](vorn::App& app) { workspace::init(app); });
    in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*workspace)); });
    auto const minimal = [&] { return read([](Workspace const& w, vorn::App&) { return w.minimal_mode; }); };
    // Sends the key, then draws a frame with the queue emptied before and after, so that
    // everything the key set off is done when minimal mode is read.
    auto const escape = [&] {
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse("escape"), false, false});
        cx->run_until_parked();
        platform->simulate_request_frame();
        cx->run_until_parked();
    };
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.toggle_minimal_mode(window, c); });
    platform->simulate_request_frame();
    cx->run_until_parked();
    auto const editor = cx->read_entity(*view(), [](writing_view::WritingView const& v, vorn::App&) { return v.draft()->editor; });
    // The key must start from the focused editor to take the route it takes while writing, where
    // the page has first claim on it.
    in_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(editor.read(app).focus_handle(), app); });
    platform->simulate_request_frame();
    cx->run_until_parked();
    ASSERT_TRUE(minimal());

    escape();
    EXPECT_FALSE(minimal()) << "Escape in the page leaves minimal mode";
    // Pressed a second time because a command that merely toggled would pass the first check and
    // turn minimal mode on again here.
    escape();
    EXPECT_FALSE(minimal()) << "outside minimal mode Escape does not enter it";
}

TEST_F(OpenPageTest, ALeftPageIsKeptForItsReopeningUnlessANewerCopyIs)
{
    auto const contents = read([](Workspace const& w, vorn::App&) { return w.page_contents(); });
    auto const stored = [&](char const* page) {
        return cx->read_entity(contents, [&](page_contents::PageContents const& c, vorn::App&) { return c.stored_revision(page); });
    };
    // A copy of the open page newer than the one on screen, as a read of it since would be.
    auto newer = *document::Document::from_page_content(R"({"content":{"type":"doc","content":[{"type":"paragraph"}]}})");
    // The revision that the open draft is based on, against which a stored copy counts as newer or
    // older.
    auto const on_screen = cx->read_entity(*view(), [](writing_view::WritingView const& v, vorn::App&) {
        return v.draft()->autosave.base_revision;
    });
    // Stores a copy five revisions ahead. Leaving the page must not overwrite it with the older
    // text on screen.
    cx->update_entity(contents, [&](page_contents::PageContents& c, vorn::Context<page_contents::PageContents>& pc) {
        c.insert("project-salt-road", "page-salt-road-2",
                 {writing_view::loading::Decided{writing_view::recovery::Plain{newer, false}, on_screen + 5}, on_screen + 5}, pc);
    });
    go(Place::Page{"project-salt-road", "page-salt-road-1"});
    ASSERT_TRUE(run_until([&] { return open_page_id() == "page-salt-road-1" && loaded(); }));
    EXPECT_EQ(stored("page-salt-road-2"), on_screen + 5) << "the newer copy stays";

    // The page left now is kept as it was on screen, and opens again without a read.
    auto const first = cx->read_entity(*view(), [](writing_view::WritingView const& v, vorn::App&) {
        return v.draft()->autosave.base_revision;
    });
    go(Place::Page{"project-salt-road", "page-salt-road-3"});
    ASSERT_TRUE(run_until([&] { return open_page_id() == "page-salt-road-3"; }));
    EXPECT_EQ(stored("page-salt-road-1"), first);
    // Taken before going back; an unchanged count after the page has loaded shows that the stored
    // copy was used and the service was not asked.
    auto const reads = service->requests_to("GET", "/api/v1/pages/page-salt-road-1/content").size();
    go(Place::Page{"project-salt-road", "page-salt-road-1"});
    ASSERT_TRUE(run_until([&] { return open_page_id() == "page-salt-road-1" && loaded(); }));
    EXPECT_EQ(service->requests_to("GET", "/api/v1/pages/page-salt-road-1/content").size(), reads);

    // An unsaved page is not kept: its edits live in its draft.
    edit();
    // Called directly, without leaving, to test the choice alone. Nothing may be stored for the
    // page afterwards, or a later opening could show text without the edits.
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.keep_left_page(c); });
    EXPECT_EQ(stored("page-salt-road-1"), std::nullopt);
}

TEST_F(OpenPageTest, APageNoLongerListedShowsItsNoticeWithTheDrafts)
{
    // This id is not in the project's listing, so the page counts as missing only after the
    // library has looked.
    go(Place::Page{"project-salt-road", "page-gone"});
    ASSERT_TRUE(run_until([&] { return read([](Workspace const& w, vorn::App&) { return w.unopened().has_value(); }); }));
    auto const notice = read([](Workspace const& w, vorn::App&) { return w.unopened(); });
    EXPECT_EQ(*notice, (unopened::Unopened{unopened::Unopened::Page{"project-salt-road", "page-gone"}}));
    EXPECT_FALSE(view().has_value());
    auto const drafts = read([](Workspace const& w, vorn::App&) { return w.unlisted_drafts(); });
    ASSERT_TRUE(drafts.has_value());

    // Listing again keeps the notice's drafts entity.
    auto const listings = service->requests_to("GET", "/api/v1/pages").size();
    // Listing again finds the page still missing and arrives at the same notice. Its drafts must
    // not be built anew, or what the user sees there would start over.
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.list_pages_again(c); });
    ASSERT_TRUE(run_until([&] { return service->requests_to("GET", "/api/v1/pages").size() > listings; }));
    // The wait above ends when the request reaches the service; this one leaves time for the reply
    // to be applied before the entities are compared.
    run_for(100ms);
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.unlisted_drafts(); })->entity_id(), drafts->entity_id());
}

}  // namespace
}  // namespace workspace
