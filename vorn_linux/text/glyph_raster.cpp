// Glyph bitmaps: outlines are drawn with FreeType's anti-aliasing rasteriser into a bitmap that
// covers the glyph's raster bounds; colour emoji are scaled from their bitmap strike.

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <fmt/format.h>

#include "vorn_linux/text/glyph_raster.h"
#include "util/try.h"
#include "vorn_linux/text/linux_text_state.h"

namespace vorn_linux {

using vorn::Bounds;
using vorn::DevicePixels;
using vorn::RasterizedGlyph;
using vorn::RenderGlyphParams;

namespace {

// The strike closest to the wanted size, preferring larger ones (they scale down cleanly).
int best_strike(FT_Face face, float pixels)
{
    // With strikes of 32, 64 and 136 pixels and 40 wanted, 32 is too small and gives way to 64,
    // and 136 is then refused as larger than needed. With 200 wanted the choice climbs to 136. A
    // face without strikes yields 0, which FT_Select_Size then rejects.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        float size = static_cast<float>(face->available_sizes[i].y_ppem) / 64.0f;
        float current = static_cast<float>(face->available_sizes[best].y_ppem) / 64.0f;
        bool better = (current < pixels && size > current) || (size >= pixels && size < current);
        if (better) {
            best = i;
        }
    }
    return best;
}

// One glyph of a bitmap strike, in strike pixels. `pixels` points into the face's glyph slot, so
// it holds only until the next glyph is loaded on that face: keep the face mutex locked while
// using it.
struct StrikeGlyph {
    float scale = 1.0f;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    unsigned char const* pixels = nullptr;
};

util::Result<StrikeGlyph> load_strike_glyph(FT_Face face, RenderGlyphParams const& params)
{
    float pixels = params.font_size.value * params.scale_factor;
    int strike = best_strike(face, pixels);
    if (FT_Select_Size(face, strike) || FT_Load_Glyph(face, params.glyph_id.value, FT_LOAD_COLOR)) {
        return util::fail(fmt::format("colour glyph {} cannot be loaded", params.glyph_id.value));
    }
    FT_GlyphSlot slot = face->glyph;
    // `resample` reads four bytes per pixel, so any other pixel layout has to be turned away here.
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        return util::fail(fmt::format("glyph {} has no colour bitmap", params.glyph_id.value));
    }
    // y_ppem is in 64ths of a pixel. A glyph wanted at 34 pixels from a 136 pixel strike gets a
    // scale of 0.25.
    float strike_pixels = static_cast<float>(face->available_sizes[strike].y_ppem) / 64.0f;
    return StrikeGlyph{pixels / strike_pixels,      slot->bitmap_left,           slot->bitmap_top,
                       static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows), slot->bitmap.pitch,
                       slot->bitmap.buffer};
}

util::Result<void> load_outline(FT_Face face, RenderGlyphParams const& params)
{
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: size 13 at scale
    // factor 2 gives 1664. A size that rounds to 0 is raised to 1.
    auto size = static_cast<FT_F26Dot6>(std::lround(params.font_size.value * params.scale_factor * 64.0f));
    if (FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(size, 1), 72, 72) ||
        FT_Load_Glyph(face, params.glyph_id.value, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return util::fail(fmt::format("glyph {} cannot be loaded", params.glyph_id.value));
    }
    return {};
}

