// Window updates, closes and dirtiness.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"

namespace vorn {
namespace {

// A window that records what the application asked of it.
class RecordingWindow final : public WindowBase {
public:
    using WindowBase::WindowBase;

    // Reports no scene waiting, so nothing the application does in these tests depends on a real
    // draw.
    bool needs_present() const override { return false; }
    void request_frame() override { ++frame_requests; }
    std::optional<FocusId> focused() const override { return focus; }
    // WindowBase::focus_released() falls through to this override, so a focus handle's release is
    // counted here as one focus change.
    void clear_focus() override
    {
        focus.reset();
        ++focus_changes;
    }
    void clear_pending_keystrokes(App& app) override
    {
        ++pending_cleared;
        // The hook lets a test run application code in the middle of a focus release; an empty
        // function is skipped, because calling it would throw.
        if (on_clear_pending) {
            on_clear_pending(app);
        }
    }
    void dispatch_action(std::unique_ptr<Action> action, App&) override
    {
        // The action is destroyed when this call returns, so its name is copied into a string of
        // its own.
        dispatched.push_back(std::string(action->name()));
    }
    bool is_action_available(Action const&, App&) override { return handles_actions; }
    std::optional<std::uint64_t> display_id() const override { return display; }
    void notify_display_observers(App&) override { ++display_notices; }
    void activate() override { ++activations; }

