#pragma once

#include <memory>
#include <optional>

#include "vorn/app/app.h"
#include "vorn/assets/image_bytes.h"
#include "vorn/assets/resource.h"
#include "vorn/base/callback.h"

namespace vorn {

class Window;

// A view's own image cache: given a resource, it answers as the asset cache does (nothing yet,
// the image or the error). The entity that holds the cache is captured by the load function, so
// the cache lives while an element can still ask it.
struct AnyImageCache {
    using Load = Callback<std::optional<ImageLoadResult>(Resource const&, Window&, App&)>;
    std::shared_ptr<Load> load;

    // The cache of an entity whose state answers `load(Resource const&, Window&, Context<C>&)`.
    // A cache that answers "not yet" must notify the views waiting on it itself.
    template <typename C>
    static AnyImageCache of(Entity<C> cache)
    {
        return {std::make_shared<Load>([cache = std::move(cache)](Resource const& resource, Window& window, App& app) {
            return app.update_entity(cache, [&](C& state, Context<C>& cx) { return state.load(resource, window, cx); });
        })};
    }
};

// What a div asks, in each of its phases, for the image cache its subtree loads resources through.
using ImageCacheProvider = Callback<std::shared_ptr<AnyImageCache const>(Window&, App&)>;

}  // namespace vorn