// Scales the strike's premultiplied pixels into the bounds and returns straight-alpha BGRA.
std::vector<std::uint8_t> resample(StrikeGlyph const& g, Bounds<DevicePixels> bounds)
{
    int width = bounds.size.width.value;
    int height = bounds.size.height.value;
    std::vector<float> sums(std::size_t(width) * std::size_t(height) * 4, 0.0f);
    if (g.scale < 1.0f) {
        // Shrinking: every source pixel adds to the device pixel its centre falls in.
        float area = g.scale * g.scale;
        for (int y = 0; y < g.rows; ++y) {
            for (int x = 0; x < g.width; ++x) {
                int dx = static_cast<int>(std::floor((static_cast<float>(g.left + x) + 0.5f) * g.scale)) - bounds.origin.x.value;
                // Strike rows count down from `top` above the baseline, while device y is 0 at the
                // baseline and grows downwards. With top 128 and scale 0.25, row 0 falls at
                // -31.875, in device row -32.
                int dy = static_cast<int>(std::floor((static_cast<float>(y - g.top) + 0.5f) * g.scale)) - bounds.origin.y.value;
                if (dx < 0 || dy < 0 || dx >= width || dy >= height) {
                    continue;
                }
                unsigned char const* src = g.pixels + std::ptrdiff_t(y) * g.pitch + x * 4;
                float* dst = &sums[(std::size_t(dy) * std::size_t(width) + std::size_t(dx)) * 4];
                for (int c = 0; c < 4; ++c) {
                    dst[c] += static_cast<float>(src[c]) * area;
                }
            }
        }
    } else {
        for (int dy = 0; dy < height; ++dy) {
            for (int dx = 0; dx < width; ++dx) {
                // Enlarging runs the other way, from device pixel to source pixel, so that no
                // device pixel is left as a gap. At scale 2 with origin -1 and left 0, dx 3 reads
                // source column 1, while dx 0 maps to -1 and stays transparent. Scale 1 also comes
                // through here.
                int x = static_cast<int>(std::floor((static_cast<float>(bounds.origin.x.value + dx) + 0.5f) / g.scale)) - g.left;
                int y = static_cast<int>(std::floor((static_cast<float>(bounds.origin.y.value + dy) + 0.5f) / g.scale)) + g.top;
                if (x < 0 || y < 0 || x >= g.width || y >= g.rows) {
                    continue;
                }
                unsigned char const* src = g.pixels + std::ptrdiff_t(y) * g.pitch + x * 4;
                float* dst = &sums[(std::size_t(dy) * std::size_t(width) + std::size_t(dx)) * 4];
                for (int c = 0; c < 4; ++c) {
                    dst[c] = static_cast<float>(src[c]);
                }
            }
        }
    }
    std::vector<std::uint8_t> out(sums.size());
    for (std::size_t i = 0; i < sums.size(); i += 4) {
        // At scale 0.3 up to 4 by 4 source pixels can meet in one device pixel, weighing 1.44
        // together, so an opaque sum reaches 367 and must be capped before it is narrowed to a
        // byte.
        float alpha = std::min(sums[i + 3], 255.0f);
        out[i + 3] = static_cast<std::uint8_t>(std::lround(alpha));
        for (std::size_t c = 0; c < 3; ++c) {
            // Alpha 128 with a premultiplied 64 gives 127. Fully transparent pixels become 0,
            // which avoids a division by zero.
            float straight = alpha > 0.0f ? sums[i + c] * 255.0f / alpha : 0.0f;
            out[i + c] = static_cast<std::uint8_t>(std::min(255.0f, std::floor(straight)));
        }
    }
    return out;
}

}  // namespace

Bounds<DevicePixels> padded_raster_bounds(Bounds<float> box)
{
    auto left = static_cast<std::int32_t>(std::floor(box.origin.x));
    // Flipping y turns the box's upper edge into the smaller value. A box from x 0.5 to 6.2 and y
    // -1.3 to 7.4 has the corners (0, -8) and (7, 2), giving origin (-1, -9) and size 9 by 12 once
    // padded.
    auto top = static_cast<std::int32_t>(std::floor(-(box.origin.y + box.size.height)));
    auto right = static_cast<std::int32_t>(std::ceil(box.origin.x + box.size.width));
    auto bottom = static_cast<std::int32_t>(std::ceil(-box.origin.y));
    return {{DevicePixels(left - 1), DevicePixels(top - 1)}, {DevicePixels(right - left + 2), DevicePixels(bottom - top + 2)}};
}

