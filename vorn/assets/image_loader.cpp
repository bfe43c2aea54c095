// Loading an image resource from a URI, a file or an asset, and decoding it with its memory cost.

#include "vorn/assets/image_loader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <variant>
#include <vector>

#include "util/try.h"
#include "vorn/app/app.h"
#include "vorn/assets/asset_cache.h"
#include "vorn/scene/svg_renderer.h"

namespace vorn {

namespace {

using Bytes = std::expected<std::vector<std::uint8_t>, ImageCacheError>;

// Loads images in two ways: from a resource, whose bytes are fetched, read from disk or taken from
// the asset source before decoding, or from an image already in memory, which is only decoded. The
// public `load` functions gather the client, asset source and SVG renderer from the application,
// then hand them by value to coroutines that no longer touch it. Failures travel as
// `ImageCacheError` values through the result.
Task<Bytes> fetch(util::SharedString uri, std::shared_ptr<HttpClient> http)
{
    auto reply = co_await http->get(uri.view(), std::string(), true);
    if (!reply) {
        co_return std::unexpected(ImageCacheError::other(
            std::move(reply.error()).context(fmt::format("loading image asset from {:?}", uri.view()))));
    }
    if (reply->status < 200 || reply->status > 299) {
        co_return std::unexpected(
            ImageCacheError::bad_status(std::move(uri), reply->status, first_body_line(reply->body)));
    }
    co_return std::vector<std::uint8_t>(reply->body.begin(), reply->body.end());
}

[[nodiscard]] Bytes read_file(std::string const& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return std::unexpected(ImageCacheError::io(std::error_code(errno, std::generic_category())));
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    // A 100000-byte file arrives as 65536, then 34464 bytes, then 0. Zero means either end of file
    // or an error, which `ferror` tells apart afterwards.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // Saved before `fclose`, which may change `errno`.
    int failure = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (failure) {
        return std::unexpected(ImageCacheError::io(std::error_code(failure, std::generic_category())));
    }
    return bytes;
}

[[nodiscard]] Bytes read_asset(util::SharedString const& path, AssetSource& assets)
{
    auto asset = assets.load(path.view());
    if (!asset || !*asset) {
        // The source's own error is dropped: to the element a broken asset is a missing one.
        return std::unexpected(ImageCacheError::asset(fmt::format("Embedded resource not found: {}", path.view())));
    }
    // The alternatives are copied into a plain vector, so all three kinds of resource reach the
    // decoder in one type.
    return std::visit([](auto const& data) { return std::vector<std::uint8_t>(data.begin(), data.end()); }, **asset);
}

Task<ImageLoadResult> load_resource(Resource resource, std::shared_ptr<HttpClient> http,
                                    std::shared_ptr<AssetSource> assets, SvgRenderer svg_renderer)
{
    // A picture the renderer already carries under this name wins, and the asset source is not
    // asked; a null answer falls through to the normal read.
    if (resource.kind() == Resource::Kind::Embedded) {
        if (auto carried = svg_renderer.carried_picture(resource.text().view())) {
            co_return std::move(carried);
        }
    }
    Bytes bytes;
    switch (resource.kind()) {
    case Resource::Kind::Uri: bytes = co_await fetch(resource.text(), std::move(http)); break;
    case Resource::Kind::Path: bytes = read_file(std::string(resource.text().view())); break;
    case Resource::Kind::Embedded: bytes = read_asset(resource.text(), *assets); break;
    }
    ORLITH_CO_TRY(bytes);
    co_return decode_image_bytes(*bytes, resource.debug(), svg_renderer);
}

Task<ImageLoadResult> decode_image(std::shared_ptr<platform::Image const> image, SvgRenderer svg_renderer)
{
    auto decoded = image->to_image_data(svg_renderer);
    if (!decoded) {
        co_return std::unexpected(ImageCacheError::other(std::move(decoded.error())));
    }
    co_return std::move(*decoded);
}

}  // namespace

// Sums the pixel bytes of all frames, so two frames of 40000 bytes cost 80000. A failure costs 0.
std::size_t image_cost(ImageLoadResult const& result)
{
    if (!result) {
        return 0;
    }
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < (*result)->frame_count(); ++i) {
        bytes += (*result)->as_bytes(i).size();
    }
    return bytes;
}

Task<ImageLoadResult> ImageAssetLoader::load(Resource const& resource, App& app)
{
    // The renderer is fetched here and not inside the task, because `svg_renderer` may replace the
    // one stored in the cache and takes no lock. The coroutine takes `resource` by value, since
    // the caller's reference may be gone by the time it runs.
    return load_resource(resource, app.http_client(), app.asset_source(), AssetCache::of(app).svg_renderer(app));
}

bool ImageDecoder::same_source(Source const& a, Source const& b)
{
    // The same pointer settles it without reading the bytes. Separate images with equal format and
    // bytes also match, and must hash alike: the cache compares only entries found under the same
    // hash.
    return a == b || (a->format() == b->format() && std::ranges::equal(a->bytes(), b->bytes()));
}

Task<ImageLoadResult> ImageDecoder::load(Source const& image, App& app)
{
    return decode_image(image, AssetCache::of(app).svg_renderer(app));
}

}  // namespace vorn
