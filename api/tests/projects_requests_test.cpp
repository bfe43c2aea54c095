#include <gtest/gtest.h>

#include "api/tests/standin_fixture.h"

// The project requests against the stand-in over HTTPS: what each sends, how its reply is read,
// the paged listing and what becomes of failures.
namespace {

using api::ApiError;
using api::testing_support::StandIn;
using api::testing_support::wait;
using standin::Json;

using ProjectRequests = StandIn;

Json bare_project(std::string_view id)
{
    // Leaves out the optional keys altogether instead of sending them as null.
    return Json{{"id", id},
                {"title", std::string("Project ") + std::string(id)},
                {"word_count", 10},
                {"is_archived", false},
                {"is_pinned", false},
                {"updated_at", "2025-01-01T00:00:00Z"}};
}

// `count` projects with required keys only, as the service lists them.
std::vector<Json> bare_projects(int count, std::string_view prefix = "p")
{
    std::vector<Json> projects;
    for (int i = 0; i < count; ++i) {
        // Three digits keep the ids predictable: the project at index 7 is "p007", and the listing
        // test rebuilds the same text from the index to check the order.
        projects.push_back(bare_project(fmt::format("{}{:03}", prefix, i)));
    }
    return projects;
}

// The steps build on one another: creation depends on the titles already there, the copy takes its
// title from the rename, and the deletion comes last because the steps before it need "a/b".
TEST_F(ProjectRequests, EveryOperationSendsWhatTheServiceExpects)
{
    {
        // The guard ends with this block, so the lock is not still held when the client waits for
        // its first reply.
        auto guard = service->lock();
        Json slashed = library().projects.front();
        // The slash shows whether an id is escaped as one path segment: the requests below must
        // carry "a%2Fb", or the id would split into two segments.
        slashed["id"] = "a/b";
        library().projects.push_back(slashed);
        Json page = *library().page("page-salt-road-1");
        // "a/b" needs a page of its own for the last-page request further down.
        page["id"] = "page-ab";
        page["project_id"] = "a/b";
        library().pages.push_back(page);
    }

    auto listed = wait(client->projects(token));
    ASSERT_TRUE(listed) << listed.error().debug();
    // The project added above counts here too. Six is fewer than a full page of 200, so a single
    // request ends the listing.
    ASSERT_EQ(listed->size(), 6u);
    EXPECT_EQ(listed->at(0).title, "The Salt Road");
    EXPECT_TRUE(listed->at(0).is_pinned);
    EXPECT_EQ(listed->at(0).folder_name, "Novels");
    EXPECT_TRUE(std::ranges::any_of(*listed, [](auto const& p) { return p.is_archived; }));
    auto const listing = only("GET", "projects");
    EXPECT_EQ(listing.query, "limit=200&offset=0&include_archived=true");
    expect_sent(listing, std::nullopt);

    // Kept in a variable because it depends on the current time and the expected body has to
    // repeat it.
    auto const slug = api::projects::new_project_slug(std::chrono::system_clock::now());
    auto created = wait(client->create_project(token, api::projects::new_project_title,
                                               api::projects::new_project_description, slug));
    ASSERT_TRUE(created) << created.error().debug();
    // The client names every new project alike and takes the service's name: the seed holds an
    // "Untitled Project" already, so this one is the second.
    EXPECT_EQ(created->project.title, "Untitled Project 2");
    EXPECT_EQ(created->project.description, "A new writing project");
    EXPECT_EQ(created->page.project_id, created->project.id);
    // The reply's first page carries only its id, project id, sort order and title. The count and
    // the time are therefore filled in by the client: zero words, and the `updated_at` of the new
    // project.
    EXPECT_EQ(created->page.word_count, 0u);
    EXPECT_EQ(created->page.updated_at, created->project.updated_at);
    EXPECT_EQ(created->page.title, "Untitled Page");
    expect_sent(only("POST", "projects/with-page"),
                R"({"title":"Untitled Project","description":"A new writing project","slug":")" + slug + R"("})");
    auto third = wait(client->create_project(token, api::projects::new_project_title, api::projects::new_project_description,
                                             slug + "-3"));
    ASSERT_TRUE(third) << third.error().debug();
    EXPECT_EQ(third->project.title, "Untitled Project 3");

    auto renamed = wait(client->rename_project(token, "a/b", "Der Weg nach S\u00fcden"));
    ASSERT_TRUE(renamed) << renamed.error().debug();
    EXPECT_EQ(renamed->title, "Der Weg nach S\u00fcden");
    expect_sent(only("PATCH", "projects/a%2Fb"), "{\"title\":\"Der Weg nach S\u00fcden\"}");

    auto copy = wait(client->duplicate_project(token, "a/b"));
    ASSERT_TRUE(copy) << copy.error().debug();
    EXPECT_EQ(copy->title, "Der Weg nach S\u00fcden (copy)");
    EXPECT_NE(copy->id, "a/b");
    expect_sent(only("POST", "projects/a%2Fb/duplicate"), std::nullopt);

    // "a/b" starts out pinned, so the first toggle reports false and the second true.
    EXPECT_EQ(wait(client->toggle_pin(token, "a/b")), false);
    EXPECT_EQ(wait(client->toggle_pin(token, "a/b")), true);
    // Two toggles were recorded, so the first is picked by its index.
    expect_sent(service->requests_to("POST", "/api/v1/me/pins/a%2Fb/toggle").at(0), std::nullopt);

    // The service answers these two with 204 and no body: that is success.
    auto kept = wait(client->keep_last_page(token, "a/b", "page-ab"));
    EXPECT_TRUE(kept) << kept.error().debug();
    expect_sent(only("PATCH", "projects/a%2Fb/last-page"), R"({"page_id":"page-ab"})");
    auto deleted = wait(client->delete_project(token, "a/b"));
    EXPECT_TRUE(deleted) << deleted.error().debug();
    expect_sent(only("DELETE", "projects/a%2Fb"), std::nullopt);

    auto guard = service->lock();
    EXPECT_EQ(library().project("a/b"), nullptr);
    EXPECT_NE(library().project(copy->id), nullptr);
}

TEST_F(ProjectRequests, TheListingReadsPagesOf200OneAfterTheOther)
{
    struct Case {
        int projects;
        std::vector<std::string> offsets;
    };
    // A page with fewer than 200 entries ends the listing. Exactly 200 projects therefore cost a
    // second request, which comes back empty, and 401 take three: 200, 200 and 1.
    Case const cases[] = {
        {0, {"0"}},
        {199, {"0"}},
        {200, {"0", "200"}},
        {401, {"0", "200", "400"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.projects);
        {
            auto guard = service->lock();
            library().projects = bare_projects(c.projects);
        }
        service->clear_records();
        auto listed = wait(client->projects(token));
        ASSERT_TRUE(listed) << listed.error().debug();
        ASSERT_EQ(listed->size(), static_cast<std::size_t>(c.projects));
        for (int i = 0; i < c.projects; ++i) {
            // Comparing the id at each index shows that the pages are joined in order, with no
            // entry lost or doubled at a seam.
            ASSERT_EQ(listed->at(static_cast<std::size_t>(i)).id, fmt::format("p{:03}", i));
        }
        auto const requests = service->requests_to("GET", "/api/v1/projects");
        ASSERT_EQ(requests.size(), c.offsets.size());
        for (std::size_t i = 0; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].query, "limit=200&offset=" + c.offsets[i] + "&include_archived=true");
        }
    }
}

