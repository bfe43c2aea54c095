// The asset cache's shared loads, failures and budgets.

#include <gtest/gtest.h>

#include <chrono>
#include <expected>
#include <map>
#include <string>

#include "vorn/application/test_app_context.h"
#include "vorn/assets/asset_cache.h"
#include "vorn/window/window.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;

// What the test asset's loads did, shared with the background tasks (the test dispatcher runs
// them on the test thread).
struct Loads {
    // Counts the calls to TextAsset::load by source, so a test can tell a shared or kept output
    // from a fresh load.
    std::map<std::string, int> started;
};
// TextAsset::load is static and can't reach the fixture, so it counts through this pointer. The
// fixture sets it for as long as it lives; starting a load without the fixture would dereference
// null.
Loads* loads = nullptr;

// An asset named by text: "fail…" fails, anything else loads to its own text after 50 ms. Every
// source hashes alike, so only the full source can tell two entries apart.
struct TextAsset {
    using Source = std::string;
    using Output = std::expected<std::string, std::string>;

    static std::uint64_t hash(Source const&) { return 7; }
    static bool same_source(Source const& a, Source const& b) { return a == b; }
    // The length of the text, which the byte budget test relies on: "12345" costs 5. A failure
    // costs nothing.
    static std::size_t cost(Output const& output) { return output ? output->size() : 0; }
    static Task<Output> load(Source const& source, App& app)
    {
        // Counted here rather than in the coroutine, so a load that is cancelled before its timer
        // ends still counts as started.
        ++loads->started[source];
        return run(source, app.background_executor());
    }
    // Takes the source by value: the coroutine frame then owns a copy, where a reference could
    // dangle by the time the timer ends.
    static Task<Output> run(std::string source, BackgroundExecutor background)
    {
        co_await background.timer(50ms);
        if (source.starts_with("fail")) {
            co_return std::unexpected("could not load " + source);
        }
        co_return source;
    }
};

struct Reader {};

struct AssetCacheTest : ::testing::Test {
    TestAppContext cx;
    Loads recorded;
    Entity<Reader> first = cx.new_entity<Reader>([](Context<Reader>&) { return Reader{}; });
    Entity<Reader> second = cx.new_entity<Reader>([](Context<Reader>&) { return Reader{}; });
    std::map<EntityId, int> notified;
    std::vector<Subscription> observers;

    AssetCacheTest()
    {
        loads = &recorded;
        for (auto const& view : {first, second}) {
            observers.push_back(cx.update([&](App& app) {
                return app.observe(view, [this](Entity<Reader> const& v, App&) { ++notified[v.entity_id()]; });
            }));
        }
    }
    ~AssetCacheTest() override { loads = nullptr; }

    std::optional<TextAsset::Output> use(std::string const& source, Entity<Reader> const& view)
    {
        // Gives no value while the source is loading; the view is then one of those notified when
        // the load ends.
        return cx.update([&](App& app) { return AssetCache::of(app).use<TextAsset>(source, view.entity_id(), app); });
    }
    void finish_loads()
    {
        // Moves the clock by just the 50 ms that TextAsset::run waits, then runs the resumed loads
        // and the notifications they cause.
        cx.advance_clock(50ms);
        cx.run_until_parked();
    }
};

TEST_F(AssetCacheTest, OneLoadIsSharedAndEveryWaitingViewIsNotifiedOnce)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(use("cover", first).has_value());
    }
    EXPECT_FALSE(use("cover", second).has_value());
    cx.run_until_parked();
    EXPECT_TRUE(notified.empty()) << "nothing is told before the load ends";

    finish_loads();
    EXPECT_EQ(recorded.started["cover"], 1);
    EXPECT_EQ(notified[first.entity_id()], 1) << "a view that asked three times is told once";
    EXPECT_EQ(notified[second.entity_id()], 1);

    EXPECT_EQ(use("cover", first), TextAsset::Output("cover"));
    EXPECT_EQ(use("cover", second), TextAsset::Output("cover"));
    cx.run_until_parked();
    EXPECT_EQ(recorded.started["cover"], 1);
    EXPECT_EQ(notified[first.entity_id()], 1) << "a loaded answer notifies nobody";
}

TEST_F(AssetCacheTest, SourcesWithTheSameHashKeepTheirOwnOutputs)
{
    use("cover", first);
    use("avatar", first);
    finish_loads();
    EXPECT_EQ(use("cover", first), TextAsset::Output("cover"));
    EXPECT_EQ(use("avatar", first), TextAsset::Output("avatar"));
    // One key for each source asked: the equal hashes did not make the second ask take the first
    // one's output.
    EXPECT_EQ(recorded.started.size(), 2u);
}

TEST_F(AssetCacheTest, AFailedLoadIsKeptAndNotRetried)
{
    use("fail-logo", first);
    finish_loads();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(use("fail-logo", first), TextAsset::Output(std::unexpected("could not load fail-logo")));
    }
    // Rules out a retry after a delay as well as one on the next ask.
    cx.advance_clock(1h);
    cx.run_until_parked();
    EXPECT_EQ(use("fail-logo", first), TextAsset::Output(std::unexpected("could not load fail-logo")));
    EXPECT_EQ(recorded.started["fail-logo"], 1);
}

