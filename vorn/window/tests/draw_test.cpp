// Which views a window draws afresh.

#include <gtest/gtest.h>

#include <memory>

#include "vorn/application/test_app_context.h"
#include "vorn/element/tests/test_elements.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "vorn/window_input/test_platform_window_input.h"
#include "vorn/window_input/window_input.h"

namespace vorn {
namespace {

using testing::TestBox;
using testing::test_box;

// A view that records which views the window drew afresh each time it renders.
struct Leaf {
    // Points at the fixture's log, which must outlive the view. Each render appends one entry, so
    // the log's size is also a count of renders.
    std::vector<std::unordered_set<EntityId>>* dirty_seen;
    // Empty by default. It runs after the dirty set has been copied, so what it notifies is not in
    // that render's entry.
    std::function<void(Window&, App&)> during_render;
    TestBox render(Window& window, Context<Leaf>& cx)
    {
        dirty_seen->push_back(window.dirty_views());
        if (during_render) {
            during_render(window, cx);
        }
        return std::move(test_box()).w(px(10)).h(px(10));
    }
};

// Holds the leaf as a plain child rather than a cached view, so drawing the panel renders the leaf
// too and adds an entry to the log.
struct Panel {
    Entity<Leaf> leaf;
    TestBox render(Window&, Context<Panel>&) { return std::move(test_box()).child(leaf); }
};

// Members are built in declaration order, and the constructor leans on it: the window takes the
// platform, both leaves take the address of the log, and the panel copies the leaf handle.
struct DrawFixture {
    TestAppContext cx;
    std::shared_ptr<TestPlatformWindowInput> platform = std::make_shared<TestPlatformWindowInput>();
    AnyWindowHandle handle;
    std::vector<std::unordered_set<EntityId>> dirty_seen;
    Entity<Leaf> leaf;
    Entity<Panel> panel;
    // A view drawn in no frame.
    Entity<Leaf> stray;

    DrawFixture()
        : handle(cx.update([&](App& app) {
              return app.add_window(TypeId::of<Window>(), [&](AnyWindowHandle h, App& app) {
                  return std::make_unique<Window>(h, app, platform);
              });
          })),
          leaf(cx.new_entity<Leaf>([&](Context<Leaf>&) { return Leaf{&dirty_seen, {}}; })),
          panel(cx.new_entity<Panel>([&](Context<Panel>&) { return Panel{leaf}; })),
          stray(cx.new_entity<Leaf>([&](Context<Leaf>&) { return Leaf{&dirty_seen, {}}; }))
    {
        cx.update([&](App& app) {
            (void)app.update_window_id<Window>(handle.window_id(),
                                               [&](Window& window, App&) { window.set_root(AnyView(panel)); });
        });
    }

