// Deferred draws in priority order.

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"
#include "vorn/element/tests/test_elements.h"
#include "vorn/element/view.h"
#include "vorn/elements/deferred.h"
#include "vorn/window/window.h"
#include "vorn/window_input/test_platform_window_input.h"

namespace vorn::testing {
namespace {

// A leaf that logs its prepaint and paint; with `depth`, it defers another one inside itself.
struct Chain {
    // The inner element is made during layout and must be the same one in prepaint and paint, so
    // it travels in the layout state.
    struct LayoutState {
        std::optional<AnyElement> inner;
    };
    struct PaintState {};
    std::string name;
    std::vector<std::string>* log;
    // How many more levels to nest: 0 is a plain leaf, and `depth` n gives n + 1 elements in all.
    int depth = 0;

    std::optional<ElementId> id() const { return std::nullopt; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app)
    {
        LayoutState state;
        std::vector<LayoutId> children;
        if (depth > 0) {
            // Each level adds a "+" to the name, so the log shows how deep an entry comes from.
            state.inner = into_any_element(deferred(Chain{name + "+", log, depth - 1}));
            children.push_back(state.inner->request_layout(window, app));
        }
        return {window.request_layout(Style{}, children, app), std::move(state)};
    }
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState& state, Window& window, App& app)
    {
        // Logged before the inner element is visited, so an outer level comes before the one
        // inside it.
        log->push_back("prepaint " + name);
        if (state.inner) {
            state.inner->prepaint(window, app);
        }
        return {};
    }
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState& state, PaintState&, Window& window, App& app)
    {
        log->push_back("paint " + name);
        if (state.inner) {
            state.inner->paint(window, app);
        }
    }
};

// Calls `build` on each render, so every frame gets new elements.
struct Screen {
    std::function<TestBox()> build;
    TestBox render(Window&, Context<Screen>&) { return build(); }
};

// Draws one frame in an application of its own, which ends on return; the log therefore has to
// live in the caller.
void draw(std::function<TestBox()> build)
{
    TestAppContext cx;
    auto platform = std::make_shared<TestPlatformWindowInput>();
    cx.update([&](App& app) {
        AnyWindowHandle handle = app.add_window(TypeId::of<Window>(), [&](AnyWindowHandle h, App& app) {
            return std::make_unique<Window>(h, app, platform);
        });
        Entity<Screen> screen = app.new_entity<Screen>([&](Context<Screen>&) { return Screen{build}; });
        (void)app.update_window_id<Window>(handle.window_id(), [&](Window& window, App& app) {
            // The root must be set first, or the frame would not contain the screen.
            window.set_root(AnyView(screen));
            window.draw_and_present(app);
        });
    });
}

TEST(Deferred, DrawsAfterTheTreeInAscendingPriorityKeepingTheOrderOfEqualOnes)
{
    std::vector<std::string> log;
    // The children are added in an order that differs from the expected one, so tree order alone
    // can't pass. "tree" is last but, not being deferred, draws first.
    draw([&] {
        return std::move(test_box())
            .child(deferred(Chain{"one", &log}).with_priority(1))
            .child(deferred(Chain{"zero", &log}).with_priority(0))
            .child(deferred(Chain{"zero again", &log}).with_priority(0))
            .child(Chain{"tree", &log});
    });
    // Prepaint runs through all the elements before the first paint, and both follow the same
    // order.
    EXPECT_EQ(log, (std::vector<std::string>{"prepaint tree", "prepaint zero", "prepaint zero again", "prepaint one",
                                             "paint tree", "paint zero", "paint zero again", "paint one"}));
}

TEST(Deferred, DeferredInsideDeferredUpToTenDeep)
{
    std::vector<std::string> log;
    draw([&] { return std::move(test_box()).child(deferred(Chain{"d", &log, 9})); });
    // Depth 9 makes ten nested elements, each logging a prepaint and a paint: 20 entries. The
    // innermost carries nine plus signs.
    EXPECT_EQ(log.size(), 20u);
    EXPECT_EQ(log.back(), "paint d+++++++++");
    // One level more makes eleven deferred draws inside each other, which ends the process. The
    // whole draw sits in the death test, so that happens in its child process.
    EXPECT_DEATH(draw([&] { return std::move(test_box()).child(deferred(Chain{"d", &log, 10})); }),
                 "Exceeded maximum \\(10\\) deferred depth");
}

}  // namespace
}  // namespace vorn::testing
