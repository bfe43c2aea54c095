#pragma once

// The application's cache of things that take time to produce (decoded images, file bytes). The
// first request for a source starts its load in the background and answers "not yet"; every later
// request, from any element of any window, shares that one load and, once it finished, gets a copy
// of its output. The views that asked meanwhile are notified when it finishes.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "util/fatal.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/scene/svg_renderer.h"

namespace vorn {

// A kind of asset: how a source is named, hashed, compared and loaded. `load` runs on the main
// thread and copies what it needs out of the application; the task it returns runs on a
// background thread and must hold only thread-safe values. `cost` (optional) is the memory an
// output keeps, which counts against the cache's byte budget.
template <typename A>
concept Asset = requires(typename A::Source const& source, App& app) {
    typename A::Output;
    { A::hash(source) } -> std::convertible_to<std::uint64_t>;
    { A::same_source(source, source) } -> std::convertible_to<bool>;
    { A::load(source, app) } -> std::same_as<Task<typename A::Output>>;
};

template <Asset A>
std::size_t asset_cost(typename A::Output const& output)
{
    if constexpr (requires { { A::cost(output) } -> std::convertible_to<std::size_t>; }) {
        return A::cost(output);
    } else {
        return 0;
    }
}

// An asset with the same source and output as `A`, whose failed outputs are logged once, when
// they are stored.
template <Asset A>
struct AssetLogger {
    using Source = typename A::Source;
    using Output = typename A::Output;

    static std::uint64_t hash(Source const& source) { return A::hash(source); }
    static bool same_source(Source const& a, Source const& b) { return A::same_source(a, b); }
    static std::size_t cost(Output const& output) { return asset_cost<A>(output); }
    static Task<Output> load(Source const& source, App& app) { return logged(A::load(source, app)); }

private:
    static Task<Output> logged(Task<Output> load)
    {
        Output output = co_await std::move(load);
        if (!output) {
            util::log::error("vorn::asset_cache", "Failed to load asset: {}", output.error().debug());
        }
        co_return output;
    }
};

// How much the cache keeps. Nothing is dropped while a load runs or while under both limits; past
// them, outputs (successes and failures alike) that have not been asked for within `keep_recent`
// are dropped, least recently asked first, when a new source is asked for. A dropped source loads
// again when it is next asked for.
struct AssetCacheLimits {
    std::size_t max_entries = 4096;
    std::size_t max_bytes = std::size_t(512) << 20;
    Duration keep_recent = std::chrono::seconds(10);
};

namespace detail {

// What every entry of the cache shares, whatever its asset type.
struct AssetEntry {
    explicit AssetEntry(TypeId asset_type) : asset_type(asset_type) {}
    virtual ~AssetEntry() = default;
    virtual bool loaded() const = 0;
    virtual std::size_t cost() const = 0;
    TypeId asset_type;
    Instant last_use{};
};

template <Asset A>
struct CachedLoadState {
    struct Loading {
        // The views to notify when the load finishes, each once, in the order they asked.
        std::vector<EntityId> views;
    };
    struct Loaded {
        typename A::Output output;
    };
    std::variant<Loading, Loaded> value;
    std::size_t cost = 0;
};

// One entry: the full source (a hash alone could let two sources share an image), the state it
// shares with its completion task, and that task; dropping the entry cancels the task.
template <Asset A>
struct CachedLoad final : AssetEntry {
    explicit CachedLoad(typename A::Source source)
        : AssetEntry(TypeId::of<A>()), source(std::move(source)), state(std::make_shared<CachedLoadState<A>>())
    {
    }
    typename A::Source source;
    std::shared_ptr<CachedLoadState<A>> state;
    Task<void> completion;

    bool loaded() const override { return std::holds_alternative<typename CachedLoadState<A>::Loaded>(state->value); }
    std::size_t cost() const override { return state->cost; }
};

}  // namespace detail

class AssetCache {
public:
    explicit AssetCache(AssetCacheLimits limits = {});

    // The application's cache, made with the default limits on first use.
    static AssetCache const& of(App& app);
    // Gives the application a cache with other limits; any earlier cache and its loads go.
    static void install(App& app, AssetCacheLimits limits);

    // A clone of the output of `source` once it has loaded; nothing while it loads, in which case
    // `view` (the view being rendered) is notified when the load finishes.
    template <Asset A>
    std::optional<typename A::Output> use(typename A::Source const& source, EntityId view, App& app) const;

    // Drops the entry of `source`, cancelling its load; the next `use` loads it again. The output it
    // had loaded, if any, so that the caller can let go of what was made from it.
    template <Asset A>
    std::optional<typename A::Output> forget(typename A::Source const& source) const;