    std::optional<FocusId> focus;
    int frame_requests = 0;
    int focus_changes = 0;
    int pending_cleared = 0;
    int display_notices = 0;
    int activations = 0;
    bool handles_actions = false;
    std::optional<std::uint64_t> display;
    std::vector<std::string> dispatched;
    std::function<void(App&)> on_clear_pending;
};

AnyWindowHandle open(App& app)
{
    // The type id names the concrete window class, the same one in_window() asks for when it
    // updates the window by id.
    return app.add_window(TypeId::of<RecordingWindow>(), [](AnyWindowHandle handle, App&) {
        return std::make_unique<RecordingWindow>(handle);
    });
}

template <typename F>
auto in_window(App& app, AnyWindowHandle handle, F&& f)
{
    // The result holds either the callback's value or an error such as "window not found". Tests
    // that don't need it cast it to void.
    return app.update_window_id<RecordingWindow>(handle.window_id(), std::forward<F>(f));
}

struct View {
    int renders = 0;
};

TEST(WindowUpdateTest, AWindowClosedInItsOwnUpdateIsRemovedWhenTheUpdateReturns)
{
    TestAppContext cx;
    std::vector<WindowId> closed;
    cx.update([&](App& app) {
        // Detaching keeps the observer registered after the returned subscription object is gone.
        app.on_window_closed([&](App&, WindowId id) { closed.push_back(id); }).detach();
        auto handle = open(app);
        auto result = in_window(app, handle, [&](RecordingWindow& window, App& app) {
            // remove() just sets a flag. The application acts on it after this callback returns,
            // which is why the window is still counted on the next line.
            window.remove();
            EXPECT_EQ(app.windows().size(), 1u) << "still open inside its own update";
            return 42;
        });
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, 42);
        // This check sits inside the outer update, so it shows that the close observer runs as
        // soon as the window's own update ends, without waiting for the outer one.
        EXPECT_EQ(closed, (std::vector<WindowId>{handle.window_id()}));
        EXPECT_TRUE(app.windows().empty());
        auto later = in_window(app, handle, [](RecordingWindow&, App&) {});
        ASSERT_FALSE(later);
        EXPECT_EQ(later.error().message(), "window not found");
    });
    EXPECT_EQ(cx.platform().quit_requests(), 0) << "quitting on the last window is off by default";
}

TEST(WindowUpdateTest, ANestedUpdateOfTheSameWindowFailsAndRunsNothing)
{
    TestAppContext cx;
    cx.update([](App& app) {
        auto handle = open(app);
        auto outer = in_window(app, handle, [&](RecordingWindow&, App& app) {
            EXPECT_EQ(app.windows().size(), 1u) << "a window out for its update is still listed";
            bool ran = false;
            // The window is already out for the outer update, so the lookup fails before the
            // callback is called and `ran` keeps its false. The inner error text leaves as the
            // outer update's value, to be compared below.
            auto inner = in_window(app, handle, [&](RecordingWindow&, App&) { ran = true; });
            EXPECT_FALSE(ran);
            return inner.has_value() ? std::string("ran") : inner.error().message();
        });
        EXPECT_EQ(outer.value_or(""), "window not found");
    });
}

TEST(WindowUpdateTest, ClosingTheLastWindowQuitsOnlyWhenAsked)
{
    TestAppContext cx;
    cx.update([](App& app) {
        // With two windows open, the first close leaves one and must not quit; the second leaves
        // none and asks for one quit.
        app.set_quit_on_last_window_closed(true);
        auto first = open(app);
        auto second = open(app);
        (void)in_window(app, first, [](RecordingWindow& w, App&) { w.remove(); });
        EXPECT_EQ(app.windows().size(), 1u);
        (void)in_window(app, second, [](RecordingWindow& w, App&) { w.remove(); });
    });
    // TestPlatform::quit() counts the request at once, so the dispatcher need not run before this
    // check.
    EXPECT_EQ(cx.platform().quit_requests(), 1);
}

TEST(WindowUpdateTest, NotifyingADrawnEntityMarksItsWindowDirtyAndStillRunsObservers)
{
    TestAppContext cx;
    auto view = cx.new_entity<View>([](Context<View>&) { return View{}; });
    int observed = 0;
    AnyWindowHandle handle = cx.update([&](App& app) {
        // The observer counts notifications that reach the application's ordinary path, apart from
        // what the window's invalidator records.
        app.observe(view, [&](Entity<View>, App&) { ++observed; }).detach();
        auto handle = open(app);
        (void)in_window(app, handle, [&](RecordingWindow& window, App& app) {
            // Tells the application that this window's frame drew the view, which ties a later
            // notify of the view to the window. The invalidator passed is a copy sharing the
            // window's record, so marks made through it show up in the window.
            app.record_window_frame(handle.window_id(), window.invalidator(), {view.entity_id()});
        });
        return handle;
    });
    // Every call opens a fresh update, so effects queued by the step before have been flushed by
    // the time `f` looks at the window.
    auto window_state = [&](auto f) { cx.update([&](App& app) { (void)in_window(app, handle, f); }); };
    // Opening the window may already have asked for frames, so the later check compares with this
    // baseline and not with zero.
    int requests_before = 0;
    window_state([&](RecordingWindow& w, App&) { requests_before = w.frame_requests; });

    cx.update_entity(view, [](View&, Context<View>& cx) { cx.notify(); });
    EXPECT_EQ(observed, 1);
    window_state([&](RecordingWindow& w, App&) {
        EXPECT_TRUE(w.invalidator().is_dirty());
        EXPECT_TRUE(w.invalidator().invalidated_views().contains(view.entity_id()));
        EXPECT_GT(w.frame_requests, requests_before) << "the window pass asked for a frame";
        // Puts the record back as a finished frame would leave it: not dirty and with no
        // invalidated views. Otherwise the checks after the second notify would see leftovers of
        // the first. The phase then stays at Paint for the rest of the test.
        w.invalidator().set_dirty(false);
        (void)w.invalidator().take_invalidated_views();
        w.invalidator().set_draw_phase(DrawPhase::Paint);
    });

    cx.update_entity(view, [](View&, Context<View>& cx) { cx.notify(); });
    EXPECT_EQ(observed, 1) << "while the window draws, the change is only recorded";
    window_state([&](RecordingWindow& w, App&) {
        // The view is recorded but the dirty flag stays down, so a change made during a draw isn't
        // lost and doesn't mark the window by itself.
        EXPECT_FALSE(w.invalidator().is_dirty());
        EXPECT_TRUE(w.invalidator().invalidated_views().contains(view.entity_id()));
    });

    // The phase is still Paint, in which WindowBase::refresh() does nothing. The flags checked
    // next must therefore be set by the application without relying on that method.
    cx.update([](App& app) { app.refresh_windows(); });
    window_state([&](RecordingWindow& w, App&) {
        EXPECT_TRUE(w.invalidator().is_dirty()) << "a refresh marks every window, drawing or not";
        EXPECT_TRUE(w.refreshing);
    });
}

TEST(WindowUpdateTest, EntitiesCreatedInAWindowUpdateBelongToIt)
{
    TestAppContext cx;
    std::vector<bool> with_window;
    AnyWindowHandle handle = cx.update([&](App& app) {
        // Registered before either entity exists, so both creations are seen. The window pointer
        // is null for an entity made outside a window update, which gives true for the first and
        // false for the second.
        app.observe_new<View>([&](View&, WindowBase* window, Context<View>&) { with_window.push_back(window != nullptr); })
            .detach();
        return open(app);
    });
    auto inside = cx.update([&](App& app) {
        // The dereference takes the entity out of the update's result and relies on the window
        // being open.
        return *in_window(app, handle, [](RecordingWindow&, App& app) {
            return app.new_entity<View>([](Context<View>&) { return View{}; });
        });
    });
    auto outside = cx.new_entity<View>([](Context<View>&) { return View{}; });
    EXPECT_EQ(with_window, (std::vector<bool>{true, false}));
    cx.update([&](App& app) {
        EXPECT_EQ(app.entity_window(inside.entity_id()), handle.window_id());
        EXPECT_EQ(app.entity_window(outside.entity_id()), std::nullopt);
        auto other = open(app);
        // ensure_window() fills in a window for an entity that has none. This entity already has
        // one from its creation, so the call changes nothing.
        app.ensure_window(inside.entity_id(), other.window_id());
        EXPECT_EQ(app.entity_window(inside.entity_id()), handle.window_id()) << "the first record stays";
    });
}

TEST(WindowUpdateTest, ReleasingTheFocusedHandleClearsTheWindowsFocusBeforeTheNextEffect)
{
    TestAppContext cx;
    AnyWindowHandle handle = cx.update([](App& app) { return open(app); });
    // Held in an optional so that reset() can drop the last handle at a chosen point. The id is
    // copied out first, because it is still needed after the handle is gone.
    std::optional<FocusHandle> focus = cx.update([](App& app) { return app.focus_handle(); });
    FocusId const id = focus->id();
    cx.update([&](App& app) { (void)in_window(app, handle, [&](RecordingWindow& w, App&) { w.focus = id; }); });

    std::vector<std::string> log;
    auto marker = cx.new_entity<View>([](Context<View>&) { return View{}; });
    cx.update([&](App& app) {
        // Logs what the window's focus looks like at the moment this later effect runs, which is
        // how the test sees the order of release and notification.
        app.observe(marker, [&](Entity<View>, App& app) {
            (void)in_window(app, handle, [&](RecordingWindow& w, App&) {
                log.push_back(w.focus ? "still focused" : "focus cleared");
            });
        }).detach();
    });
    cx.update([&](App& app) {
        // Creating and dropping focus handles while the release runs must not deadlock on the
        // focus map.
        (void)in_window(app, handle, [&](RecordingWindow& w, App&) {
            // Makes, copies and drops a focus handle while the application is handling the release
            // of another one.
            w.on_clear_pending = [](App& app) {
                auto scratch = app.focus_handle();
                auto copy = scratch;
            };
        });
        // The handle goes first and the marker is notified second, both in one update. The log
        // must then read "focus cleared", as the release is handled before the marker's observer.
        focus.reset();
        app.notify(marker.entity_id());
    });
    EXPECT_EQ(log, (std::vector<std::string>{"focus cleared"}));
    cx.update([&](App& app) {
        (void)in_window(app, handle, [&](RecordingWindow& w, App&) {
            EXPECT_EQ(w.pending_cleared, 1);
            EXPECT_EQ(w.focus_changes, 1);
            EXPECT_TRUE(w.refreshing);
        });
        // Once the last handle is released, its id can't be turned back into a handle.
        EXPECT_FALSE(FocusHandle::for_id(id, app.focus_map()));
    });
    // An empty update gives the application one more round of effects before the live handles are
    // counted.
    cx.update([](App&) {});
    cx.update([](App& app) { EXPECT_EQ(app.focus_map()->live(), 0u) << "the scratch handle was freed too"; });
}

TEST(WindowUpdateTest, AsyncWindowUpdatesFailWithWindowNotFound)
{
    TestAppContext cx;
    auto async = cx.to_async();
    AnyWindowHandle handle = cx.update([](App& app) { return open(app); });
    // The context names the window by its handle and doesn't keep it open, so an update made after
    // the close reports an error.
    AsyncWindowContext window_cx(async, handle);
    // A failed update would show up as 0 through value_or, so 1 proves that the callback ran.
    EXPECT_EQ(window_cx.update<RecordingWindow>([](RecordingWindow&, App&) { return 1; }).value_or(0), 1);
    cx.update([&](App& app) { (void)in_window(app, handle, [](RecordingWindow& w, App&) { w.remove(); }); });
    auto gone = window_cx.update<RecordingWindow>([](RecordingWindow&, App&) { return 1; });
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().message(), "window not found");
}

