// Telling an image element's source apart: a URL, a file path or an asset.

#include "vorn/elements/image_source.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "vorn/assets/asset_cache.h"
#include "vorn/assets/image_loader.h"
#include "vorn/window/window.h"

namespace vorn {

namespace {

bool is_c0_or_space(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool is_special(std::string_view scheme)
{
    constexpr std::array<std::string_view, 6> special{"ftp", "file", "http", "https", "ws", "wss"};
    return std::find(special.begin(), special.end(), scheme) != special.end();
}

// The host of a special URL: after the scheme's slashes (either kind, any number), up to the path,
// query or fragment; user information and port are taken off.
bool valid_special_host(std::string_view rest)
{
    std::size_t start = rest.find_first_not_of("/\\");
    if (start == std::string_view::npos) {
        return false;
    }
    std::string_view authority = rest.substr(start);
    authority = authority.substr(0, authority.find_first_of("/\\?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    if (!host.starts_with('[')) {
        auto colon = host.find(':');
        if (colon != std::string_view::npos) {
            std::string_view port = host.substr(colon + 1);
            if (!std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
                (port.size() > 5 || (!port.empty() && std::stoul(std::string(port)) > 65535))) {
                return false;
            }
            host = host.substr(0, colon);
        }
    } else if (host.find(']') == std::string_view::npos) {
        return false;
    }
    constexpr std::string_view forbidden("\0\t\n\r #/<>?@[\\]^|%", 17);
    std::string_view name = host.starts_with('[') ? std::string_view() : host;
    return !host.empty() && name.find_first_of(forbidden) == std::string_view::npos;
}

template <typename Asset>
std::shared_ptr<RenderImage const> forget_decoded(typename Asset::Source const& source, App& app)
{
    auto decoded = AssetCache::of(app).forget<AssetLogger<Asset>>(source);
    if (!decoded || !*decoded) {
        return nullptr;
    }
    return **decoded;
}

}  // namespace

bool is_absolute_url(std::string_view text)
{
    // Leading and trailing C0 controls and spaces do not count; tabs and newlines inside are dropped.
    while (!text.empty() && is_c0_or_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_c0_or_space(text.back())) {
        text.remove_suffix(1);
    }
    std::string cleaned;
    std::copy_if(text.begin(), text.end(), std::back_inserter(cleaned),
                 [](char c) { return c != '\t' && c != '\n' && c != '\r'; });
    auto colon = cleaned.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(cleaned[0]))) {
        return false;
    }
    std::string scheme = cleaned.substr(0, colon);
    bool const scheme_ok = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    if (!scheme_ok) {
        return false;
    }
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!is_special(scheme) || scheme == "file") {
        return true;
    }
    return valid_special_host(std::string_view(cleaned).substr(colon + 1));
}

ImageSource::ImageSource(std::string_view text)
    : source_(is_absolute_url(text) ? Resource::uri(util::SharedString(text)) : Resource::embedded(util::SharedString(text)))
{
}

std::optional<ImageLoadResult> ImageSource::use_data(AnyImageCache const* cache, Window& window, App& app) const
{
    struct Visitor {
        AnyImageCache const* cache;
        Window& window;
        App& app;
        std::optional<ImageLoadResult> operator()(Resource const& resource) const
        {
            if (cache && cache->load) {
                return (*cache->load)(resource, window, app);
            }
            return use_asset<AssetLogger<ImageAssetLoader>>(resource, window, app);
        }
        std::optional<ImageLoadResult> operator()(std::shared_ptr<RenderImage const> const& image) const { return image; }
        std::optional<ImageLoadResult> operator()(std::shared_ptr<platform::Image const> const& image) const
        {
            return use_asset<AssetLogger<ImageDecoder>>(image, window, app);
        }
        std::optional<ImageLoadResult> operator()(Custom const& custom) const
        {
            return custom ? (*custom)(window, app) : std::nullopt;
        }
    };
    return std::visit(Visitor{cache, window, app}, source_);
}

void release_decoded(ImageSource const& source, Window& window, App& app)
{
    std::shared_ptr<RenderImage const> frames;
    if (auto const* resource = std::get_if<Resource>(&source.variant())) {
        frames = forget_decoded<ImageAssetLoader>(*resource, app);
    } else if (auto const* image = std::get_if<std::shared_ptr<platform::Image const>>(&source.variant())) {
        frames = forget_decoded<ImageDecoder>(*image, app);
    }
    if (!frames) {
        return;  // not decoded, or decoded by its owner, who lets it go itself
    }
    // The window being updated cannot be updated again from here: it lets go itself.
    for (AnyWindowHandle const& handle : app.windows()) {
        (void)app.update_window_id<Window>(handle.window_id(), [&](Window& other, App&) { other.drop_image(*frames); });
    }
    window.drop_image(*frames);
}

}  // namespace vorn
