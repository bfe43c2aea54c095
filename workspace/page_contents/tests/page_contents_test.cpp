// The page contents cache.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "storage/tests/temp_folder.h"
#include "testing/service/pages_area.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/page_contents/page_contents.h"

namespace workspace::page_contents {
namespace {

using namespace std::chrono_literals;

// The doubled braces are the formatter's escape for single ones. `text` goes in unescaped, so it
// must hold no quotes or backslashes.
std::string page_text(std::string_view text)
{
    return fmt::format(R"({{"content":{{"type":"doc","content":[{{"type":"paragraph","content":[{{"type":"text","text":"{}"}}]}}]}}}})",
                       text);
}

// What a waiter saw: nothing yet, the read with this revision, or its channel closing empty.
struct Outcome {
    bool settled = false;
    std::optional<api::pages::Revision> revision;
};

// The cache over a real store file and the stand-in, on the seed's first page of a project, whose
// content reads "Saved" at revision 3.
class PageContentsTest : public testing::SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        store.emplace(*storage::Store::open(folder / "orlith.sqlite"));
        {
            // Let go before signing in below: the stand-in takes this lock to greet every connection.
            auto lock = service->lock();
            auto& library = service->area<standin::PagesArea>().library();
            auto const& first = library.pages.front();
            page = first["id"];
            project = first["project_id"];
            // Revision 3 is repeated by `slow_read` and by the kept draft in the first test; they
            // have to agree for the draft to count as written on the service's revision.
            library.contents[page] = standin::StoredContent{page_text("Saved"), 3};
        }
        contents = cx->new_entity<PageContents>([&](vorn::Context<PageContents>&) {
            return PageContents(local::LocalStore::open(*store), connect());
        });
    }

    // The watchers and the cache are released while the application context can still run what
    // their going sets off; the base fixture is torn down last.
    void TearDown() override
    {
        watchers.clear();
        contents.reset();
        cx->run_until_parked();
        SignedInTest::TearDown();
    }

    // Hands back whatever `f` returns, so a test can query the cache and change it through the
    // same helper.
    template <typename F>
    decltype(auto) update(F&& f)
    {
        return cx->update_entity(*contents, [&](PageContents& c, vorn::Context<PageContents>& ccx) -> decltype(auto) { return f(c, ccx); });
    }

    std::string content_path() const { return "/api/v1/pages/" + page + "/content"; }
    // Counts every request for the content so far in the test, so a test with earlier reads has to
    // compare against a count taken before.
    std::size_t reads() const { return service->requests_to("GET", content_path()).size(); }
    // The next read of the page answers only after `delay`.
    void slow_read(std::chrono::milliseconds delay)
    {
        // The content travels as a JSON string holding the document's own JSON.
        std::string quoted;
        // Quotes are the only characters that need escaping here, as the document holds no
        // backslashes: `{"content"` becomes `{\"content\"`.
        for (char c : page_text("Saved")) {
            quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
        }
        service->script("GET", content_path(),
                        standin::Script::respond(standin::Reply::json(200, R"({"content":")" + quoted + R"(","revision":3,"live":false})"), delay));
    }

    Found take(std::string const& id) { return update([&](PageContents& c, vorn::Context<PageContents>& ccx) { return c.take(id, ccx); }); }
    void read_ahead() { update([&](PageContents& c, vorn::Context<PageContents>& ccx) { c.read_ahead(project, page, ccx); }); }
    // `Failed` serves as a body that needs no document; the tests that insert this way look only
    // at presence, revision and staleness.
    void insert(std::string const& id, api::pages::Revision revision, std::string const& of_project = "project-x")
    {
        update([&](PageContents& c, vorn::Context<PageContents>& ccx) {
            c.insert(of_project, id, ReadPage{writing_view::loading::Failed{connection::RequestError::stopped(), std::nullopt}, revision}, ccx);
        });
    }
    std::size_t size() { return update([](PageContents& c, vorn::Context<PageContents>&) { return c.size(); }); }