TEST(WindowUpdateTest, UpdateInUsesTheEntitysRecordedWindow)
{
    TestAppContext cx;
    auto async = cx.to_async();
    auto loose = cx.new_entity<View>([](Context<View>&) { return View{}; });
    // The entity was created outside a window and never given one, so there is no window to look
    // up and the update fails with its own message, not "window not found".
    auto loose_result = loose.downgrade().update_in<RecordingWindow>(async, [](View&, RecordingWindow&, Context<View>&) {});
    ASSERT_FALSE(loose_result);
    EXPECT_EQ(loose_result.error().message(), "entity has no current window");

    AnyWindowHandle handle = cx.update([](App& app) { return open(app); });
    // Records a window for the entity by hand; the same call that failed above can now find it.
    cx.update([&](App& app) { app.ensure_window(loose.entity_id(), handle.window_id()); });
    auto renders = loose.downgrade().update_in<RecordingWindow>(async, [](View& view, RecordingWindow&, Context<View>&) {
        // `renders` starts at 0, so the first run returns 1, and the change is made on the
        // entity's own state.
        return ++view.renders;
    });
    EXPECT_EQ(renders.value_or(0), 1);
}

TEST(WindowUpdateTest, WindowBoundCallbacksGetTheWindowAndLapseWithIt)
{
    TestAppContext cx;
    auto emitter = cx.new_entity<View>([](Context<View>&) { return View{}; });
    auto listener = cx.new_entity<View>([](Context<View>&) { return View{}; });
    AnyWindowHandle handle = cx.update([](App& app) { return open(app); });
    std::vector<std::string> log;
    struct Ping {};
    struct Theme {};
    cx.update([&](App& app) {
        (void)in_window(app, handle, [&](RecordingWindow& window, App& app) {
            // Registering needs both the listener's context and the window, so the entity update
            // is nested in the window update.
            app.update_entity(listener, [&](View&, Context<View>& cx) {
                cx.subscribe_in(emitter, window, [&](View&, Entity<View>, Ping const&, RecordingWindow& w, Context<View>&) {
                      log.push_back(fmt::format("event in {}", w.handle().window_id()));
                  }).detach();
                cx.observe_in(emitter, window, [&](View&, Entity<View>, RecordingWindow&, Context<View>&) {
                      log.push_back("observed");
                  }).detach();
                cx.template observe_global_in<Theme>(window, [&](View&, RecordingWindow&, Context<View>&) {
                      log.push_back("theme");
                      return true;
                  }).detach();
                // Needs no event: it runs when the surrounding update finishes, which makes it the
                // sole entry in the log at the first check.
                cx.defer_in(window, [&](View&, RecordingWindow&, Context<View>&) { log.push_back("deferred"); });
            });
        });
    });
    EXPECT_EQ(log, (std::vector<std::string>{"deferred"}));
    cx.update_entity(emitter, [](View&, Context<View>& cx) {
        // The event is emitted before the notification, and the log expects the two callbacks in
        // that order.
        cx.emit(Ping{});
        cx.notify();
    });
    cx.update([](App& app) { app.set_global(Theme{}); });
    // The count goes from 1 to 4: the event, the observation and the global change each add one
    // entry.
    EXPECT_EQ(log, (std::vector<std::string>{"deferred", fmt::format("event in {}", handle.window_id()), "observed",
                                             "theme"}));
    cx.update([&](App& app) { (void)in_window(app, handle, [](RecordingWindow& w, App&) { w.remove(); }); });
    // Repeats the same three triggers with the window closed. The emitter and listener are still
    // alive, so the window's absence alone keeps the log at 4.
    cx.update_entity(emitter, [](View&, Context<View>& cx) {
        cx.emit(Ping{});
        cx.notify();
    });
    cx.update([](App& app) { app.set_global(Theme{}); });
    EXPECT_EQ(log.size(), 4u) << "the window is gone, so nothing more runs";
}