TEST_F(ProjectRequests, AFailedPageEndsTheListingWithItsErrorAndNoPartialList)
{
    // The first page must be full, or the client would stop before it reaches the failing second
    // one.
    Json const full{{"projects", bare_projects(200)}};
    struct Case {
        standin::Script second;
        ApiError::Kind kind;
    };
    // One failure of each kind: a refusal by status, a 200 whose project lacks required keys, and
    // a connection that drops.
    Case const cases[] = {
        {standin::Script::respond(standin::Reply::refusal(503, "maintenance", "Back soon.")), ApiError::Kind::Rejected},
        {standin::Script::respond(standin::Reply::json(200, R"({"projects":[{"id":"late"}]})")), ApiError::Kind::Decode},
        {standin::Script::drop(), ApiError::Kind::Transport},
    };
    for (auto const& c : cases) {
        service->clear_records();
        // The two replies are used in the order they are scripted, so the full page has to come
        // first.
        script("GET", "projects", standin::Reply::json(200, full.dump()));
        script("GET", "projects", c.second);
        auto listed = wait(client->projects(token));
        ASSERT_FALSE(listed);
        EXPECT_EQ(listed.error().kind(), c.kind) << listed.error().debug();
        if (auto const* refusal = listed.error().rejection()) {
            EXPECT_EQ(refusal->status, 503);
            EXPECT_EQ(refusal->code, "maintenance");
        }
        // Two requests mean that the failed page was neither asked for again nor followed by a
        // third.
        EXPECT_EQ(service->requests_to("GET", "/api/v1/projects").size(), 2u);
    }
}

