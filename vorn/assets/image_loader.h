#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "vorn/assets/image_bytes.h"
#include "vorn/assets/resource.h"
#include "vorn/base/runtime.h"

namespace vorn {

class App;

// Memory a decoded image keeps: its frames' pixels.
std::size_t image_cost(ImageLoadResult const& result);

// An image named by a resource: fetched with the application's HTTP client, read from a file or
// taken from the asset source, then decoded off the main thread.
struct ImageAssetLoader {
    using Source = Resource;
    using Output = ImageLoadResult;

    static std::uint64_t hash(Resource const& resource) { return resource.hash(); }
    static bool same_source(Resource const& a, Resource const& b) { return a == b; }
    static std::size_t cost(Output const& output) { return image_cost(output); }
    static Task<Output> load(Resource const& resource, App& app);
};

// An encoded image held in memory, decoded by its declared format off the main thread.
struct ImageDecoder {
    using Source = std::shared_ptr<platform::Image const>;
    using Output = ImageLoadResult;

    static std::uint64_t hash(Source const& image) { return image->id(); }
    // Equal ids are only a hint: the bytes and the declared format decide.
    static bool same_source(Source const& a, Source const& b);
    static std::size_t cost(Output const& output) { return image_cost(output); }
    static Task<Output> load(Source const& image, App& app);
};

}  // namespace vorn
