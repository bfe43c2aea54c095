// Parsing SVGs and rasterising them into pixmaps, masks and frames.

#include "vorn/scene/svg_tree.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "util/log.h"
#include "util/try.h"
#include "vorn/scene/image.h"

namespace vorn {

namespace {

util::Error invalid_size() { return util::Error("SVG has an invalid size"); }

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
    RsvgHandle* handle = nullptr;
    ~Handle()
    {
        if (handle) {
            g_object_unref(handle);
        }
    }
};

SvgTree::SvgTree(std::unique_ptr<Handle> handle, Size<float> size) : handle_(std::move(handle)), size_(size) {}
SvgTree::~SvgTree() = default;
SvgTree::SvgTree(SvgTree&&) noexcept = default;

util::Result<SvgTree> SvgTree::parse(std::span<std::uint8_t const> bytes)
{
    // A handle made from bytes has no base location, so librsvg refuses every external reference
    // (files, other documents, images by URL); only data: URLs inside the document load.
    GError* error = nullptr;
    GInputStream* stream = g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
    RsvgHandle* raw = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(stream);
    if (!raw) {
        std::string message = error ? error->message : "the SVG could not be parsed";
        g_clear_error(&error);
        return util::fail(message);
    }
    auto handle = std::make_unique<Handle>();
    handle->handle = raw;
    rsvg_handle_set_dpi(raw, 96.0);
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(raw, &width, &height)) {
        gboolean has_viewbox = FALSE;
        RsvgRectangle viewbox{};
        rsvg_handle_get_intrinsic_dimensions(raw, nullptr, nullptr, nullptr, nullptr, &has_viewbox, &viewbox);
        if (!has_viewbox) {
            return std::unexpected(invalid_size());
        }
        width = viewbox.width;
        height = viewbox.height;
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

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return util::fail(fmt::format("no {}×{} pixmap can be made", w, h));
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, double(width) / natural.width, double(height) / natural.height);
    RsvgRectangle viewport{0, 0, natural.width, natural.height};
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(tree.handle_->handle, cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (!ok) {
        std::string message = error ? error->message : "the SVG could not be rendered";
        g_clear_error(&error);
        cairo_surface_destroy(surface);
        return util::fail(message);
    }

    // Cairo keeps premultiplied 32-bit ARGB words: blue, green, red, alpha bytes here.
    Pixmap pixmap{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    unsigned char const* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (std::uint32_t y = 0; y < h; ++y) {
        unsigned char const* row = data + std::size_t(y) * std::size_t(stride);
        std::uint8_t* out = pixmap.rgba.data() + std::size_t(y) * w * 4;
        for (std::uint32_t x = 0; x < w; ++x) {
            out[x * 4 + 0] = row[x * 4 + 2];
            out[x * 4 + 1] = row[x * 4 + 1];
            out[x * 4 + 2] = row[x * 4 + 0];
            out[x * 4 + 3] = row[x * 4 + 3];
        }
    }
    cairo_surface_destroy(surface);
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
