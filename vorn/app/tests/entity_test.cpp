// Entities, their ids and handles.

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"
#include "vorn/element/accessed_entities.h"

namespace vorn {
namespace {

// Tests entity ids, strong and weak handles, and the record of which entities were accessed, using
// a state of one integer. Most tests create entities through a TestAppContext, drop handles by
// moving them into a short block, and inspect the App's entity store inside cx.update. Dropping
// the last strong handle stops weak upgrades at once, while the stored state stays until the flush
// that ends an update. The order of drop, update and check therefore decides what a test sees.
// Thread tests take the shared counts out of the App first, and death tests match the message
// printed as the program stops.
struct Counter {
    int count = 0;
};

TEST(EntityIdTest, DisplayFormIsGenerationTimesTwoToThe32PlusIndex)
{
    // Index 5 with generation 3 prints as 3 * 4294967296 + 5 = 12884901893. The ull suffix keeps
    // the shift and the product in 64 bits.
    EXPECT_EQ(fmt::format("{}", EntityId{5, 3}), std::to_string(3ull * (1ull << 32) + 5));
    AnyEntity handle(EntityId{5, 3}, TypeId::of<Counter>(), {});
    EXPECT_EQ(fmt::format("{}", handle), fmt::format("AnyEntity {{ entity_id: {} }}", 3ull * (1ull << 32) + 5));
}

TEST(EntityTest, WeakUpgradeFailsAtOnceAndStateLivesUntilTheFlush)
{
    TestAppContext cx;
    auto entity = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{7}; });
    auto weak = entity.downgrade();
    bool released = false;
    int released_count = 0;
    cx.update([&](App& app) {
        app.observe_release(entity, [&](Counter& counter, App&) {
            released = true;
            released_count = counter.count;
        }).detach();
    });

    // Dropping inside an update opens a window between the last drop and the flush: the weak
    // handle is already dead, but the state is still stored and the observer has not run.
    cx.update([&](App& app) {
        { auto gone = std::move(entity); }
        EXPECT_FALSE(weak.upgrade()) << "the last strong handle went";
        EXPECT_EQ(app.entities().stored(), 1u) << "the state waits for the flush";
        EXPECT_FALSE(released);
    });
    // The update has ended, so its flush has run. The observer was handed the Counter with its 7
    // intact, so release observers run before the state is destroyed.
    EXPECT_TRUE(released);
    EXPECT_EQ(released_count, 7);
    cx.update([&](App& app) { EXPECT_EQ(app.entities().stored(), 0u); });
}

TEST(EntityTest, ASlotReusedByANewEntityNeverMatchesTheOldId)
{
    TestAppContext cx;
    auto first = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{1}; });
    // The id is copied out now because the handle is moved from below.
    EntityId const old_id = first.entity_id();
    auto old_weak = first.downgrade();
    { auto gone = std::move(first); }
    // An empty update is enough here: its closing flush releases the first state, so that its slot
    // can be taken again.
    cx.update([](App&) {});
    auto second = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{2}; });
    EXPECT_EQ(second.entity_id().index, old_id.index);
    // Reuse keeps the index but raises the generation by two, so {0, 1} would come back as {0, 3}.
    // The two ids never compare equal, which is what makes the old weak handle and the lookup by
    // old_id fail.
    EXPECT_EQ(second.entity_id().generation, old_id.generation + 2);
    EXPECT_FALSE(old_weak.upgrade());
    cx.update([&](App& app) { EXPECT_EQ(app.entities().read_inner(old_id), nullptr); });
}

TEST(EntityTest, AReservedIdDroppedBeforeInsertReleasesNothing)
{
    TestAppContext cx;
    cx.update([](App& app) {
        // Reserving already counts the id as live, although no state is stored for it. The flush
        // after the drop must therefore cope with an id that has nothing to release.
        auto slot = app.reserve_entity<Counter>();
        EXPECT_EQ(app.entities().ref_counts()->live(), 1u);
        { auto gone = std::move(slot); }
    });
    cx.update([](App& app) {
        EXPECT_EQ(app.entities().ref_counts()->live(), 0u);
        EXPECT_EQ(app.entities().stored(), 0u);
    });
}

TEST(EntityTest, HandlesCopyAndDropWithoutCountingOnceTheAppIsGone)
{
    TestAppContext cx;
    auto entity = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    auto weak = entity.downgrade();
    cx.release_app();
    auto copy = entity;
    { auto gone = std::move(copy); }
    // The original strong handle is still in scope, so the upgrade fails because the app is gone
    // and not because the count ran out.
    EXPECT_FALSE(weak.upgrade());
}

