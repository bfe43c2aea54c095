// Focus changes, tab traversal and focus listeners.

#include <gtest/gtest.h>

#include "vorn/window/frame.h"
#include "vorn/window_input/tests/input_test_window.h"

namespace vorn::input_test {
namespace {

// Three focusable elements inside a focusable pane; a focus listener records each event.
struct FocusFixture : InputFixture {
    std::vector<FocusHandle> handles;  // pane, a, b, c
    std::vector<WindowFocusEvent> events;
    // Filled in the constructor after the first paint and kept for the fixture's life, so that
    // `events` goes on being filled.
    std::optional<Subscription> listening;

    FocusFixture()
    {
        cx.update([&](App& app) {
            for (int i = 0; i < 4; ++i) {
                FocusHandle handle = app.focus_handle();
                // The pane can take focus but is no tab stop, which gives traversal a non-stop to
                // skip.
                handle.set_tab_stop(i != 0);
                handles.push_back(std::move(handle));
            }
        });
        // The window keeps this painter and runs it at each draw, so the tree and the tab stops
        // are built afresh for the next frame. It captures `this`, so the fixture must stay where
        // it was built.
        paint([this](InputTestWindow& window, App&) {
            WindowInput& in = window.in();
            auto& tree = in.next_frame().dispatch_tree;
            tree.push_node();
            tree.set_focus_id(handles[0].id());
            in.next_frame().tab_stops.insert(handles[0]);
            for (int i = 1; i < 4; ++i) {
                // The pane's node is still open here, so a, b and c become its children and a
                // focus path reads pane first, as {0, 2} for b.
                tree.push_node();
                tree.set_focus_id(handles[i].id());
                in.next_frame().tab_stops.insert(handles[i]);
                tree.pop_node();
            }
            tree.pop_node();
        });
        with_window([&](InputTestWindow& window, App&) {
            auto [subscription, activate] = window.in().new_focus_listener(
                [this](WindowFocusEvent const& event, Window&, App&) {
                    events.push_back(event);
                    return true;
                });
            activate();
            listening.emplace(std::move(subscription));
        });
    }
    void draw()
    {
        with_window([](InputTestWindow& window, App& app) { window.draw(app); });
    }
    FocusPath path(std::initializer_list<int> names) const
    {
        FocusPath path;
        for (int name : names) {
            path.push_back(handles[std::size_t(name)].id());
        }
        return path;
    }
};

TEST(FocusTest, ListenersLearnOfAFocusChangeAtTheEndOfTheFrameThatShowsIt)
{
    FocusFixture f;
    auto generation = [&] { return f.with_window([](InputTestWindow& w, App&) { return w.in().focus_generation(); }); };
    f.with_window([&](InputTestWindow& window, App& app) {
        // Two changes before any draw: the generation counts both and reaches 2, while the draw
        // below reports one event that goes from no path straight to b.
        window.in().focus(f.handles[1], app);
        window.in().focus(f.handles[2], app);
    });
    EXPECT_TRUE(f.events.empty()) << "nothing is reported at the call";
    EXPECT_EQ(generation(), 2u);
    f.with_window([&](InputTestWindow& window, App& app) { window.in().focus(f.handles[2], app); });
    EXPECT_EQ(generation(), 2u) << "focusing the focused id changes nothing";
    f.draw();
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_TRUE(f.events[0].previous_path.empty());
    EXPECT_EQ(f.events[0].current_path, f.path({0, 2})) << "a is never reported";

    // The input half reads `active` through a hook, so clearing the flag is enough to empty the
    // reported path. The focus itself stays on b, as the checks below show.
    f.with_window([](InputTestWindow& window, App&) { window.active = false; });
    f.draw();
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[1].previous_path, f.path({0, 2}));
    EXPECT_TRUE(f.events[1].current_path.empty()) << "an inactive window reports no path";