    // Awaits the waiter's receiver in a task of its own, as the opening page does.
    std::shared_ptr<Outcome> watch(Found found)
    {
        // Shared between the task that writes it and the test that reads it, so it lives as long
        // as either needs it.
        auto outcome = std::make_shared<Outcome>();
        // A fatal assertion cannot be used in a function that returns a value, so the null case is
        // reported and then left by hand. The outcome returned then never settles.
        auto* waiting = std::get_if<Waiting>(&found);
        EXPECT_NE(waiting, nullptr);
        if (waiting == nullptr) {
            return outcome;
        }
        // The task is kept in `watchers` because dropping its handle would cancel it before the
        // channel answers.
        watchers.push_back(cx->update([&](vorn::App& app) {
            return app.spawn([receiver = std::move(waiting->receiver), outcome](vorn::AsyncApp) mutable -> vorn::Task<void> {
                auto read = co_await std::move(receiver);
                // Set for a delivered read and for a closed channel alike; only `revision` tells
                // the two apart.
                outcome->settled = true;
                if (read) {
                    outcome->revision = read->revision;
                }
            });
        }));
        return outcome;
    }

    // Declared before the store, so that it is destroyed after it and the folder outlives the open
    // file.
    storage::testing::TempFolder folder;
    std::optional<storage::Store> store;
    std::optional<vorn::Entity<PageContents>> contents;
    std::vector<vorn::Task<void>> watchers;
    std::string page;
    std::string project;
};

TEST_F(PageContentsTest, AReadWithNobodyWaitingIsKeptWeighedAgainstTheKeptDraftAndTakenOnce)
{
    // A draft written on the revision the service still has is ahead of it.
    ASSERT_TRUE(local::PageBackup(local::LocalStore::open(*store), "user_1", page, project).keep(page_text("Draft"), 3));
    read_ahead();
    // The first call has already left a `Reading` entry, which is enough to make this one return
    // without a request.
    read_ahead();
    // Nobody called `take`, so `answer` finds no waiters and inserts the read. `stored_revision`
    // can be polled because it leaves the entry in place.
    ASSERT_TRUE(run_until([&] { return update([&](PageContents& c, vorn::Context<PageContents>&) { return c.stored_revision(page).has_value(); }); }));
    EXPECT_EQ(reads(), 1u) << "a page with an entry is not read twice";

    auto found = take(page);
    auto* stored = std::get_if<Stored>(&found);
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->stale);
    // The revision is the one the service sent; the draft influences only how the page opens,
    // checked next.
    EXPECT_EQ(stored->read.revision, 3u);
    auto const* decided = std::get_if<writing_view::loading::Decided>(&stored->read.loaded);
    ASSERT_NE(decided, nullptr);
    EXPECT_TRUE(std::holds_alternative<writing_view::recovery::DraftAhead>(decided->opening));
    EXPECT_TRUE(std::holds_alternative<Missing>(take(page))) << "a kept read is handed over once";
}

TEST_F(PageContentsTest, AFinishedReadGoesToTheFirstWaiterStillListening)
{
    struct Case {
        char const* name;
        bool first_held;
        bool second_held;
        bool first_gets;
        bool second_gets;
        // True only when both offers come back: the read passes the first waiter, then the second,
        // and ends in `insert`.
        bool kept;
    };
    for (auto const& c : std::vector<Case>{
             {"both held", true, true, true, false, false},
             {"first gone", false, true, false, true, false},
             {"both gone", false, false, false, false, true},
         }) {
        SCOPED_TRACE(c.name);
        // An entry left from an earlier round would make `read_ahead` return without asking the
        // service.
        update([&](PageContents& pc, vorn::Context<PageContents>&) { pc.forget(page); });
        slow_read(150ms);
        read_ahead();
        // Both calls come before the delayed reply, so each adds a waiter to the same entry, in
        // this order.
        auto first = take(page);
        auto second = take(page);
        std::shared_ptr<Outcome> first_outcome, second_outcome;
        if (c.first_held) {
            first_outcome = watch(std::move(first));
        } else {
            // Overwriting the result destroys its receiver, which is how a waiter stops listening.
            first = Missing{};
        }
        if (c.second_held) {
            second_outcome = watch(std::move(second));
        } else {
            second = Missing{};
        }
        // Covers both endings: the entry is gone once a waiter takes the read, while a read nobody
        // takes stays as a kept one and the size remains 1.
        ASSERT_TRUE(run_until([&] { return size() == 0 || update([&](PageContents& pc, vorn::Context<PageContents>&) { return pc.stored_revision(page).has_value(); }); }));
        // Gives the watching tasks their turn, since the entry can be gone before they have
        // recorded their outcome.
        cx->run_until_parked();
        if (first_outcome) {
            EXPECT_TRUE(first_outcome->settled);
            EXPECT_EQ(first_outcome->revision.has_value(), c.first_gets);
        }
        if (second_outcome) {
            EXPECT_TRUE(second_outcome->settled) << "a waiter after the one served sees its channel close";
            EXPECT_EQ(second_outcome->revision.has_value(), c.second_gets);
        }
        // This also empties the cache for the next round when the read was kept.
        EXPECT_EQ(std::holds_alternative<Stored>(take(page)), c.kept);
    }
}

