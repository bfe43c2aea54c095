#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "util/error.h"
#include "vorn/geometry/geometry.h"

namespace vorn {

struct ImageFrame;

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
// Where what the drawing of SVGs has to say is logged.
inline constexpr char const* svg_log_target = "vorn::svg_renderer";

util::Result<Pixmap> rasterize_tree(SvgTree const& tree, RasterSize size);

// A rasterised pixmap as an image frame: channels swapped to blue-green-red-alpha and colours
// divided by their alpha (images hold straight alpha, so half-transparent edges are not darkened
// a second time when drawn), in place.
ImageFrame straight_bgra_frame(Pixmap pixmap);

// One byte of coverage per pixel, rows top first: what an icon's tint is drawn through.
struct AlphaMask {
    Size<DevicePixels> size;
    std::vector<std::uint8_t> alpha;
};

// How an icon is drawn: `width` pixels wide, as high as the SVG's aspect ratio makes it.
util::Result<AlphaMask> icon_mask(SvgTree const& tree, std::int32_t width);
// How an SVG picture is drawn: at twice `scale`, so that it stays sharp on a display of scale 2.
util::Result<ImageFrame> picture_frame(SvgTree const& tree, float scale);

}  // namespace vorn