util::Result<Bounds<DevicePixels>> LinuxTextSystem::glyph_raster_bounds(RenderGlyphParams const& params)
{
    std::shared_lock lock(mutex_);
    FontFace& f = face(params.font_id);
    // Setting the size and loading a glyph change the face, so its lock is held until the slot has
    // been read. The system's lock is taken first, here and in `rasterize_glyph`; keep that order.
    std::lock_guard face_lock(f.mutex());
    FT_Face ft = f.ft();
    if (f.is_color()) {
        auto g = load_strike_glyph(ft, params);
        ORLITH_TRY(g);
        if (g->width == 0 || g->rows == 0) {
            return Bounds<DevicePixels>{};
        }
        // The strike's bitmap sits with its top `top` pixels above the baseline.
        return padded_raster_bounds({{static_cast<float>(g->left) * g->scale, static_cast<float>(g->top - g->rows) * g->scale},
                                     {static_cast<float>(g->width) * g->scale, static_cast<float>(g->rows) * g->scale}});
    }
    if (auto loaded = load_outline(ft, params); !loaded) {
        return std::unexpected(loaded.error());
    }
    FT_Outline& outline = ft->glyph->outline;
    if (outline.n_points == 0) {
        // Nothing to draw (a space): empty bounds, so painting skips it.
        return Bounds<DevicePixels>{};
    }
    FT_BBox box;
    // The control box also spans the curves' control points, so it may be larger than the ink but
    // never cuts into it.
    FT_Outline_Get_CBox(&outline, &box);
    return padded_raster_bounds({{static_cast<float>(box.xMin) / 64.0f, static_cast<float>(box.yMin) / 64.0f},
                                 {static_cast<float>(box.xMax - box.xMin) / 64.0f, static_cast<float>(box.yMax - box.yMin) / 64.0f}});
}

util::Result<RasterizedGlyph> LinuxTextSystem::rasterize_glyph(RenderGlyphParams const& params,
                                                               Bounds<DevicePixels> bounds)
{
    // Blank glyphs get empty bounds from `glyph_raster_bounds`, so callers have to skip them
    // before asking for a bitmap.
    if (bounds.size.width.value <= 0 || bounds.size.height.value <= 0) {
        return util::fail("glyph bounds are empty");
    }
    std::shared_lock lock(mutex_);
    FontFace& f = face(params.font_id);
    std::lock_guard face_lock(f.mutex());
    FT_Face ft = f.ft();
    if (params.is_emoji && f.is_color()) {
        auto g = load_strike_glyph(ft, params);
        ORLITH_TRY(g);
        return RasterizedGlyph{bounds.size, resample(*g, bounds)};
    }

    // A sub-pixel shift can push ink past the right or bottom edge, so the bitmap gains a column
    // or row there. The size returned below can therefore exceed `bounds.size`.
    int width = bounds.size.width.value + (params.subpixel_variant.x != 0 ? 1 : 0);
    int height = bounds.size.height.value + (params.subpixel_variant.y != 0 ? 1 : 0);
    if (auto loaded = load_outline(ft, params); !loaded) {
        return std::unexpected(loaded.error());
    }
    FT_Outline& outline = ft->glyph->outline;
    if (params.dilation > 0) {
        // Light text on a dark ground reads thin; thicken it a little, a sixteenth of a pixel a step.
        FT_Outline_Embolden(&outline, params.dilation * 4);
    }
    // Put the bounds' top-left corner at the bitmap's top-left, shifted by the sub-pixel variant in
    // quarter pixels.
    FT_Outline_Translate(&outline, -bounds.origin.x.value * 64 + params.subpixel_variant.x * 16,
                         (bounds.origin.y.value + height) * 64 - params.subpixel_variant.y * 16);
    // FreeType draws into this buffer without clearing it, so it starts at zero, meaning no
    // coverage.
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height), 0);
    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(height);
    bitmap.width = static_cast<unsigned>(width);
    // A positive pitch puts the top row first; being equal to the width, it leaves no padding
    // between rows of one byte per pixel.
    bitmap.pitch = width;
    bitmap.buffer = pixels.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(state_->library, &outline, &bitmap)) {
        return util::fail(fmt::format("glyph {} cannot be rasterised", params.glyph_id.value));
    }
    return RasterizedGlyph{{DevicePixels(width), DevicePixels(height)}, std::move(pixels)};
}

}  // namespace vorn_linux