TEST_F(PageContentsTest, AFailedReadClosesItsWaitersAndLeavesNoEntry)
{
    struct Case {
        char const* name;
        standin::Script script;
    };
    // Three ways to fail: an error status, a connection that breaks, and a successful status whose
    // body cannot be parsed. All must end alike for the waiter.
    for (auto& c : std::vector<Case>{
             {"refused", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Try later"), 50ms)},
             {"dropped", standin::Script::drop()},
             {"garbage", standin::Script::respond(standin::Reply::json(200, "not json"), 50ms)},
         }) {
        SCOPED_TRACE(c.name);
        service->script("GET", content_path(), c.script);
        read_ahead();
        auto outcome = watch(take(page));
        ASSERT_TRUE(run_until([&] { return outcome->settled; }));
        EXPECT_FALSE(outcome->revision);
        // `answer` takes the entry out before it looks at the result, so a failure leaves nothing
        // behind that would block a later read.
        EXPECT_EQ(size(), 0u);
        EXPECT_TRUE(std::holds_alternative<Missing>(take(page)));
    }
    // The rounds above have already made requests, so the new one is counted from here.
    auto const before = reads();
    read_ahead();
    ASSERT_TRUE(run_until([&] { return reads() == before + 1; })) << "a failed read leaves the way open for a new one";
}

TEST_F(PageContentsTest, OutdatingAProjectMarksItsKeptReadsAndDropsItsReadsUnderWay)
{
    // Three entries meet the call: a kept read of the project, a kept read of another one, and a
    // read of the project under way.
    insert("kept", 5, project);
    insert("other", 6, "project-other");
    slow_read(150ms);
    read_ahead();
    auto outcome = watch(take(page));
    update([&](PageContents& c, vorn::Context<PageContents>&) { c.outdate(project); });
    // The clock need not reach the delayed reply: erasing the entry is what closes the channel.
    cx->run_until_parked();
    EXPECT_TRUE(outcome->settled);
    EXPECT_FALSE(outcome->revision) << "the waiter's channel closes";
    // Waits well past the 150 ms of the reply, so that a read that had escaped cancelling would
    // have landed by now.
    run_for(300ms);
    EXPECT_EQ(update([&](PageContents& c, vorn::Context<PageContents>&) { return c.stored_revision(page); }), std::nullopt)
        << "the cancelled read stores nothing";

    // Had this started a new read, the `take` below would answer `Waiting` instead of `Stored`.
    update([&](PageContents& c, vorn::Context<PageContents>& ccx) { c.read_ahead(project, "kept", ccx); });
    auto kept = take("kept");
    ASSERT_TRUE(std::holds_alternative<Stored>(kept)) << "an outdated entry is not read again ahead";
    EXPECT_TRUE(std::get<Stored>(kept).stale);
    ASSERT_TRUE(std::holds_alternative<Stored>(take("other")));
    // The check above took the entry out, so it is put back before its staleness is looked at.
    insert("other", 6, "project-other");
    EXPECT_FALSE(std::get<Stored>(take("other")).stale);
}

TEST_F(PageContentsTest, KeptReadsTurnStaleAtOneHundredAndTwentySeconds)
{
    struct Case {
        std::chrono::milliseconds age;
        bool stale;
    };
    // The middle pair sits on either side of the limit: 119.9 seconds is still fresh, and exactly
    // 120 is already stale.
    for (auto const& c : std::vector<Case>{{0ms, false}, {119'900ms, false}, {120'000ms, true}, {600'000ms, true}}) {
        SCOPED_TRACE(c.age.count());
        // Each round stamps a new entry at the current time, and its `take` removes it again, so
        // the ages do not add up.
        insert("kept", 1);
        cx->advance_clock(c.age);
        auto found = take("kept");
        ASSERT_TRUE(std::holds_alternative<Stored>(found));
        EXPECT_EQ(std::get<Stored>(found).stale, c.stale);
    }
}

TEST_F(PageContentsTest, AnInsertionReplacesAReadUnderWayAndKeepTheContentOfAPageBeingReadIsDropped)
{
    slow_read(150ms);
    read_ahead();
    // The page already has a `Reading` entry, so the content at revision 8 goes no further, and
    // the read under way has no revision to show yet.
    update([&](PageContents& c, vorn::Context<PageContents>& ccx) {
        c.keep_read(project, page, api::pages::PageContent{page_text("Elsewhere"), 8, false}, ccx);
    });
    EXPECT_EQ(update([&](PageContents& c, vorn::Context<PageContents>&) { return c.stored_revision(page); }), std::nullopt);
    auto outcome = watch(take(page));
    // Assigning over the entry destroys the sender that `outcome` waits on, together with the task
    // of the read.
    insert(page, 9, project);
    cx->run_until_parked();
    EXPECT_TRUE(outcome->settled);
    EXPECT_FALSE(outcome->revision) << "the replaced read's waiter sees its channel close";
    // Past the 150 ms of the scripted reply; had that read still landed, revision 3 would stand in
    // place of 9.
    run_for(300ms);
    EXPECT_EQ(update([&](PageContents& c, vorn::Context<PageContents>&) { return c.stored_revision(page); }), 9u)
        << "the replaced read never lands";
}

TEST_F(PageContentsTest, AnInsertionOverTheLimitEvictsTheEarliestKeptRead)
{
    for (int i = 0; i < 200; ++i) {
        insert(fmt::format("page-{}", i), 1);
        // Gives every entry a stamp of its own, so that `page-0` is the one oldest. Without it
        // equal stamps would leave the choice to the map's order.
        cx->advance_clock(1ms);
    }
    // The 201st entry takes the size over the limit of 200, and one eviction brings it back.
    insert("newest", 1);
    EXPECT_EQ(size(), 200u);
    EXPECT_TRUE(std::holds_alternative<Missing>(take("page-0")));
    EXPECT_TRUE(std::holds_alternative<Stored>(take("page-1")));
    EXPECT_TRUE(std::holds_alternative<Stored>(take("newest")));

    // Reads under way are never evicted: with 201 of them, the one kept read goes at once.
    update([&](PageContents& c, vorn::Context<PageContents>& ccx) {
        // Everything happens inside one update, so no read can deliver its answer and turn into a
        // kept one between these steps. Starting reads evicts nothing, which lets 201 of them pile
        // up.
        for (int i = 0; i < 201; ++i) {
            // Clears the kept reads of the first part; names that are no longer there, or never
            // were, are simply ignored.
            c.forget(fmt::format("page-{}", i));
            c.keep_read(project, fmt::format("reading-{}", i), api::pages::PageContent{page_text("Text"), 1, false}, ccx);
        }
        c.forget("newest");
        // This makes 202 entries, and the scan finds only the new one to evict, which leaves the
        // 201 reads.
        c.insert(project, "stored", ReadPage{writing_view::loading::Failed{connection::RequestError::stopped(), std::nullopt}, 1}, ccx);
        EXPECT_EQ(c.size(), 201u);
        EXPECT_EQ(c.stored_revision("stored"), std::nullopt);
    });
}

TEST_F(PageContentsTest, DroppingTheCacheClosesItsWaiters)
{
    slow_read(150ms);
    read_ahead();
    auto outcome = watch(take(page));
    // The running read holds the cache only weakly, so this lets go of the handle that kept it
    // alive.
    contents.reset();
    // The application lets go of a released entity at the end of an update.
    cx->update([](vorn::App&) {});
    // Lets the watching task wake on the closed channel and record it.
    cx->run_until_parked();
    EXPECT_TRUE(outcome->settled);
    EXPECT_FALSE(outcome->revision);
}

}  // namespace
}  // namespace workspace::page_contents