    template <typename F>
    auto with_window(F&& f)
    {
        return cx.update([&](App& app) {
            return app.update_window_id<Window>(handle.window_id(), std::forward<F>(f)).value();
        });
    }
    // The test platform draws on an explicit frame request: draw, then present.
    void draw()
    {
        with_window([](Window& window, App& app) { window.draw_and_present(app); });
    }
    bool dirty()
    {
        return with_window([](Window& window, App&) { return window.invalidator().is_dirty(); });
    }
    template <typename T>
    void notify(Entity<T> const& entity)
    {
        cx.update([&](App& app) { app.update_entity(entity, [](T&, Context<T>& c) { c.notify(); }); });
    }
};

TEST(WindowDraw, ANotifiedViewAndTheViewsHoldingItDrawAfresh)
{
    DrawFixture f;
    f.draw();
    EXPECT_FALSE(f.dirty());
    // An assert, since back() on an empty log is undefined. The first frame renders the leaf
    // although nothing was notified, so its entry is empty.
    ASSERT_EQ(f.dirty_seen.size(), 1u);
    EXPECT_TRUE(f.dirty_seen.back().empty());

    // Notifying the nested view twice marks it and its holder once each.
    f.notify(f.leaf);
    f.notify(f.leaf);
    EXPECT_TRUE(f.dirty());
    f.draw();
    EXPECT_EQ(f.dirty_seen.back(), (std::unordered_set<EntityId>{f.leaf.entity_id(), f.panel.entity_id()}));
    EXPECT_FALSE(f.dirty());

    // A view that was not in the last frame is not marked, and nothing is left over from before.
    f.with_window([&](Window& window, App&) { window.invalidator().invalidate_view(f.stray.entity_id()); });
    // Only the panel is marked, yet the leaf renders as its child and logs an entry; otherwise
    // back() would still be {leaf, panel} from the draw before.
    f.notify(f.panel);
    f.draw();
    EXPECT_EQ(f.dirty_seen.back(), (std::unordered_set<EntityId>{f.panel.entity_id()}));
}

TEST(WindowDraw, ANotificationDuringADrawOnlyRecords)
{
    DrawFixture f;
    f.draw();
    // While the leaf renders, the panel (read by the last frame) is notified.
    f.cx.update([&](App& app) {
        app.update_entity(f.leaf, [&](Leaf& leaf, Context<Leaf>&) {
            leaf.during_render = [&f](Window&, App& app) {
                app.update_entity(f.panel, [](Panel&, Context<Panel>& c) { c.notify(); });
            };
        });
    });
    f.notify(f.leaf);
    f.draw();
    // The panel was notified mid-draw, so the window does not end dirty and no frame is requested,
    // but the panel's id stays recorded. The leaf's id, marked before the draw, is no longer in
    // the set.
    EXPECT_FALSE(f.dirty());
    EXPECT_EQ(f.with_window([](Window& w, App&) { return w.invalidator().invalidated_views(); }),
              (std::unordered_set<EntityId>{f.panel.entity_id()}));
    EXPECT_EQ(f.platform->frame_requests, 0);
}

TEST(WindowDraw, AFocusChangeInAFocusListenerRefreshesTheWindow)
{
    DrawFixture f;
    std::optional<FocusHandle> target;
    // Kept outside the callback that creates it, so that it lives through the draw. Declared after
    // the target, it is destroyed first, while the listener's reference to the target is still
    // valid.
    std::optional<Subscription> listening;
    f.with_window([&](Window& window, App& app) {
        target = app.focus_handle();
        auto [subscription, activate] = window.input()->new_focus_listener(
            [&](WindowFocusEvent const&, Window& window, App& app) {
                // Focuses only while the target lacks the focus, so an event caused by this call
                // does not lead to another.
                if (window.focused() != target->id()) {
                    window.input()->focus(*target, app);
                }
                return true;
            });
        activate();
        listening.emplace(std::move(subscription));
    });
    // The first frame makes the window active, which the listener hears of.
    f.draw();
    // The focus call made during the draw leaves the window dirty and refreshing, so the change is
    // not lost with the frame under way.
    EXPECT_TRUE(f.dirty());
    EXPECT_TRUE(f.with_window([](Window& w, App&) { return w.refreshing; }));
    EXPECT_TRUE(f.with_window([&](Window& w, App&) { return w.focused() == target->id(); }));
}

TEST(WindowDraw, AnEntityReadByTheFrameMakesTheWindowDrawAgain)
{
    DrawFixture f;
    f.draw();
    // The stray goes first: once the panel has made the window dirty, a notification without
    // effect could not be told apart.
    f.notify(f.stray);
    EXPECT_FALSE(f.dirty());
    f.notify(f.panel);
    EXPECT_TRUE(f.dirty());
}

TEST(WindowDrawDeathTest, AWindowWithoutARootStops)
{
    EXPECT_DEATH(
        {
            TestAppContext cx;
            auto platform = std::make_shared<TestPlatformWindowInput>();
            cx.update([&](App& app) {
                // Built by hand because DrawFixture sets a root in its constructor. It sits inside
                // the death statement, which runs in a child process.
                AnyWindowHandle handle = app.add_window(TypeId::of<Window>(), [&](AnyWindowHandle h, App& app) {
                    return std::make_unique<Window>(h, app, platform);
                });
                (void)app.update_window_id<Window>(handle.window_id(), [](Window& w, App& app) { w.draw_and_present(app); });
            });
        },
        "without a root view");
}

}  // namespace
}  // namespace vorn
