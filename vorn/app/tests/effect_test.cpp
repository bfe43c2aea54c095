// The effect queue, notifications, globals and async contexts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"

namespace vorn {
namespace {

struct Model {
    std::string name;
};

struct Edited {
    int version = 0;
};
struct Saved {};

using Log = std::vector<std::string>;

// Creates a named entity outside any update. The returned handle is what keeps it alive, and tests
// drop it to trigger a release.
Entity<Model> model(TestAppContext& cx, std::string name)
{
    return cx.new_entity<Model>([&](Context<Model>&) { return Model{name}; });
}

// The flush handles a's notification, then the release of b which that caused, and only then c's
// notification, although c was queued before b was dropped.
TEST(EffectTest, ReleasesHappenBeforeTheNextEffect)
{
    TestAppContext cx;
    Log log;
    auto a = model(cx, "a");
    auto c = model(cx, "c");
    // Held in an optional so that the observer of a can drop the last handle in the middle of the
    // flush.
    std::optional<Entity<Model>> b = model(cx, "b");
    cx.update([&](App& app) {
        app.observe(a, [&](Entity<Model>, App&) {
            log.push_back("a observed");
            b.reset();  // the last handle of b
        }).detach();
        app.observe_release(*b, [&](Model& state, App&) { log.push_back("release " + state.name); }).detach();
        app.observe(c, [&](Entity<Model>, App&) { log.push_back("c observed"); }).detach();
    });
    cx.update([&](App& app) {
        app.notify(a.entity_id());
        app.notify(c.entity_id());
    });
    EXPECT_EQ(log, (Log{"a observed", "release b", "c observed"}));
}

// Checks that repeated notifications of an entity merge while one is waiting, and that one sent
// from its own observer counts as new.
TEST(EffectTest, NotificationsCollapseUntilHandledAndEffectsQueuedDuringTheFlushRunInIt)
{
    TestAppContext cx;
    auto a = model(cx, "a");
    int calls = 0;
    cx.update([&](App& app) {
        app.observe(a, [&](Entity<Model> observed, App& app) {
            // Notifies again on the first call only; doing so on each call would keep the flush
            // going without end.
            if (++calls == 1) {
                app.notify(observed.entity_id());
            }
        }).detach();
    });
    cx.update([&](App& app) {
        app.notify(a.entity_id());
        app.notify(a.entity_id());
        EXPECT_EQ(calls, 0) << "observers never run inside the update that caused the change";
    });
    EXPECT_EQ(calls, 2) << "two notifications ran the observer once; its own notification ran it again";
}

// Both notifications are queued before the flush begins. Handling a's adds an observer of b while
// b's is still waiting, and that waiting one must not reach the new observer.
TEST(EffectTest, AnObserverRegisteredDuringTheFlushMissesEarlierNotifications)
{
    TestAppContext cx;
    auto a = model(cx, "a");
    auto b = model(cx, "b");
    int late_calls = 0;
    std::optional<Subscription> late;
    cx.update([&](App& app) {
        app.observe(a, [&](Entity<Model>, App& app) {
            // Registers once; a second registration would replace the subscription under test.
            if (!late) {
                late = app.observe(b, [&](Entity<Model>, App&) { ++late_calls; });
            }
        }).detach();
    });
    cx.update([&](App& app) {
        app.notify(a.entity_id());
        app.notify(b.entity_id());  // queued before the late observer exists
    });
    EXPECT_EQ(late_calls, 0);
    cx.update([&](App& app) { app.notify(b.entity_id()); });
    EXPECT_EQ(late_calls, 1);
}

// An update made inside an observer queues its effects for the flush already running and does not
// start a nested one.
TEST(EffectTest, UpdatesInsideAHandlerDoNotStartASecondFlush)
{
    TestAppContext cx;
    auto a = model(cx, "a");
    auto b = model(cx, "b");
    Log log;
    cx.update([&](App& app) {
        app.observe(a, [&](Entity<Model>, App& app) {
            log.push_back(fmt::format("a observed at depth {}", app.pending_update_depth()));
            app.update_entity(b, [&](Model&, Context<Model>& cx) {
                cx.notify();
                log.push_back(fmt::format("b updated at depth {}", cx->pending_update_depth()));
            });
            log.push_back("a observer returns");
        }).detach();
        app.observe(b, [&](Entity<Model>, App&) { log.push_back("b observed"); }).detach();
    });
    cx.update([&](App& app) { app.notify(a.entity_id()); });
    // The inner update raises the depth from 1 to 2. Its notification waits until a's observer has
    // returned, so "b observed" comes last.
    EXPECT_EQ(log, (Log{"a observed at depth 1", "b updated at depth 2", "a observer returns", "b observed"}));
}

// Events are sorted by type and, unlike notifications, do not merge.
TEST(EffectTest, EventsReachOnlySubscribersOfTheirTypeUntilTheyAnswerFalse)
{
    TestAppContext cx;
    auto editor = model(cx, "editor");
    std::vector<int> edits;
    int saves = 0;
    cx.update([&](App& app) {
        app.subscribe<Edited>(editor, [&](Entity<Model>, Edited const& e, App&) { edits.push_back(e.version); })
            .detach();
        app.subscribe<Saved>(editor, [&](Entity<Model>, Saved const&, App&) { ++saves; }).detach();
    });
    cx.update_entity(editor, [](Model&, Context<Model>& cx) {
        cx.emit(Edited{1});
        cx.emit(Edited{2});
    });
    // Two emits in one update arrive as two events, in order. The Saved subscriber on the same
    // entity stays silent.
    EXPECT_EQ(edits, (std::vector<int>{1, 2}));
    EXPECT_EQ(saves, 0);

    // A subscriber through an entity's context lapses when that entity is released.
    std::optional<Entity<Model>> listener = model(cx, "listener");
    int heard = 0;
    cx.update_entity(*listener, [&](Model&, Context<Model>& cx) {
        cx.subscribe(editor, [&](Model&, Entity<Model>, Saved const&, Context<Model>&) { ++heard; }).detach();
    });
    cx.update_entity(editor, [](Model&, Context<Model>& cx) { cx.emit(Saved{}); });
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(saves, 1);
    // The editor lives on; only the entity whose context made the subscription goes away.
    listener.reset();
    cx.update_entity(editor, [](Model&, Context<Model>& cx) { cx.emit(Saved{}); });
    EXPECT_EQ(heard, 1);
    // The plain subscriber still counts up to 2, which shows that the second event was delivered
    // and that only the listener's subscription lapsed.
    EXPECT_EQ(saves, 2);
}

// The notification is queued first and the last handle dropped in the same update. The release is
// handled before the observers would run, so they are not called.
TEST(EffectTest, ObserversOfAReleasedEntityAreRemovedWithoutBeingCalled)
{
    TestAppContext cx;
    std::optional<Entity<Model>> a = model(cx, "a");
    int calls = 0;
    cx.update([&](App& app) { app.observe(*a, [&](Entity<Model>, App&) { ++calls; }).detach(); });
    cx.update([&](App& app) {
        app.notify(a->entity_id());
        a.reset();
    });
    EXPECT_EQ(calls, 0);
}

// The callback gets the finished state, so its name can be read, and a null window because the
// entity was created outside one.
TEST(EffectTest, NewEntityObserversSeeCreationsOutsideWindowsWithoutAWindow)
{
    TestAppContext cx;
    std::vector<std::string> seen;
    cx.update([&](App& app) {
        app.observe_new<Model>([&](Model& state, WindowBase* window, Context<Model>&) {
            seen.push_back(state.name + (window ? " in a window" : " outside windows"));
        }).detach();
    });
    auto a = model(cx, "a");
    EXPECT_EQ(seen, (std::vector<std::string>{"a outside windows"}));
}

struct Theme {
    std::string name = "light";
};

// Two sets in one update merge into one notification, and the observer runs after both, when the
// later value is in place.
TEST(GlobalTest, SettingAGlobalNotifiesItsObserversOncePerFlush)
{
    TestAppContext cx;
    int calls = 0;
    cx.update([&](App& app) { app.observe_global<Theme>([&](App&) { ++calls; }).detach(); });
    cx.update([](App& app) {
        app.set_global(Theme{"dark"});
        app.set_global(Theme{"sepia"});
    });
    EXPECT_EQ(calls, 1);
    cx.update([](App& app) { EXPECT_EQ(app.global<Theme>().name, "sepia"); });
    // update_global counts as a change whatever the callback did to the value, bringing the calls
    // to 2.
    cx.update([](App& app) { app.update_global<Theme>([](Theme& theme, App&) { theme.name = "night"; }); });
    EXPECT_EQ(calls, 2) << "putting a global back always notifies";
}

// While a global is leased out the application holds none of that type, yet a new one can be set.
// Ending the lease then overwrites it, so the value set meanwhile is lost.
TEST(GlobalTest, ALeasedGlobalReturnsOverOneSetMeanwhile)
{
    TestAppContext cx;
    cx.update([](App& app) {
        app.set_global(Theme{"leased"});
        auto lease = app.lease_global<Theme>();
        EXPECT_FALSE(app.has_global<Theme>());
        app.set_global(Theme{"set meanwhile"});
        app.end_global_lease(std::move(lease));
        EXPECT_EQ(app.global<Theme>().name, "leased");
        // No Model was set as a global before, so default_global supplies a default-constructed
        // one.
        EXPECT_EQ(app.default_global<Model>().name, "");
    });
}

// EXPECT_DEATH runs its statement in a child process, so the first check leaves cx unchanged for
// the second. The ".*" in the patterns allows for the anonymous namespace in the type name, which
// compilers spell differently.
TEST(GlobalDeathTest, MissingGlobalsStopWithTheTypeName)
{
    TestAppContext cx;
    EXPECT_DEATH(cx.update([](App& app) { (void)app.global_mut<Theme>(); }),
                 "no state of type vorn::.*Theme exists");
    EXPECT_DEATH(cx.update([](App& app) { (void)app.lease_global<Theme>(); }),
                 "no global registered of type vorn::.*Theme");
}

// An observer registered through an entity's context gets that entity's state, so it can run only
// while the entity exists.
TEST(GlobalTest, ContextObserversOfAGlobalLapseWithTheirEntity)
{
    TestAppContext cx;
    std::optional<Entity<Model>> view = model(cx, "view");
    int calls = 0;
    cx.update_entity(*view, [&](Model&, Context<Model>& cx) {
        cx.observe_global<Theme>([&](Model& state, Context<Model>&) {
            EXPECT_EQ(state.name, "view");
            ++calls;
        }).detach();
    });
    cx.update([](App& app) { app.set_global(Theme{}); });
    EXPECT_EQ(calls, 1);
    view.reset();
    cx.update([](App& app) { app.set_global(Theme{}); });
    EXPECT_EQ(calls, 1);
}

// The task waits twice for 10 ms. The entity is alive after the first wait and gone after the
// second, so the same weak handle first succeeds and then fails.
TEST(AsyncTest, TasksComeBackThroughWeakHandles)
{
    TestAppContext cx;
    auto library = model(cx, "library");
    // The outer optional tells a task that never reached its second update from one whose update
    // failed.
    std::optional<util::Result<void>> after_release;
    auto task = cx.update_entity(library, [&](Model&, Context<Model>& cx) {
        return cx.spawn([&](WeakEntity<Model> self, AsyncApp cx) -> Task<void> {
            co_await cx.background_executor().timer(std::chrono::milliseconds(10));
            auto renamed = self.update(cx, [](Model& state, Context<Model>& cx) {
                state.name = "renamed";
                cx.notify();
                return state.name.size();
            });
            // "renamed" has 7 letters. A failed update would give 0 here and show up as a
            // mismatch.
            EXPECT_EQ(renamed.value_or(0), 7u);
            co_await cx.background_executor().timer(std::chrono::milliseconds(10));
            after_release = self.update(cx, [](Model&, Context<Model>&) {});
        });
    });
    cx.advance_clock(std::chrono::milliseconds(10));
    cx.read_entity(library, [](Model const& state, App&) { EXPECT_EQ(state.name, "renamed"); });
    { auto gone = std::move(library); }
    // The library's last handle was dropped just before, so this step resumes the task with its
    // entity already released.
    cx.advance_clock(std::chrono::milliseconds(10));
    ASSERT_TRUE(after_release);
    ASSERT_FALSE(after_release->has_value());
    EXPECT_EQ(after_release->error().message(), "entity released");
}

// An AsyncApp does not keep the application alive, and its update reports an error where it cannot
// run.
TEST(AsyncTest, AsyncUpdatesFailWhileBorrowedAndOnceTheAppIsGone)
{
    TestAppContext cx;
    AsyncApp async = cx.to_async();
    // The application is already borrowed for this update, so the async update inside gets an
    // error back instead of a second borrow.
    cx.update([&](App&) {
        auto inside = async.update([](App&) {});
        ASSERT_FALSE(inside);
        EXPECT_EQ(inside.error().message(), "already borrowed");
    });
    EXPECT_TRUE(async.update([](App&) {}));
    cx.release_app();
    auto after = async.update([](App&) {});
    ASSERT_FALSE(after);
    EXPECT_EQ(after.error().message(), "app was released");
    // app() returns no result that could carry an error, so it ends the process where update
    // reports one.
    EXPECT_DEATH((void)async.app(), "app was released before async operation completed");
}

// or_stop turns a failed result into the end of the coroutine, with the given text put before the
// error message in the log.
TEST(AsyncTest, ATaskWhoseEntityIsGoneLogsWhatWasUnderWayAndStops)
{
    TestAppContext cx;
    // Capturing starts before the logger is set up, so the error the task logs later ends up in
    // the captured text.
    testing::internal::CaptureStderr();
    util::log::init(util::log::Filter::parse("error"), util::log::Style::never);
    std::optional<Entity<Model>> page = model(cx, "page");
    bool went_on = false;
    cx.update_entity(*page, [&](Model&, Context<Model>& cx) {
        cx.spawn([&](WeakEntity<Model> self, AsyncApp cx) -> Task<void> {
              co_await cx.background_executor().timer(std::chrono::seconds(1));
              co_await or_stop(self.update(cx, [](Model&, Context<Model>&) {}), "saving the page");
              went_on = true;
          }).detach();
    });
    // Releases the entity while the task is still in its one-second wait; the update after it then
    // fails, and the line behind or_stop is not reached.
    page.reset();
    cx.advance_clock(std::chrono::seconds(1));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(went_on);
    EXPECT_NE(log.find("saving the page: entity released"), std::string::npos) << log;
}

// A callback deferred through an entity's context runs once the update has ended, and only if the
// entity still exists by then.
TEST(AsyncTest, DeferredCallbacksRunAfterTheUpdateAndSkipReleasedEntities)
{
    TestAppContext cx;
    auto a = model(cx, "a");
    Log log;
    cx.update_entity(a, [&](Model&, Context<Model>& cx) {
        cx.defer([&](Model& state, Context<Model>&) { log.push_back("deferred " + state.name); });
        log.push_back("update");
    });
    EXPECT_EQ(log, (Log{"update", "deferred a"}));
    std::optional<Entity<Model>> b = model(cx, "b");
    cx.update([&](App& app) {
        app.update_entity(*b, [&](Model&, Context<Model>& cx) {
            cx.defer([&](Model&, Context<Model>&) { log.push_back("never"); });
        });
        // The callback is already queued when the last handle of b goes, so the flush has to skip
        // it.
        b.reset();
    });
    // The two entries are those from the first half; the callback for b added none.
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace vorn