TEST(EntityTest, StrongCountsStayExactAcrossThreads)
{
    TestAppContext cx;
    auto entity = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    auto counts = cx.update([](App& app) { return app.entities().ref_counts(); });
    std::vector<std::thread> threads;
    std::atomic<int> upgrades{0};
    for (int t = 0; t < 4; ++t) {
        // Each thread owns its weak handle through the init capture but shares entity by
        // reference, so entity must stay in place until the joins below.
        threads.emplace_back([&, weak = entity.downgrade()] {
            for (int i = 0; i < 2000; ++i) {
                // Each turn adds a copy and an upgrade and drops both before the next. Since
                // entity keeps the count above zero throughout, no upgrade may fail: 4 threads *
                // 2000 turns = 8000.
                Entity<Counter> copy = entity;
                if (auto strong = weak.upgrade()) {
                    ++upgrades;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(upgrades.load(), 8000);
    // Only the original handle is left. A lost increment or decrement in any thread would leave
    // another number here.
    EXPECT_EQ(counts->count(entity.entity_id()), 1u);
}

TEST(EntityTest, WeakUpgradeNeverRevivesAnEntityWhoseCountReachedZero)
{
    // Racing the last drop against upgrades: an upgrade either wins before the drop (and the
    // entity stays alive through it) or fails; it never brings the count back from zero.
    for (int round = 0; round < 200; ++round) {
        TestAppContext cx(round);
        auto entity = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
        auto counts = cx.update([](App& app) { return app.entities().ref_counts(); });
        auto weak = entity.downgrade();
        // The thread spins on this flag so that the upgrade and the drop start close together;
        // otherwise thread start-up would mostly let the drop win.
        std::atomic<bool> go{false};
        // Written by the upgrader and read only after join(), which orders the two accesses
        // without a lock.
        std::optional<Entity<Counter>> upgraded;
        std::thread upgrader([&] {
            while (!go) {
            }
            upgraded = weak.upgrade();
        });
        go = true;
        { auto gone = std::move(entity); }
        upgrader.join();
        EntityId const id = weak.entity_id();
        // If the upgrade won, upgraded holds the one remaining count and must be reset before the
        // count can reach zero. If it lost, the count is zero already.
        if (upgraded) {
            EXPECT_EQ(counts->count(id), 1u);
            upgraded.reset();
        }
        EXPECT_EQ(counts->count(id), 0u);
        EXPECT_FALSE(weak.upgrade());
        cx.update([](App&) {});  // the flush at its end releases the state
        cx.update([&](App& app) { EXPECT_EQ(app.entities().stored(), 0u); });
    }
}

TEST(EntityDeathTest, UpdatingOrReadingAnEntityInsideItsOwnUpdateStops)
{
    TestAppContext cx;
    auto entity = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    // EXPECT_DEATH runs its statement in a child process, so the entity here is untouched and can
    // serve the second check.
    EXPECT_DEATH(cx.update_entity(entity, [&](Counter&, Context<Counter>& inner) {
        inner.update_entity(entity, [](Counter&, Context<Counter>&) {});
    }),
                 "cannot update vorn::.*Counter while it is already being updated");
    EXPECT_DEATH(
        cx.update_entity(entity, [&](Counter&, Context<Counter>& inner) { (void)inner.read_entity(entity); }),
        "cannot read vorn::.*Counter while it is already being updated");
}

TEST(EntityDeathTest, AnExceptionLeavingAnUpdateStopsTheProgram)
{
    TestAppContext cx;
    auto entity = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    EXPECT_DEATH(cx.update_entity(entity, [](Counter&, Context<Counter>&) { throw std::runtime_error("disk full"); }),
                 "an exception left an update of vorn::.*Counter: disk full");
}

TEST(EntityDeathTest, OverReleaseIsDetected)
{
    EntityRefCounts counts;
    EntityId id = counts.reserve();
    counts.release(id);
    // A released id passes through two stages with different messages. Until take_dropped()
    // collects it, its count is known to be zero; afterwards the id itself is no longer known. The
    // patterns are case-sensitive, so the capital letter tells the stages apart.
    EXPECT_DEATH(counts.retain(id), "Detected over-release of a entity.");
    EXPECT_DEATH(counts.release(id), "Detected over-release of a entity.");
    (void)counts.take_dropped();
    EXPECT_DEATH(counts.retain(id), "detected over-release of a entity");
    EXPECT_DEATH(counts.release(id), "detected over-release of a handle.");
}

TEST(EntityTest, TheAccessedSetRecordsReadsLeasesAndCreations)
{
    TestAppContext cx;
    auto a = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    auto b = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    cx.update([&](App& app) {
        (void)app.entities().take_accessed();
        (void)app.read_entity(a);
        app.update_entity(b, [](Counter&, Context<Counter>&) {});
        // Taking also empties the record, which is why the next take returns only what
        // extend_accessed put in.
        auto accessed = app.entities().take_accessed();
        EXPECT_EQ(accessed, (std::unordered_set<EntityId>{a.entity_id(), b.entity_id()}));
        app.entities().extend_accessed({a.entity_id()});
        EXPECT_EQ(app.entities().take_accessed(), (std::unordered_set<EntityId>{a.entity_id()}));
        // A set given up joins the record whichever of the two is larger.
        app.entities().extend_accessed({a.entity_id()});
        app.entities().extend_accessed(std::unordered_set<EntityId>{a.entity_id(), b.entity_id()});
        EXPECT_EQ(app.entities().take_accessed(), (std::unordered_set<EntityId>{a.entity_id(), b.entity_id()}));
    });
}

// A build's reads are its own, nested builds' included, and the frame's record keeps them with
// what it read before.
TEST(EntityTest, DetectedReadsNestAndJoinTheFramesRecord)
{
    TestAppContext cx;
    auto before = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    auto outer = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    auto inner = cx.new_entity<Counter>([](Context<Counter>&) { return Counter{}; });
    cx.update([&](App& app) {
        (void)app.entities().take_accessed();
        (void)app.read_entity(before);
        std::unordered_set<EntityId> inner_read;
        // The outer call reports outer and inner but leaves out before, which was read ahead of
        // it. Afterwards the frame's record holds all three.
        std::unordered_set<EntityId> const outer_read = detect_accessed_entities(app, [&] {
            (void)app.read_entity(outer);
            inner_read = detect_accessed_entities(app, [&] { (void)app.read_entity(inner); });
        });
        EXPECT_EQ(inner_read, (std::unordered_set<EntityId>{inner.entity_id()}));
        EXPECT_EQ(outer_read, (std::unordered_set<EntityId>{outer.entity_id(), inner.entity_id()}));
        EXPECT_EQ(app.entities().take_accessed(),
                  (std::unordered_set<EntityId>{before.entity_id(), outer.entity_id(), inner.entity_id()}));
    });
}

}  // namespace
}  // namespace vorn
