// A window's per-element state.

#include <gtest/gtest.h>

#include "vorn/window/tests/window_fixture.h"

namespace vorn {
namespace {

using testing::PaintBox;
using testing::paint_box;
using testing::test_box;
using testing::TestBox;
using testing::WindowFixture;

// Counts, in element state, the frames in which its element accessed the state.
struct Counter {
    bool access = true;
    std::vector<int>* seen = nullptr;
    PaintBox render(Window&, Context<Counter>&)
    {
        PaintBox box = paint_box(1.0f);
        // The prepaint hook dereferences the id it is given, so the box must have one. Both
        // counters use the same name, yet under Pair they count apart.
        box.element_id = ElementId("counter");
        if (access) {
            // Copies the pointer instead of capturing this, since the hook runs after render has
            // returned.
            box.on_prepaint = [seen = seen](GlobalElementId const* id, Window& window, App&) {
                // The callback returns a pair: the first value goes back to the caller, the second
                // is kept as state. With no previous state the count is 0 + 1 = 1, and an access
                // in the next frame gives 2.
                seen->push_back(window.with_element_state<int>(*id, [](std::optional<int> previous, Window&) {
                    int const count = previous.value_or(0) + 1;
                    return std::pair(count, count);
                }));
            };
        }
        return box;
    }
};

struct Pair {
    Entity<Counter> counter;
    Entity<Counter> other;
    TestBox render(Window&, Context<Pair>&)
    {
        StyleRefinement const size = std::move(test_box()).w(px(10)).h(px(10)).base;
        return std::move(test_box()).flex().child(AnyView(counter).cached(size)).child(AnyView(other).cached(size));
    }
};

// The logs are declared before the counters, whose initialisers take their addresses.
struct StateFixture : WindowFixture {
    std::vector<int> seen;
    std::vector<int> other_seen;
    Entity<Counter> counter = cx.new_entity<Counter>([&](Context<Counter>&) { return Counter{true, &seen}; });
    Entity<Counter> other = cx.new_entity<Counter>([&](Context<Counter>&) { return Counter{true, &other_seen}; });

    void set_access(bool access)
    {
        cx.update_entity(counter, [&](Counter& c, Context<Counter>& cx) {
            c.access = access;
            cx.notify();
        });
    }
};

TEST(WindowElementState, AStateSurvivesAFrameExactlyWhenTheFrameAccessesIt)
{
    StateFixture f;
    f.set_root(AnyView(f.counter));
    f.draw();
    f.draw();
    EXPECT_EQ(f.seen, (std::vector<int>{1, 2}));
    // A frame that does not access the state drops it.
    f.set_access(false);
    f.draw();
    f.set_access(true);
    f.draw();
    // Four draws leave three entries: the third adds none and drops the state, so the fourth
    // starts again at 0 + 1 = 1.
    EXPECT_EQ(f.seen, (std::vector<int>{1, 2, 1}));
}

TEST(WindowElementState, TheStatesOfAReusedViewSurvive)
{
    StateFixture f;
    Entity<Pair> pair = f.cx.new_entity<Pair>([&](Context<Pair>&) { return Pair{f.counter, f.other}; });
    f.set_root(AnyView(pair));
    f.draw();
    // The counter's view is reused twice; its element does not run, its state is carried along.
    f.notify(f.other);
    f.draw();
    f.notify(f.other);
    f.draw();
    EXPECT_EQ(f.seen, (std::vector<int>{1}));
    EXPECT_EQ(f.other_seen, (std::vector<int>{1, 2, 3}));
    f.notify(f.counter);
    f.draw();
    // The 2 shows that the state outlived two frames in which the counter did not run; had it been
    // dropped, this would be a second 1.
    EXPECT_EQ(f.seen, (std::vector<int>{1, 2}));
}

TEST(WindowElementState, StatesOfOneElementAreKeptApartByType)
{
    WindowFixture f;
    f.with_window([](Window& window, App&) {
        // The id is pushed by hand, outside any draw, and popped at the end to leave the stack as
        // it was.
        window.element_id_stack.push(ElementId("field"));
        GlobalElementId const id = GlobalElementId::with_hash(window.element_id_stack.ids(), window.element_id_stack.top_hash());
        // A callback that returns a bare value just sets the state: the int read below finds this
        // 7, untouched by the float kept under the same id.
        window.with_element_state<int>(id, [](std::optional<int>, Window&) { return 7; });
        window.with_element_state<float>(id, [](std::optional<float>, Window&) { return 0.5f; });
        EXPECT_EQ(window.with_element_state<int>(id, [](std::optional<int> previous, Window&) {
            return std::pair(previous, previous.value_or(0));
        }),
                  std::optional(7));
        // Without an id nothing is kept, and the callback gets nothing.
        EXPECT_FALSE(window.with_optional_element_state<int>(nullptr, [](std::optional<std::optional<int>> previous, Window&) {
            // The outer optional tells whether there was an id, the inner one whether a state was
            // kept. With a null id has_value() is false, and the returned 1 is not stored.
            return std::pair(previous.has_value(), std::optional(1));
        }));
        window.element_id_stack.pop();
    });
}

TEST(WindowElementStateDeathTest, AnElementWithAnIdMustKeepSomeState)
{
    WindowFixture f;
    EXPECT_DEATH(f.with_window([](Window& window, App&) {
        GlobalElementId const id = GlobalElementId::with_hash({ElementId("field")}, 1);
        // The id is present here, so returning an empty optional stops the program.
        window.with_optional_element_state<int>(&id, [](std::optional<std::optional<int>>, Window&) {
            return std::optional<int>();
        });
    }),
                 "you must return some state when you pass some element id");
}

}  // namespace
}  // namespace vorn
