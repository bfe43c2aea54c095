#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "util/error.h"
#include "vorn/geometry/geometry.h"
#include "vorn/scene/svg_tree.h"

namespace vorn {

class AssetSource;
class RenderImage;

// Turns SVG documents into pixels on the CPU: alpha masks for icons (tinted sprites) and full
// colour frames for SVG pictures. What the asset source carries already drawn is taken as it is,
// so that the common icons never need an SVG parsed. Shared between the main thread and
// background loads.
class SvgRenderer {
public:
    explicit SvgRenderer(std::shared_ptr<AssetSource> asset_source);

    // None when the asset does not exist. The mask follows the SVG's aspect ratio at the requested
    // width, so its height may differ from the requested one.
    util::Result<std::optional<AlphaMask>> render_alpha_mask(std::string_view path, Size<DevicePixels> size,
                                                             std::optional<std::span<std::uint8_t const>> bytes) const;
    // One blue-green-red-alpha frame (straight alpha) at twice `scale`, with scale factor 2.
    util::Result<std::shared_ptr<RenderImage const>> render_single_frame(std::span<std::uint8_t const> bytes,
                                                                         float scale) const;
    // The asset at `path` as its single frame, when the asset source carries it drawn; else null.
    std::shared_ptr<RenderImage const> carried_picture(std::string_view path) const;

    // The asset paths of the two faces SVG text may use besides the system's.
    static constexpr std::string_view bundled_fonts[2] = {"fonts/orlith-sans/OrlithSans-Regular.ttf",
                                                          "fonts/orlith-mono/OrlithMono-Regular.ttf"};

private:
    void load_bundled_fonts_once(std::span<std::uint8_t const> svg) const;

    std::shared_ptr<AssetSource> asset_source_;
    struct FontsOnce;
    std::shared_ptr<FontsOnce> fonts_;
};

}  // namespace vorn
