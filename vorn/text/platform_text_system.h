#pragma once

// What the framework asks of the platform's fonts: loading families and font files, metrics and
// glyph questions in font units, shaping a line of font runs, and rasterising single glyphs.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "util/error.h"
#include "vorn/scene/asset_source.h"
#include "vorn/text/font.h"
#include "vorn/text/line_layout.h"

namespace vorn {

// Where the platform reports characters that no font could draw.
class MissingGlyphSink {
public:
    virtual ~MissingGlyphSink() = default;
    virtual void report(MissingGlyph glyph) = 0;
};

// A rasterised glyph: its size and its bytes (one coverage byte per pixel, or blue-green-red-alpha
// with straight alpha for a colour glyph).
using RasterizedGlyph = std::pair<Size<DevicePixels>, std::vector<std::uint8_t>>;

class PlatformTextSystem {
public:
    virtual ~PlatformTextSystem() = default;

    // Font files in memory: borrowed bytes that live as long as the program, or owned bytes.
    virtual util::Result<void> add_fonts(std::vector<AssetData> fonts) = 0;
    virtual void set_missing_glyph_sink(std::shared_ptr<MissingGlyphSink> sink) = 0;
    virtual std::vector<SharedString> all_font_names() = 0;
    virtual util::Result<FontId> font_id(Font const& font) = 0;
    virtual void prewarm_fonts() = 0;
    virtual FontMetrics font_metrics(FontId font_id) = 0;
    // The glyph's box in font units, y up.
    virtual util::Result<Bounds<float>> typographic_bounds(FontId font_id, GlyphId glyph_id) = 0;
    // The glyph's advance in font units.
    virtual util::Result<Size<float>> advance(FontId font_id, GlyphId glyph_id) = 0;
    virtual std::optional<GlyphId> glyph_for_char(FontId font_id, char32_t c) = 0;
    virtual util::Result<Bounds<DevicePixels>> glyph_raster_bounds(RenderGlyphParams const& params) = 0;
    virtual util::Result<RasterizedGlyph> rasterize_glyph(RenderGlyphParams const& params,
                                                          Bounds<DevicePixels> raster_bounds) = 0;
    // Runs cover `text` consecutively and end on character boundaries.
    virtual LineLayout layout_line(std::string_view text, Pixels font_size, std::span<FontRun const> runs) = 0;
    virtual TextRenderingMode recommended_rendering_mode(FontId font_id, Pixels font_size) = 0;
    // How much to thicken glyphs drawn in this colour, 0 to 4: light text on dark grounds looks thin.
    virtual std::uint8_t glyph_dilation_for_color(Hsla color) = 0;
};

// The dilation of a text colour from its luminance: dark text 0, white text 4.
std::uint8_t dilation_for_luminance(Hsla color);

}  // namespace vorn
