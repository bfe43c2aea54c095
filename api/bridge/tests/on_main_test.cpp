// Operations on the I/O runtime resumed on the main thread, dropped, and answered late.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "api/bridge/on_main.h"
#include "api/tests/standin_fixture.h"
#include "vorn/application/test_app_context.h"

namespace {

using api::Completer;
using api::Joined;
using namespace std::chrono_literals;

struct Page {
    std::string title;
};

// Completes the operation from a second thread and checks both when the task resumes and on which
// thread.
TEST(OnMain, AValueFinishedOnAnotherThreadResumesTheTaskOnTheMainThread)
{
    vorn::TestAppContext cx;
    // Copies of a Completer act on the same operation, which lets the finishing thread below
    // capture its own copy by value.
    Completer<int> done;
    std::optional<Joined<int>> seen;
    std::thread::id resumed_on;
    cx.update([&](vorn::App& app) {
        app.foreground_executor()
            .spawn([&, call = done.call()]() mutable -> vorn::Task<void> {
                seen = co_await api::joined(std::move(call));
                resumed_on = std::this_thread::get_id();
            })
            .detach();
    });
    // Runs the task up to its co_await. Nothing has completed the call yet, so seen must still be
    // empty.
    cx.run_until_parked();
    EXPECT_FALSE(seen);

    // Joining first means the value has been delivered before the next check, so an empty seen
    // shows that the task waits for its turn and not that the other thread was slow.
    std::thread([done] { done.complete(7); }).join();
    EXPECT_FALSE(seen) << "the task resumes on a turn of the main thread, not on the finishing thread";
    cx.run_until_parked();
    // Two levels are checked: the task has resumed, and it got a value rather than a JoinError.
    ASSERT_TRUE(seen && *seen);
    EXPECT_EQ(**seen, 7);
    EXPECT_EQ(resumed_on, std::this_thread::get_id());
}

TEST(OnMain, AnOperationThatEndsWithoutAValueIsAJoinFailure)
{
    // Declared before the cases because the last one captures it by reference.
    auto runtime = api::IoRuntime::start();
    // Each case makes a call whose performing side goes without a value.
    struct Case {
        char const* what;
        // A function rather than a ready call, so each round makes its call only when its own task
        // is spawned.
        std::function<api::Call<int>()> start;
    };
    // In the first two cases the temporary Completer dies as soon as it has handed out its call.
    // In the third that happens inside the job on a worker, and the loss has to travel through the
    // outer call made by on_runtime.
    Case const cases[] = {
        {"its completer is dropped", [] { return Completer<int>().call(); }},
        {"an earlier step of a chain is dropped", [] { return Completer<int>().call().map([](int v) { return v + 1; }); }},
        {"the job on the runtime starts nothing that finishes",
         [&] { return api::on_runtime(runtime, [] { return Completer<int>().call(); }); }},
    };
    for (auto const& c : cases) {
        vorn::TestAppContext cx;
        std::optional<Joined<int>> seen;
        cx.update([&](vorn::App& app) {
            app.foreground_executor()
                .spawn([&, call = c.start()]() mutable -> vorn::Task<void> { seen = co_await api::joined(std::move(call)); })
                .detach();
        });
        // Waits for a condition instead of for idleness, since the third case ends on a worker
        // thread and the main thread may have nothing to do before that.
        ASSERT_TRUE(cx.run_until([&] { return seen.has_value(); })) << c.what;
        ASSERT_FALSE(*seen) << c.what;
        EXPECT_EQ(fmt::format("{}", seen->error()), "the task on the I/O runtime ended without a result");
    }
}

TEST(OnMain, DroppingTheTaskAbortsTheOperationAndALateValueRunsNothing)
{
    vorn::TestAppContext cx;
    Completer<int> done;
    bool aborted = false;
    // Records that the abort reached the performing side; the handler stands in for cancelling
    // real work.
    done.set_abort([&] { aborted = true; });
    bool resumed = false;
    auto task = cx.update([&](vorn::App& app) {
        return app.foreground_executor().spawn([&, call = done.call()]() mutable -> vorn::Task<void> {
            (void)co_await api::joined(std::move(call));
            resumed = true;
        });
    });
    // Lets the task reach its co_await, so that what is dropped next is a wait already under way.
    cx.run_until_parked();
    { auto gone = std::move(task); }
    // The task was moved into a local that died at its closing brace, and the abort ran during
    // that destruction, so no further turn is needed before checking.
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(done.aborted());

    // Completing an aborted operation has to be harmless, because a real reply can already be on
    // its way when the task goes.
    std::thread([done] { done.complete(1); }).join();
    cx.run_until_parked();
    EXPECT_FALSE(resumed);
}

// The pattern of every view: the task holds its entity weakly, and a reply that comes after the
// entity went finds it gone instead of writing into freed state.
TEST(OnMain, AReplyAfterTheEntityWentFindsItGone)
{
    vorn::TestAppContext cx;
    // Held in an optional so the test can give up its handle with reset() at a chosen moment.
    std::optional<vorn::Entity<Page>> page = cx.new_entity<Page>([](vorn::Context<Page>&) { return Page{"draft"}; });
    Completer<std::string> done;
    // Empty means the task never got as far as the update; a failed Result means it tried and was
    // refused. The checks at the end tell the two apart.
    std::optional<util::Result<void>> update;
    cx.update_entity(*page, [&](Page&, vorn::Context<Page>& cx) {
        // The task is detached, so it outlives the entity and does resume with the title. Were it
        // dropped along with the entity, the refused update could not be observed.
        cx.spawn([&, call = done.call()](vorn::WeakEntity<Page> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
              auto title = co_await api::joined(std::move(call));
              update = self.update(cx, [&](Page& state, vorn::Context<Page>&) { state.title = title.value_or("?"); });
          }).detach();
    });
    cx.run_until_parked();
    page.reset();
    cx.update([](vorn::App&) {});  // the flush at its end releases the state

    std::thread([done] { done.complete("Chapter one"); }).join();
    cx.run_until_parked();
    ASSERT_TRUE(update);
    ASSERT_FALSE(*update);
    EXPECT_EQ(update->error().message(), "entity released");
}

using OnMainAgainstTheService = api::testing_support::StandIn;

TEST_F(OnMainAgainstTheService, ARequestStartedOnTheRuntimeReturnsItsRecordToTheMainThread)
{
    {
        // Held just while the record is written; the block ends before any request is sent.
        auto guard = service->lock();
        account().profile = standin::AccountArea::Json{{"full_name", "Ada Lovelace"}, {"preferred_name", "Ada"}};
    }
    vorn::TestAppContext cx;
    // Must come before spawn, which takes the runtime from this global.
    cx.update([&](vorn::App& app) { app.set_global(api::GlobalRuntime{*runtime}); });

    std::optional<Joined<api::ApiResult<std::optional<api::account::Profile>>>> seen;
    bool started_on_worker = false;
    cx.update([&](vorn::App& app) {
        // The job takes its own copy of the client, as it runs on a worker while this function
        // goes on.
        auto task = api::spawn(app, [&, client = *client] {
            started_on_worker = runtime->on_worker();
            return client.profile(token);
        });
        app.foreground_executor()
            .spawn([&, task = std::move(task)]() mutable -> vorn::Task<void> { seen = co_await std::move(task); })
            .detach();
    });
    ASSERT_TRUE(cx.run_until([&] { return seen.has_value(); }));
    EXPECT_TRUE(started_on_worker);
    // Peels the layers one at a time: the task's Joined, then the ApiResult, then the optional
    // profile. A failure thus shows whether the join, the request or the record was at fault.
    ASSERT_TRUE(*seen);
    ASSERT_TRUE(**seen) << (*seen)->error().debug();
    ASSERT_TRUE(***seen);
    EXPECT_EQ((***seen)->preferred_name, "Ada");
}

// Drops the outer task, which owns the spawned one, so the abort has to pass through both to the
// request.
TEST_F(OnMainAgainstTheService, ATaskDroppedWhileItsRequestIsInFlightNeverSeesTheReply)
{
    // The profile's reply is held back; the newsletter's comes later still, so once it is in, the
    // profile's reply would have come too.
    service->script("GET", "/api/v1/me/profile",
                    standin::Script::respond(standin::Reply::json(200, R"({"profile":null})"), 200ms));
    service->script("GET", "/api/v1/me/newsletter",
                    standin::Script::respond(standin::Reply::json(200, R"({"preferences":{"changelog":true,"tips-offers":false}})"), 400ms));
    vorn::TestAppContext cx;
    cx.update([&](vorn::App& app) { app.set_global(api::GlobalRuntime{*runtime}); });

    bool resumed = false;
    auto task = cx.update([&](vorn::App& app) {
        auto request = api::spawn(app, [client = *client] { return client.profile(token); });
        return app.foreground_executor().spawn([&, request = std::move(request)]() mutable -> vorn::Task<void> {
            (void)co_await std::move(request);
            resumed = true;
        });
    });
    // Makes sure the service has received the request before the task is dropped; otherwise the
    // test might only cover a job that never started.
    ASSERT_TRUE(cx.run_until([&] { return !service->requests_to("GET", "/api/v1/me/profile").empty(); }));
    { auto gone = std::move(task); }

    // The newsletter request starts later and is held for 400 ms against the profile's 200 ms, so
    // the profile's reply is due by the time this returns. The turn that follows would run the
    // task if anything had woken it.
    ASSERT_TRUE(api::wait(client->newsletter(token)));
    cx.run_until_parked();
    EXPECT_FALSE(resumed);
}

}  // namespace