TEST_F(ProjectRequests, AListingThatNeverRunsShortEndsAfter1000Pages)
{
    {
        auto guard = service->lock();
        library().projects = {bare_project("same")};
        // The client goes on only after a full page, so this setting keeps it asking until its own
        // limit stops it.
        library().listing_never_runs_short = true;
    }
    auto listed = wait(client->projects(token));
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().kind(), ApiError::Kind::Decode);
    EXPECT_EQ(listed.error().decode_error()->message, "the project list did not end after 1000 pages");
    auto const requests = service->requests_to("GET", "/api/v1/projects");
    ASSERT_EQ(requests.size(), 1000u);
    // The last of 1000 pages starts at 999 * 200 = 199800.
    EXPECT_EQ(requests.back().query, "limit=200&offset=199800&include_archived=true");
}

TEST_F(ProjectRequests, RepliesAreReadOnceAndNeverRetried)
{
    struct Case {
        standin::Script script;
        ApiError::Kind kind;
        std::string source;  // the decode error, where there is one
    };
    // A 204 with no body fails here because creation needs a project in the reply, although it is
    // success for the last page and the deletion. The raw reply announces 50 bytes and sends 11,
    // so it counts as a transport failure and not as bad JSON.
    Case const cases[] = {
        {standin::Script::respond(standin::Reply::refusal(409, "slug_taken", "Taken.")), ApiError::Kind::Rejected, ""},
        {standin::Script::respond(standin::Reply::empty(500)), ApiError::Kind::Rejected, ""},
        {standin::Script::respond(standin::Reply::json(200, "<html>Welcome</html>")), ApiError::Kind::Decode,
         "expected value at line 1 column 0"},
        {standin::Script::respond(standin::Reply::json(200, R"({"project":[]})")), ApiError::Kind::Decode,
         "invalid type: sequence, expected struct ProjectWithPage"},
        {standin::Script::respond(standin::Reply::json(204, "")), ApiError::Kind::Decode,
         "EOF while parsing a value at line 1 column 0"},
        {standin::Script::drop(), ApiError::Kind::Transport, ""},
        {standin::Script::raw_bytes("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"project\":"), ApiError::Kind::Transport, ""},
    };
    for (auto const& c : cases) {
        service->clear_records();
        script("POST", "projects/with-page", c.script);
        auto created = wait(client->create_project(token, "T", "D", "t-1"));
        ASSERT_FALSE(created);
        EXPECT_EQ(created.error().kind(), c.kind) << created.error().debug();
        if (!c.source.empty()) {
            EXPECT_EQ(created.error().source(), c.source);
        }
        // A repeated creation could leave a second project behind, so each failure must show
        // exactly one request.
        EXPECT_EQ(service->requests_to("POST", "/api/v1/projects/with-page").size(), 1u) << created.error().debug();
    }
    auto const refused = wait(client->toggle_pin(token, "no-such-project"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().rejection()->reason(), api::rejection::Reason::NotFound);
}

}  // namespace