TEST(WindowUpdateTest, DragsMoveBetweenTheAppAndThePlatformForTheirWindowOnly)
{
    TestAppContext cx;
    cx.update([](App& app) {
        auto from = open(app);
        auto other = open(app);
        app.active_drag = AnyDrag::of(std::make_shared<std::string>("card"));
        // Moves the active drag out of the application and files it under this window's id, so
        // `active_drag` is empty afterwards.
        app.begin_platform_drag(from.window_id());
        EXPECT_FALSE(app.active_drag);
        // The refused call must leave the stored drag in place, since the next line restores it
        // for the right window.
        EXPECT_FALSE(app.restore_platform_drag(other.window_id())) << "another window's drag is left alone";
        EXPECT_TRUE(app.restore_platform_drag(from.window_id()));
        ASSERT_TRUE(app.active_drag);
        EXPECT_EQ(*app.active_drag->value_as<std::string>(), "card");
        // Works because the drag was restored from the platform just before. It empties
        // `active_drag` again, so a second call finds nothing to hand over.
        EXPECT_TRUE(app.hand_restored_drag_to_platform(from.window_id()));
        EXPECT_FALSE(app.active_drag);
        EXPECT_FALSE(app.hand_restored_drag_to_platform(from.window_id())) << "nothing is active to hand back";
        (void)in_window(app, from, [](RecordingWindow& w, App&) { w.remove(); });
        // The hand-back left the drag with the platform under the closed window's id, so the close
        // has something to end here.
        EXPECT_FALSE(app.platform_drag()) << "closing the window ends its drag";
    });
}

}  // namespace
}  // namespace vorn
