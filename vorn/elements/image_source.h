#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "vorn/assets/image_bytes.h"
#include "vorn/assets/resource.h"
#include "vorn/base/callback.h"
#include "vorn/elements/image_cache.h"

namespace vorn {

class App;
class Window;

// Where an image element's picture comes from.
class ImageSource {
public:
    // A function of the caller's; the framework neither caches nor wraps its answers.
    using Custom = std::shared_ptr<Callback<std::optional<ImageLoadResult>(Window&, App&)>>;
    using Variant = std::variant<Resource, std::shared_ptr<RenderImage const>, std::shared_ptr<platform::Image const>, Custom>;

    ImageSource(Resource resource) : source_(std::move(resource)) {}
    ImageSource(std::shared_ptr<RenderImage const> image) : source_(std::move(image)) {}
    ImageSource(std::shared_ptr<platform::Image const> image) : source_(std::move(image)) {}
    ImageSource(Custom custom) : source_(std::move(custom)) {}
    // An absolute URL becomes a `Uri` resource; any other text, a file-system path included, is the
    // path of an embedded asset.
    ImageSource(std::string_view text);
    ImageSource(char const* text) : ImageSource(std::string_view(text)) {}

    Variant const& variant() const { return source_; }

    // Nothing while the picture loads, then the picture or why it failed. Called while a view of
    // `window` renders: the view is notified when a load through the asset cache finishes.
    std::optional<ImageLoadResult> use_data(AnyImageCache const* cache, Window& window, App& app) const;

private:
    Variant source_;
};

// Lets the decoded pixels of the source's picture go while nothing shows it, from the asset cache
// and from the atlas of `window` and of every other window: the next element to show it decodes
// it again. Only what the asset cache decoded (a resource or a platform image) is let go.
void release_decoded(ImageSource const& source, Window& window, App& app);

// Whether the text is an absolute URL as the URL standard parses one without a base: a scheme,
// and for the schemes with hosts (other than file) a host.
bool is_absolute_url(std::string_view text);

}  // namespace vorn
