#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "util/error.h"
#include "vorn/geometry/geometry.h"

namespace vorn {

class AssetSource;
class RenderImage;

// How big to rasterise a parsed SVG.
struct RasterSize {
    enum class Kind : std::uint8_t { FitWidth, Exact, Scale };
    Kind kind = Kind::Scale;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float factor = 1.0f;

    static RasterSize fit_width(std::int32_t width, std::int32_t height) { return {Kind::FitWidth, width, height, 1.0f}; }
    static RasterSize exact(std::int32_t width, std::int32_t height) { return {Kind::Exact, width, height, 1.0f}; }
    static RasterSize scale(float factor) { return {Kind::Scale, 0, 0, factor}; }
};

// Premultiplied red-green-blue-alpha pixels, rows top first.
struct Pixmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// An SVG document parsed once; rasterised at any size.
class SvgTree {
public:
    ~SvgTree();
    SvgTree(SvgTree&&) noexcept;
    // Parses with external references and file loading refused: an SVG can only draw what it holds.
    static util::Result<SvgTree> parse(std::span<std::uint8_t const> bytes);
    Size<float> size() const { return size_; }

    struct Handle;

private:
    SvgTree(std::unique_ptr<Handle> handle, Size<float> size);
    std::unique_ptr<Handle> handle_;
    Size<float> size_;
    friend util::Result<Pixmap> rasterize_tree(SvgTree const& tree, RasterSize size);
};

inline constexpr float svg_max_size = 8192.0f;

util::Result<Pixmap> rasterize_tree(SvgTree const& tree, RasterSize size);

struct ImageFrame;
// A rasterised pixmap as an image frame: channels swapped to blue-green-red-alpha and colours
// divided by their alpha (images hold straight alpha, so half-transparent edges are not darkened
// a second time when drawn), in place.
ImageFrame straight_bgra_frame(Pixmap pixmap);

// Turns SVG documents into pixels on the CPU: alpha masks for icons (tinted sprites) and full
// colour frames for SVG pictures. Shared between the main thread and background loads.
class SvgRenderer {
public:
    explicit SvgRenderer(std::shared_ptr<AssetSource> asset_source);

    struct AlphaMask {
        Size<DevicePixels> size;
        std::vector<std::uint8_t> alpha;
    };
    // None when the asset does not exist. The mask follows the SVG's aspect ratio at the requested
    // width, so its height may differ from the requested one.
    util::Result<std::optional<AlphaMask>> render_alpha_mask(std::string_view path, Size<DevicePixels> size,
                                                             std::optional<std::span<std::uint8_t const>> bytes) const;
    // One blue-green-red-alpha frame (straight alpha) at twice `scale`, with scale factor 2.
    util::Result<std::shared_ptr<RenderImage const>> render_single_frame(std::span<std::uint8_t const> bytes,
                                                                         float scale) const;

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
