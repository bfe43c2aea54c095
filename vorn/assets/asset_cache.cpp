// The application's asset cache: one shared background load per source, and room made when full.

#include "vorn/assets/asset_cache.h"

#include <algorithm>

#include "vorn/window/window.h"

namespace vorn {

AssetCache::AssetCache(AssetCacheLimits limits) : store_(std::make_shared<Store>())
{
    store_->limits = limits;
}

AssetCache const& AssetCache::of(App& app)
{
    // The cache is a handle: reading the global never marks it changed, so asking for an image
    // every frame notifies no global observer.
    if (!app.has_global<AssetCache>()) {
        app.set_global(AssetCache());
    }
    return app.global<AssetCache>();
}

void AssetCache::install(App& app, AssetCacheLimits limits) { app.set_global(AssetCache(limits)); }

std::size_t AssetCache::loaded_bytes() const
{
    std::size_t bytes = 0;
    for (auto const& [key, entry] : store_->entries) {
        bytes += entry->cost();
    }
    return bytes;
}

SvgRenderer AssetCache::svg_renderer(App& app) const
{
    // Made again when start-up gives the application another asset source, so SVG text finds the
    // application's fonts.
    if (!store_->svg_renderer || store_->svg_source != app.asset_source()) {
        store_->svg_source = app.asset_source();
        store_->svg_renderer.emplace(store_->svg_source);
    }
    return *store_->svg_renderer;
}

void AssetCache::make_room(Instant now) const
{
    auto& limits = store_->limits;
    std::size_t bytes = loaded_bytes();
    while (store_->entries.size() >= limits.max_entries || bytes > limits.max_bytes) {
        auto oldest = store_->entries.end();
        for (auto it = store_->entries.begin(); it != store_->entries.end(); ++it) {
            auto const& entry = *it->second;
            // A running load has views waiting on it, and a recent output is likely on screen:
            // dropping it would only load it again at the next frame.
            if (!entry.loaded() || now - entry.last_use < limits.keep_recent) {
                continue;
            }
            if (oldest == store_->entries.end() || entry.last_use < oldest->second->last_use) {
                oldest = it;
            }
        }
        if (oldest == store_->entries.end()) {
            return;
        }
        bytes -= oldest->second->cost();
        store_->entries.erase(oldest);
    }
}

EntityId rendering_view(Window& window)
{
    auto view = window.current_view();
    if (!view) {
        util::fatal("an asset was asked for outside rendering: no view is being drawn");
    }
    return *view;
}

}  // namespace vorn
