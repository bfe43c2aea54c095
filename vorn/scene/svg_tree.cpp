// Parsing SVGs and rasterising them into pixmaps, masks and frames, through the SVG module.

#include "vorn/scene/svg_tree.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>

#include <string>

#include "util/log.h"
#include "util/try.h"
#include "vorn/scene/image.h"
#include "vorn/scene/svg_module/drawing.h"

namespace vorn {

namespace {

util::Error invalid_size() { return util::Error("SVG has an invalid size"); }

void keep_report(void* sink, char const* text, std::size_t size) { static_cast<std::string*>(sink)->assign(text, size); }

// librsvg draws filters on a pool of worker threads, one per core, which spin for a while after
// every use; the icons and pictures of a writing app are small and drawn once, so one worker is
// all they need, and the others only burn CPU. The pool reads its size when it starts, so this is
// set as the process starts, before any thread runs; a size the user chose is kept.
[[maybe_unused]] bool const one_svg_worker = setenv("RAYON_NUM_THREADS", "1", 0) == 0;

// What the straight value of one colour byte under alpha `a` is: the byte divided by a / 255,
// truncated and clamped, computed once for every pair instead of a division per byte.
struct StraightTable {
    std::array<std::array<std::uint8_t, 256>, 256> by_alpha{};
    StraightTable()
    {
        for (int a = 1; a < 256; ++a) {
            for (int v = 0; v < 256; ++v) {
                by_alpha[a][v] =
                    static_cast<std::uint8_t>(std::min(255.0f, std::trunc(float(v) / (float(a) / 255.0f))));
            }
        }
    }
};

}  // namespace

ImageFrame straight_bgra_frame(Pixmap pixmap)
{
    static StraightTable const table;
    std::vector<std::uint8_t>& px = pixmap.rgba;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        std::swap(px[i], px[i + 2]);
        std::uint8_t const a = px[i + 3];
        if (a != 0 && a != 255) {
            auto const& straight = table.by_alpha[a];
            px[i] = straight[px[i]];
            px[i + 1] = straight[px[i + 1]];
            px[i + 2] = straight[px[i + 2]];
        }
    }
    ImageFrame frame;
    frame.width = pixmap.width;
    frame.height = pixmap.height;
    frame.pixels = std::move(px);
    return frame;
}

struct SvgTree::Handle {
    svg_module::Drawing const* drawing = nullptr;
    void* document = nullptr;
    ~Handle()
    {
        if (document) {
            drawing->release(document);
        }
    }
};

SvgTree::SvgTree(std::unique_ptr<Handle> handle, Size<float> size) : handle_(std::move(handle)), size_(size) {}
SvgTree::~SvgTree() = default;
SvgTree::SvgTree(SvgTree&&) noexcept = default;

util::Result<SvgTree> SvgTree::parse(std::span<std::uint8_t const> bytes)
{
    auto drawing = util::module::table<svg_module::Drawing>(svg_module::module_name);
    ORLITH_TRY(drawing);
    std::string said;
    auto handle = std::make_unique<Handle>();
    handle->drawing = *drawing;
    double width = 0, height = 0;
    handle->document = (*drawing)->parse(bytes.data(), bytes.size(), &width, &height, &said, keep_report);
    if (!handle->document) {
        return util::fail(said);
    }
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        return std::unexpected(invalid_size());
    }
    return SvgTree(std::move(handle), {float(width), float(height)});
}

util::Result<Pixmap> rasterize_tree(SvgTree const& tree, RasterSize size)
{
    Size<float> natural = tree.size();
    float width = 0, height = 0;
    switch (size.kind) {
    case RasterSize::Kind::FitWidth:
        width = natural.width * (float(size.width) / natural.width);
        height = natural.height * (float(size.width) / natural.width);
        break;
    case RasterSize::Kind::Exact:
        width = float(size.width);
        height = float(size.height);
        break;
    case RasterSize::Kind::Scale:
        width = natural.width * size.factor;
        height = natural.height * size.factor;
        break;
    }
    if (width > svg_max_size) {
        util::log::warn(svg_log_target, "Attempted to render pixmap where width ({}) > MAX_SIZE ({})", width, svg_max_size);
    }
    if (height > svg_max_size) {
        util::log::warn(svg_log_target, "Attempted to render pixmap where height ({}) > MAX_SIZE ({})", height, svg_max_size);
    }
    float fit = std::min({svg_max_size / width, svg_max_size / height, 1.0f});
    width *= fit;
    height *= fit;
    if (!(width >= 1.0f) || !(height >= 1.0f) || width >= float(1u << 29) || height >= float(1u << 29)) {
        return std::unexpected(invalid_size());
    }
    auto w = static_cast<std::uint32_t>(width);
    auto h = static_cast<std::uint32_t>(height);

    // The module draws cairo's premultiplied 32-bit ARGB words: blue, green, red, alpha bytes here,
    // swapped into place after.
    Pixmap pixmap{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    std::string said;
    if (!tree.handle_->drawing->draw(tree.handle_->document, natural.width, natural.height, double(width) / natural.width,
                                     double(height) / natural.height, pixmap.rgba.data(), w, h, &said, keep_report)) {
        return util::fail(said);
    }
    for (std::size_t i = 0; i + 3 < pixmap.rgba.size(); i += 4) {
        std::swap(pixmap.rgba[i], pixmap.rgba[i + 2]);
    }
    return pixmap;
}

util::Result<AlphaMask> icon_mask(SvgTree const& tree, std::int32_t width)
{
    auto pixmap = rasterize_tree(tree, RasterSize::fit_width(width, 0));
    ORLITH_TRY(pixmap);
    AlphaMask mask{{DevicePixels(std::int32_t(pixmap->width)), DevicePixels(std::int32_t(pixmap->height))}, {}};
    mask.alpha.reserve(std::size_t(pixmap->width) * pixmap->height);
    for (std::size_t i = 3; i < pixmap->rgba.size(); i += 4) {
        mask.alpha.push_back(pixmap->rgba[i]);
    }
    return mask;
}

util::Result<ImageFrame> picture_frame(SvgTree const& tree, float scale)
{
    auto pixmap = rasterize_tree(tree, RasterSize::scale(scale * 2.0f));
    ORLITH_TRY(pixmap);
    return straight_bgra_frame(std::move(*pixmap));
}

}  // namespace vorn