    f.with_window([&](InputTestWindow& window, App& app) {
        // The two queries look in opposite directions: contains_focused asks whether the focus
        // lies inside the element, within_focused whether the element lies inside the focus. With
        // b focused the pane contains it but is not within it, and b counts as within itself.
        EXPECT_TRUE(window.in().contains_focused(f.handles[0].id(), app));
        EXPECT_FALSE(window.in().contains_focused(f.handles[1].id(), app));
        EXPECT_TRUE(window.in().within_focused(f.handles[2].id(), app));
        EXPECT_FALSE(window.in().within_focused(f.handles[0].id(), app));
    });
}

TEST(FocusTest, TabTraversalWrapsAndSkipsNonStops)
{
    FocusFixture f;
    // Gives the index into `handles`; -1 stands for no focus, or for one outside the fixture.
    auto focused_name = [&]() -> int {
        auto focus = f.with_window([](InputTestWindow& w, App&) { return w.in().focus(); });
        for (std::size_t i = 0; i < f.handles.size(); ++i) {
            if (focus == f.handles[i].id()) {
                return int(i);
            }
        }
        return -1;
    };
    std::vector<int> forward;
    // Four steps over three stops: with nothing focused the first lands on a, and the fourth wraps
    // from c back to a.
    for (int i = 0; i < 4; ++i) {
        f.with_window([](InputTestWindow& w, App& app) { w.in().focus_next(app); });
        forward.push_back(focused_name());
    }
    EXPECT_EQ(forward, (std::vector<int>{1, 2, 3, 1}));
    // One step back from a wraps the other way, to c at index 3.
    f.with_window([](InputTestWindow& w, App& app) { w.in().focus_prev(app); });
    EXPECT_EQ(focused_name(), 3);
    f.with_window([](InputTestWindow& w, App&) { w.in().set_focus_allowed(false); });
    f.with_window([](InputTestWindow& w, App& app) { w.in().focus_next(app); });
    EXPECT_EQ(focused_name(), 3) << "focus changes are ignored while not allowed";
}

TEST(FocusTest, ReleasingTheLastHandleOfTheFocusedIdClearsTheFocus)
{
    InputFixture f;
    // An optional lets the test drop the handle at a chosen moment. The FocusId taken below is a
    // plain value that does not keep the focus alive.
    auto handle = f.cx.update([](App& app) { return std::optional(app.focus_handle()); });
    FocusId const id = handle->id();
    f.with_window([&](InputTestWindow& w, App& app) { w.in().focus(*handle, app); });
    auto copy = handle;
    handle.reset();
    f.with_window([&](InputTestWindow& w, App& app) {
        EXPECT_TRUE(w.in().focused(app).has_value()) << "a copy keeps the id alive";
    });
    // The last handle is dropped inside an update, and by the next one the window has forgotten
    // the id.
    f.cx.update([&](App&) { copy.reset(); });
    f.with_window([&](InputTestWindow& w, App& app) {
        EXPECT_FALSE(w.in().focused(app).has_value());
        EXPECT_NE(w.in().focus(), std::optional(id)) << "the sweep cleared the window's focus";
    });
    EXPECT_EQ(id.debug_text(), fmt::format("FocusId({}v{})", id.index, id.version));
    EXPECT_EQ((FocusId{3, 1}).debug_text(), "FocusId(3v1)");
    // An id with the largest index prints as null and leaves its version out.
    EXPECT_EQ((FocusId{UINT32_MAX, 1}).debug_text(), "FocusId(null)");
}

}  // namespace
}  // namespace vorn::input_test

namespace vorn::input_test {
namespace {

TEST(FocusTest, FocusBlurAndFocusOutAsViewsReadThem)
{
    FocusFixture f;
    std::vector<std::string> log;
    std::vector<Subscription> subscriptions;
    f.with_window([&](InputTestWindow& window, App& app) {
        // Subscribes in the order focus, blur, out, with the pane before a in each; the entries
        // expected below for a single move come in that same order.
        for (auto [change, name] : {std::pair{FocusChange::Focused, "focus"}, std::pair{FocusChange::Blurred, "blur"},
                                    std::pair{FocusChange::FocusOut, "out"}}) {
            for (int element : {0, 1}) {
                std::string const entry = fmt::format("{} {}", name, element == 0 ? "pane" : "a");
                subscriptions.push_back(window.in().on_focus_change(
                    f.handles[std::size_t(element)].id(), change,
                    [&log, entry](Window&, App&) { log.push_back(entry); }, app));
            }
        }
    });
    auto focus = [&](int element) {
        f.with_window([&](InputTestWindow& w, App& app) { w.in().focus(f.handles[std::size_t(element)], app); });
        f.draw();
    };
    focus(1);
    // Focus on an element inside the pane does not count as focus on the pane itself, so no "focus
    // pane" is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"focus a"}));
    log.clear();
    focus(0);
    EXPECT_EQ(log, (std::vector<std::string>{"focus pane", "blur a", "out a"})) << "focus moved out of a, not out of the pane";
    log.clear();
    // Nothing is subscribed for b, so the pane's loss is all that shows; no "out pane" follows,
    // because b lies inside the pane.
    focus(2);
    EXPECT_EQ(log, (std::vector<std::string>{"blur pane"}));
}

}  // namespace
}  // namespace vorn::input_test
