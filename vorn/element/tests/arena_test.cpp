// The element arena's releases, handles and chunks.

#include "vorn/base/arena.h"

#include "vorn/application/test_app_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

// Records its release in a shared log.
struct Tracked {
    std::vector<std::string>* log;
    std::string name;
    Tracked(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    Tracked(Tracked&& other) noexcept : log(std::exchange(other.log, nullptr)), name(std::move(other.name)) {}
    ~Tracked()
    {
        if (log) {
            log->push_back(name);
        }
    }
};

TEST(ArenaTest, ObjectsAreReleasedAtTheClearInCreationOrderHandlesOrNot)
{
    Arena arena;
    std::vector<std::string> log;
    std::optional<ArenaBox<Tracked>> first;
    std::optional<ArenaClearNeeded> clear;
    {
        ElementArenaScope scope(arena);
        first = arena_new(Tracked(&log, "first"));
        { auto dropped_early = arena_new(Tracked(&log, "second")); }
        arena_new(Tracked(&log, "third"));
        clear = scope.exit(arena);
    }
    EXPECT_TRUE(log.empty());  // dropping a handle releases nothing
    clear->clear(arena);
    EXPECT_FALSE(first->is_valid());
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(arena.object_count(), 0u);
}

TEST(ArenaTest, AHandleUsedAfterTheClearStopsTheProgram)
{
    Arena arena;
    std::optional<ArenaBox<std::string>> kept;
    std::optional<ArenaClearNeeded> clear;
    {
        ElementArenaScope scope(arena);
        kept = arena_new(std::string("kept"));
        EXPECT_EQ(**kept, "kept");
        clear = scope.exit(arena);
    }
    clear->clear(arena);
    EXPECT_DEATH((void)(*kept)->size(), "attempted to dereference an ArenaRef after its Arena was cleared");
}

// Elements built outside a draw (by a tool, a test, a callback) go into the thread's own arena;
// it is cleared when the application has flushed its effects, so it cannot grow without bound.
TEST(ArenaTest, TheFallbackArenaIsClearedAfterEachFlush)
{
    TestAppContext cx;
    std::vector<std::string> log;
    std::optional<ArenaBox<Tracked>> made;
    cx.update([&](App& app) {
        made = arena_new(Tracked(&log, "outside a draw"));
        app.update([](App&) {});  // a nested update does not flush
        EXPECT_TRUE(made->is_valid());
    });
    EXPECT_FALSE(made->is_valid());
    EXPECT_EQ(log, (std::vector<std::string>{"outside a draw"}));
}

TEST(ArenaTest, AClearAskedForWhileAScopeIsOpenIsPutOff)
{
    Arena arena;
    ElementArenaScope outer(arena);
    std::optional<ArenaBox<int>> value;
    {
        ElementArenaScope inner(arena);
        value = arena_new(42);
        inner.exit(arena).clear(arena);  // the outer scope is still open
    }
    EXPECT_TRUE(value->is_valid());
    EXPECT_EQ(**value, 42);
    outer.exit(arena);
}

TEST(ArenaTest, ObjectsSitSideBySideAndSpillIntoTheNextChunk)
{
    Arena arena(64);
    ElementArenaScope scope(arena);
    struct Block {
        char bytes[24];
    };
    auto a = arena_new(Block{});
    auto b = arena_new(Block{});
    EXPECT_EQ(reinterpret_cast<char*>(b.get()), reinterpret_cast<char*>(a.get()) + sizeof(Block));
    auto c = arena_new(Block{});  // 72 bytes do not fit in 64: the next chunk
    EXPECT_EQ(arena.current_chunk(), 1u);
    EXPECT_EQ(arena.chunk_count(), 2u);
    scope.exit(arena);
    EXPECT_DEATH(arena_new(std::array<char, 100>{}), "Arena chunk_size of 64 is too small to allocate 100 bytes");
}

TEST(ArenaTest, MakingAnElementInsideAnAllocationStopsTheProgram)
{
    EXPECT_DEATH(with_element_arena([](Arena&) { arena_new(1); }), "the element arena is already in use");
}

}  // namespace
}  // namespace vorn
