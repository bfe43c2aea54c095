// Keyed component state.

#include <gtest/gtest.h>

#include "vorn/window/keyed_state.h"
#include "vorn/window/tests/window_fixture.h"

namespace vorn {
namespace {

using testing::test_box;
using testing::TestBox;
using testing::WindowFixture;

// What a component keeps between frames.
struct Remembered {
    // The number of the build that made this state, as the keeper's builder fills it in, so a test
    // can tell a state made anew from an earlier one.
    int value = 0;
};

// A view that asks for keyed state under each of its keys, each under an optional parent id.
struct Keeper {
    struct Use {
        std::optional<ElementId> parent;
        ElementId key;
    };
    std::vector<Use> uses;
    // Runs of the builder over the keeper's whole life; no render resets it.
    int builds = 0;
    // Strong handles from the last render, in the order of `uses`; they keep their entities alive
    // until the next render clears them.
    std::vector<Entity<Remembered>> got;

    TestBox render(Window& window, Context<Keeper>& cx)
    {
        // Without this the keeper itself would hold an entity whose key is no longer used, and the
        // test could not see it dropped.
        got.clear();
        for (Use const& use : uses) {
            if (use.parent) {
                window.element_id_stack.push(*use.parent);
            }
            // The parent's id is on the stack only during this call, so it is part of where the
            // state is kept; the pop below keeps it from nesting the uses that follow.
            got.push_back(window.use_keyed_state<Remembered>(use.key, cx, [this](Window&, Context<Remembered>&) {
                ++builds;
                return Remembered{builds};
            }));
            if (use.parent) {
                window.element_id_stack.pop();
            }
        }
        return std::move(test_box()).w(px(10)).h(px(10));
    }
};

struct KeyedFixture : WindowFixture {
    Entity<Keeper> keeper = cx.new_entity<Keeper>([](Context<Keeper>&) { return Keeper{}; });

    KeyedFixture() { set_root(AnyView(keeper)); }
    // Replaces the keys, notifies the keeper so that it renders with them, and draws one frame.
    void use(std::vector<Keeper::Use> uses)
    {
        cx.update_entity(keeper, [&](Keeper& k, Context<Keeper>& c) {
            k.uses = std::move(uses);
            c.notify();
        });
        draw();
    }
    // The entities the last render got, by id: the test holds no handle of its own on them.
    std::vector<EntityId> got()
    {
        return cx.read_entity(keeper, [](Keeper const& k, App&) {
            std::vector<EntityId> ids;
            for (Entity<Remembered> const& e : k.got) {
                ids.push_back(e.entity_id());
            }
            return ids;
        });
    }
    // A weak handle leaves the entity's lifetime to the window and the keeper; `at` throws when
    // the last render got fewer than `i + 1` entities.
    WeakEntity<Remembered> weak(std::size_t i)
    {
        return cx.read_entity(keeper, [&](Keeper const& k, App&) { return k.got.at(i).downgrade(); });
    }
    int builds()
    {
        return cx.read_entity(keeper, [](Keeper const& k, App&) { return k.builds; });
    }
};

TEST(KeyedState, OneEntityPerKeyAndPlaceForAsLongAsEveryFrameUsesIt)
{
    KeyedFixture f;
    f.use({{std::nullopt, "open"}, {ElementId("left"), "open"}, {ElementId("right"), "open"}});
    auto const first = f.got();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(f.builds(), 3) << "the same key under another parent is other state";
    EXPECT_NE(first[1], first[2]);
    f.draw();
    f.draw();
    EXPECT_EQ(f.got(), first) << "later frames get the same entities";
    EXPECT_EQ(f.builds(), 3);

    // A frame without the key drops its state and the entity with it; using it again starts over.
    WeakEntity<Remembered> const dropped = f.weak(0);
    f.use({{ElementId("left"), "open"}, {ElementId("right"), "open"}});
    f.draw();
    EXPECT_FALSE(dropped.upgrade());
    f.use({{std::nullopt, "open"}, {ElementId("left"), "open"}, {ElementId("right"), "open"}});
    auto const again = f.got();
    EXPECT_NE(again[0], first[0]);
    // The left state was at index 0 in the frames between and is at 1 again here: parent and key
    // find it, not its position in `uses`.
    EXPECT_EQ(again[1], first[1]);
    EXPECT_EQ(f.builds(), 4);
    auto const made = f.weak(0).upgrade();
    ASSERT_TRUE(made);
    // Three builds came before, so the new state holds 4, where the dropped one held 1.
    EXPECT_EQ(f.cx.read_entity(*made, [](Remembered const& r, App&) { return r.value; }), 4);
}

TEST(KeyedState, ANotificationOfTheStateDrawsTheViewThatMadeItAgain)
{
    KeyedFixture f;
    f.use({{std::nullopt, "hovered"}});
    Entity<Remembered> const state = *f.weak(0).upgrade();
    // Reads the flag without drawing, so asking does not clear it.
    auto dirty = [&] { return f.with_window([](Window& window, App&) { return window.invalidator().is_dirty(); }); };
    EXPECT_FALSE(dirty());
    // Changing it without a notification draws nothing.
    f.cx.update_entity(state, [](Remembered& r, Context<Remembered>&) { r.value = 9; });
    EXPECT_FALSE(dirty());
    // Only the state is notified, not the keeper that asked for it.
    f.cx.update_entity(state, [](Remembered&, Context<Remembered>& cx) { cx.notify(); });
    EXPECT_TRUE(dirty());
}

TEST(KeyedStateDeathTest, OnlyAViewsRenderingMayAsk)
{
    WindowFixture f;
    // The statement runs in a child process, so its abort leaves the test running; the text is
    // matched against what the child wrote to stderr.
    EXPECT_DEATH(f.with_window([](Window& window, App& app) {
        (void)window.use_keyed_state<Remembered>("open", app, [](Window&, Context<Remembered>&) { return Remembered{}; });
    }),
                 "use_keyed_state can only be called while a view is rendered");
}

}  // namespace
}  // namespace vorn
