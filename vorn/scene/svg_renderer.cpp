// The masks of icons and the frames of SVG pictures: carried ones as they are, others drawn.

#include "vorn/scene/svg_renderer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fontconfig/fontconfig.h>

#include "util/log.h"
#include "util/try.h"
#include "vorn/scene/asset_source.h"
#include "vorn/scene/image.h"

namespace vorn {

namespace {

// Works for each alternative of the variant through its `data()` and `size()`. The span borrows,
// so `data` has to outlive it.
std::span<std::uint8_t const> bytes_of(AssetData const& data)
{
    return std::visit([](auto const& b) { return std::span<std::uint8_t const>(b.data(), b.size()); }, data);
}

}  // namespace

// Held through a shared pointer, so copies of a renderer share one flag and the fonts are loaded
// once among them.
struct SvgRenderer::FontsOnce {
    std::once_flag once;
};

// `asset_source` may be null: the methods check it before use, and a lookup by path then finds
// nothing.
SvgRenderer::SvgRenderer(std::shared_ptr<AssetSource> asset_source)
    : asset_source_(std::move(asset_source)), fonts_(std::make_shared<FontsOnce>())
{
}

// The bundled faces join fontconfig's application fonts the first time an SVG with text is drawn,
// so SVGs without text never pay for it. fontconfig reads fonts by path, so the bytes go into an
// anonymous memory file that stays open for the life of the process.
void SvgRenderer::load_bundled_fonts_once(std::span<std::uint8_t const> svg) const
{
    // A plain byte search, much cheaper than a parse. "<text" finds ordinary text elements and
    // ":text" those with a namespace prefix, as in "<svg:text". A chance match merely loads the
    // fonts sooner than needed.
    std::string_view text(reinterpret_cast<char const*>(svg.data()), svg.size());
    if (text.find("<text") == std::string_view::npos && text.find(":text") == std::string_view::npos) {
        return;
    }
    // Threads arriving together wait here until the first has finished, so none draws text with
    // the fonts half loaded. Failures inside are logged, not thrown, so the flag is still set and
    // they are not tried again.
    std::call_once(fonts_->once, [this] {
        for (std::string_view path : bundled_fonts) {
            // Without a source this is a success holding nothing, which takes the "not found"
            // branch below. Either failure skips just this face and goes on to the next.
            auto loaded = asset_source_ ? asset_source_->load(path) : util::Result<std::optional<AssetData>>(std::nullopt);
            if (!loaded) {
                util::log::warn(svg_log_target, "Failed to load bundled font {}: {}", path, loaded.error());
                continue;
            }
            if (!*loaded) {
                util::log::warn(svg_log_target, "Bundled font not found: {}", path);
                continue;
            }
            auto bytes = bytes_of(**loaded);
            int fd = memfd_create("vorn-svg-font", MFD_CLOEXEC);
            if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
                util::log::warn(svg_log_target, "Failed to load bundled font {}: {}", path, std::strerror(errno));
                if (fd >= 0) {
                    close(fd);
                }
                continue;
            }
            // For descriptor 7 this is "/proc/self/fd/7". The path resolves only while the
            // descriptor is open, which is why it is closed on failure alone.
            std::string fd_path = fmt::format("/proc/self/fd/{}", fd);
            if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<FcChar8 const*>(fd_path.c_str()))) {
                util::log::warn(svg_log_target, "Failed to load bundled font {}: {}", path, "not a font fontconfig reads");
                close(fd);
            }
        }
    });
}

util::Result<std::optional<AlphaMask>> SvgRenderer::render_alpha_mask(std::string_view path, Size<DevicePixels> size,
                                                                      std::optional<std::span<std::uint8_t const>> bytes) const
{
    // The height is used for nothing but this check; the width alone decides the size of the mask.
    if (size.width.value == 0 || size.height.value == 0) {
        return util::fail("can't render at a zero size");
    }
    // Declared outside the branch because `bytes` will point into it, and has to stay valid until
    // the parse below is done.
    std::optional<AssetData> owned;
    // Bytes handed in by the caller are always drawn: neither the carried masks nor the asset
    // source is consulted for them.
    if (!bytes) {
        if (asset_source_) {
            // Looked up by path and width together, so the same icon at a width that is not
            // carried goes on to be loaded and drawn.
            if (std::optional<CarriedDrawing> const carried = asset_source_->carried_mask(path, size.width.value)) {
                return AlphaMask{{DevicePixels(std::int32_t(carried->width)), DevicePixels(std::int32_t(carried->height))},
                                 {carried->bytes.begin(), carried->bytes.end()}};
            }
        }
        auto loaded = asset_source_ ? asset_source_->load(path) : util::Result<std::optional<AssetData>>(std::nullopt);
        ORLITH_TRY(loaded);
        // A missing asset is a success without a mask, while a failed load has already returned
        // its error above.
        if (!*loaded) {
            return std::nullopt;
        }
        owned = std::move(**loaded);
        bytes = bytes_of(*owned);
        // What to carry next, when a session's common icons still reach the renderer.
        util::log::debug(svg_log_target, "drawn, not carried: {} at {} pixels wide", path, size.width.value);
    }
    // Has to run before the mask is drawn, or the text could not use the bundled faces.
    load_bundled_fonts_once(*bytes);
    auto tree = SvgTree::parse(*bytes);
    ORLITH_TRY(tree);
    auto mask = icon_mask(*tree, size.width.value);
    ORLITH_TRY(mask);
    return std::move(*mask);
}

util::Result<std::shared_ptr<RenderImage const>> SvgRenderer::render_single_frame(std::span<std::uint8_t const> bytes,
                                                                                  float scale) const
{
    load_bundled_fonts_once(bytes);
    auto tree = SvgTree::parse(bytes);
    ORLITH_TRY(tree);
    auto frame = picture_frame(*tree, scale);
    ORLITH_TRY(frame);
    std::vector<ImageFrame> frames;
    frames.push_back(std::move(*frame));
    // The 2 matches the doubling in `picture_frame`: a 24 wide SVG at scale 1 becomes 48 pixels,
    // shown as 24 units. Changing one without the other changes the size at which pictures appear.
    return std::make_shared<RenderImage const>(std::move(frames), 2.0f);
}

std::shared_ptr<RenderImage const> SvgRenderer::carried_picture(std::string_view path) const
{
    std::optional<CarriedDrawing> const carried = asset_source_ ? asset_source_->carried_picture(path) : std::nullopt;
    if (!carried) {
        return nullptr;
    }
    ImageFrame frame;
    frame.width = carried->width;
    frame.height = carried->height;
    // Copied without conversion, so the carried bytes must already be in the layout
    // `render_single_frame` produces: blue-green-red-alpha with straight alpha, drawn for scale
    // factor 2.
    frame.pixels.assign(carried->bytes.begin(), carried->bytes.end());
    std::vector<ImageFrame> frames;
    frames.push_back(std::move(frame));
    return std::make_shared<RenderImage const>(std::move(frames), 2.0f);
}

}  // namespace vorn