    std::size_t entry_count() const { return store_->entries.size(); }
    std::size_t loaded_bytes() const;
    // The SVG renderer that loads use, over the application's current asset source.
    SvgRenderer svg_renderer(App& app) const;

private:
    struct Key {
        TypeId asset_type;
        std::uint64_t hash;
        friend bool operator==(Key const&, Key const&) = default;
    };
    struct KeyHash {
        std::size_t operator()(Key const& key) const { return key.hash ^ key.asset_type.hash(); }
    };
    struct Store {
        AssetCacheLimits limits;
        std::unordered_multimap<Key, std::unique_ptr<detail::AssetEntry>, KeyHash> entries;
        std::shared_ptr<AssetSource> svg_source;
        std::optional<SvgRenderer> svg_renderer;
    };

    template <Asset A>
    detail::CachedLoad<A>* find(Key const& key, typename A::Source const& source) const;
    template <Asset A>
    detail::CachedLoad<A>& start(Key const& key, typename A::Source const& source, App& app) const;
    void make_room(Instant now) const;

    std::shared_ptr<Store> store_;
};

// The view `window` is rendering; stops the program outside rendering.
EntityId rendering_view(Window& window);

// `AssetCache::use` for the view that `window` is rendering.
template <Asset A>
std::optional<typename A::Output> use_asset(typename A::Source const& source, Window& window, App& app)
{
    return AssetCache::of(app).use<A>(source, rendering_view(window), app);
}

template <Asset A>
detail::CachedLoad<A>* AssetCache::find(Key const& key, typename A::Source const& source) const
{
    auto [first, last] = store_->entries.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second->asset_type != TypeId::of<A>()) {
            util::fatal("asset cache entries are keyed by their asset type");
        }
        auto* entry = static_cast<detail::CachedLoad<A>*>(it->second.get());
        if (A::same_source(entry->source, source)) {
            return entry;
        }
    }
    return nullptr;
}

template <Asset A>
detail::CachedLoad<A>& AssetCache::start(Key const& key, typename A::Source const& source, App& app) const
{
    using State = detail::CachedLoadState<A>;
    auto entry = std::make_unique<detail::CachedLoad<A>>(source);
    auto background = app.background_executor().spawn_with_priority(Priority::Medium, A::load(source, app));
    entry->completion = app.foreground_executor().spawn(
        [background = std::move(background), weak = std::weak_ptr<State>(entry->state),
         async = app.to_async()]() mutable -> Task<void> {
            auto output = co_await std::move(background);
            auto state = weak.lock();
            if (!state) {
                co_return;  // the cache went first
            }
            auto* loading = std::get_if<typename State::Loading>(&state->value);
            if (!loading) {
                util::fatal("internal error: entered unreachable code: a cached load completes only once");
            }
            auto views = std::move(loading->views);
            state->cost = asset_cost<A>(output);
            state->value = typename State::Loaded{std::move(output)};
            (void)async.app();  // stops the program when the application is gone
            (void)async.update([&](App& app) {
                for (EntityId view : views) {
                    app.notify(view);
                }
            });
        });
    auto& stored = *entry;
    store_->entries.emplace(key, std::move(entry));
    return stored;
}

template <Asset A>
std::optional<typename A::Output> AssetCache::forget(typename A::Source const& source) const
{
    using State = detail::CachedLoadState<A>;
    Key const key{TypeId::of<A>(), A::hash(source)};
    auto* entry = find<A>(key, source);
    if (!entry) {
        return std::nullopt;
    }
    std::optional<typename A::Output> output;
    if (auto* loaded = std::get_if<typename State::Loaded>(&entry->state->value)) {
        output = std::move(loaded->output);
    }
    auto [first, last] = store_->entries.equal_range(key);
    store_->entries.erase(std::find_if(first, last, [&](auto const& item) { return item.second.get() == entry; }));
    return output;
}

template <Asset A>
std::optional<typename A::Output> AssetCache::use(typename A::Source const& source, EntityId view, App& app) const
{
    using State = detail::CachedLoadState<A>;
    Key const key{TypeId::of<A>(), A::hash(source)};
    Instant const now = app.background_executor().now();
    auto* entry = find<A>(key, source);
    if (!entry) {
        make_room(now);
        entry = &start<A>(key, source, app);
    }
    entry->last_use = now;
    if (auto* loaded = std::get_if<typename State::Loaded>(&entry->state->value)) {
        return loaded->output;
    }
    auto& views = std::get<typename State::Loading>(entry->state->value).views;
    if (std::find(views.begin(), views.end(), view) == views.end()) {
        views.push_back(view);
    }
    return std::nullopt;
}

}  // namespace vorn