TEST_F(AssetCacheTest, OldOutputsGoPastTheLimitsButRunningLoadsAndRecentOutputsStay)
{
    // Three entries, with outputs protected for 10 s after use. The 1 MiB budget is far above
    // these one-letter texts, so only the entry count can push anything out.
    cx.update([](App& app) { AssetCache::install(app, AssetCacheLimits{3, 1 << 20, 10s}); });
    use("a", first);
    use("b", first);
    finish_loads();
    cx.advance_clock(1s);
    use("b", first);
    cx.advance_clock(20s);
    use("c", first);  // a and b are old now, a the older; c is recent once loaded
    finish_loads();

    use("d", first);  // a fourth entry: the oldest old output goes
    EXPECT_EQ(cx.update([](App& app) { return AssetCache::of(app).entry_count(); }), 3u);
    EXPECT_EQ(use("b", first), TextAsset::Output("b"));
    EXPECT_EQ(recorded.started["a"], 1);
    EXPECT_FALSE(use("a", first).has_value()) << "a dropped source loads again";
    EXPECT_EQ(recorded.started["a"], 2);
    EXPECT_FALSE(use("e", first).has_value());
    // b and c were used within the last 10 s, and d, a and e are still loading: five entries
    // against a limit of three.
    EXPECT_EQ(cx.update([](App& app) { return AssetCache::of(app).entry_count(); }), 5u)
        << "loading entries and recently used ones are never dropped, so the count may run over";
    finish_loads();
    EXPECT_EQ(use("c", first), TextAsset::Output("c"));
}

TEST_F(AssetCacheTest, AForgottenSourceGivesBackItsOutputAndLoadsAgainWhenNextAsked)
{
    // Returns the output only when the load had finished; an unknown source and a load under way
    // both give no value.
    auto forget = [&](std::string const& source) {
        return cx.update([&](App& app) { return AssetCache::of(app).forget<TextAsset>(source); });
    };
    use("cover", first);
    use("avatar", first);
    finish_loads();
    EXPECT_EQ(forget("cover"), std::optional(TextAsset::Output("cover")));
    EXPECT_FALSE(forget("cover").has_value()) << "forgotten already";
    EXPECT_FALSE(forget("never asked").has_value());
    EXPECT_EQ(use("avatar", first), TextAsset::Output("avatar")) << "a source of the same hash stays";

    EXPECT_FALSE(use("cover", second).has_value());
    finish_loads();
    EXPECT_EQ(recorded.started["cover"], 2);
    EXPECT_EQ(notified[second.entity_id()], 1);
    EXPECT_EQ(use("cover", second), TextAsset::Output("cover"));

    // A load under way is cancelled: it tells nobody, and the next ask starts another.
    use("logo", first);
    EXPECT_FALSE(forget("logo").has_value());
    // The view was already notified for the earlier loads, so the test compares with this count
    // rather than with zero.
    int const told = notified[first.entity_id()];
    finish_loads();
    EXPECT_EQ(notified[first.entity_id()], told);
    EXPECT_FALSE(use("logo", first).has_value());
    EXPECT_EQ(recorded.started["logo"], 2);
    finish_loads();
    EXPECT_EQ(use("logo", first), TextAsset::Output("logo"));
}

TEST_F(AssetCacheTest, TheByteBudgetDropsOldOutputs)
{
    // Up to 100 entries and 8 bytes, with outputs protected for 1 s. The first two texts cost 5 +
    // 3 = 8, exactly the budget.
    cx.update([](App& app) { AssetCache::install(app, AssetCacheLimits{100, 8, 1s}); });
    use("12345", first);
    use("678", first);
    finish_loads();
    EXPECT_EQ(cx.update([](App& app) { return AssetCache::of(app).loaded_bytes(); }), 8u);
    cx.advance_clock(2s);
    EXPECT_EQ(use("678", first), TextAsset::Output("678"));
    cx.advance_clock(2s);
    use("9", first);  // 8 bytes are not over the budget: nothing goes yet
    finish_loads();
    cx.advance_clock(2s);
    use("more", first);  // 9 bytes: the least recently asked ("12345") goes
    // 5 + 3 + 1 = 9 bytes were over the budget of 8; dropping "12345" leaves 4, so "678" stays
    // although it is old too. "more" is still loading and adds nothing.
    EXPECT_EQ(cx.update([](App& app) { return AssetCache::of(app).loaded_bytes(); }), 4u);
    EXPECT_EQ(recorded.started["678"], 1);
    finish_loads();
}

TEST_F(AssetCacheTest, ALoadThatOutlivesItsCacheEndsQuietly)
{
    use("cover", first);
    cx.update([](App& app) { AssetCache::install(app, AssetCacheLimits{}); });
    finish_loads();
    EXPECT_TRUE(notified.empty());
    EXPECT_FALSE(use("cover", first).has_value()) << "the new cache starts its own load";
    finish_loads();
    EXPECT_EQ(notified[first.entity_id()], 1);
}

TEST_F(AssetCacheTest, TheWindowsRenderingViewIsTheOneNotified)
{
    Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 1.0f};
    // Stands in for a view being drawn: use_asset takes the view to notify from this stack instead
    // of from a parameter.
    window.rendered_entity_stack.push_back(second.entity_id());
    EXPECT_FALSE(cx.update([&](App& app) { return use_asset<TextAsset>(std::string("cover"), window, app); }));
    finish_loads();
    EXPECT_EQ(notified[second.entity_id()], 1);
    // Asks with contains because indexing the map would add the missing entry.
    EXPECT_FALSE(notified.contains(first.entity_id()));
}

TEST(AssetCacheDeathTest, AskingOutsideRenderingStops)
{
    // The stack of drawn views is left empty. The stop has to come before a load starts, since
    // without the fixture `loads` is null.
    TestAppContext cx;
    Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 1.0f};
    EXPECT_DEATH(cx.update([&](App& app) { use_asset<TextAsset>(std::string("cover"), window, app); }),
                 "no view is being drawn");
}

}  // namespace
}  // namespace vorn
