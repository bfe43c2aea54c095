#pragma once

// The platform text system of Linux: font families from memory and from fontconfig, faces matched
// by the CSS rules, lines shaped with HarfBuzz with a fallback face for every character the font
// lacks, and glyphs rasterised with FreeType (colour emoji from their bitmap strikes).

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "vorn/text/platform_text_system.h"
#include "vorn_linux/text/fontconfig_fonts.h"

typedef struct hb_buffer_t hb_buffer_t;

namespace vorn {

class FontFace;

class LinuxTextSystem final : public PlatformTextSystem {
public:
    explicit LinuxTextSystem(FontconfigFonts installed);
    ~LinuxTextSystem() override;

    util::Result<void> add_fonts(std::vector<AssetData> fonts) override;
    void set_missing_glyph_sink(std::shared_ptr<MissingGlyphSink> sink) override;
    std::vector<SharedString> all_font_names() override;
    util::Result<FontId> font_id(Font const& font) override;
    void prewarm_fonts() override {}
    FontMetrics font_metrics(FontId font_id) override;
    util::Result<Bounds<float>> typographic_bounds(FontId font_id, GlyphId glyph_id) override;
    util::Result<Size<float>> advance(FontId font_id, GlyphId glyph_id) override;
    std::optional<GlyphId> glyph_for_char(FontId font_id, char32_t c) override;
    util::Result<Bounds<DevicePixels>> glyph_raster_bounds(RenderGlyphParams const& params) override;
    util::Result<RasterizedGlyph> rasterize_glyph(RenderGlyphParams const& params,
                                                  Bounds<DevicePixels> raster_bounds) override;
    LineLayout layout_line(std::string_view text, Pixels font_size, std::span<FontRun const> runs) override;
    TextRenderingMode recommended_rendering_mode(FontId, Pixels) override { return TextRenderingMode::Grayscale; }
    std::uint8_t glyph_dilation_for_color(Hsla color) override { return dilation_for_luminance(color); }

    // The PostScript name of a loaded face (tests and diagnostics).
    std::string postscript_name(FontId font_id);
    std::string family_name(FontId font_id);

    // The family a name stands for: the framework's and the application's aliases name the faces
    // the application carries.
    static std::string_view alias_for(std::string_view family);

private:
    struct State;
    FontFace& face(FontId font_id) const;
    util::Result<std::vector<FontId>> load_family(FontKey const& key);
    util::Result<FontId> select(Font const& font);
    std::optional<FontId> fallback_face(FontId primary, char32_t c, bool color);
    FontId face_for_char(FontId primary, char32_t c, char32_t next, std::optional<FontId> previous);
    void shape_segment(LineLayout& layout, FontId font_id, FontFace const& primary, std::string_view text,
                       std::size_t start, std::size_t end, Pixels font_size, float letter_spacing, float& pen);

    std::unique_ptr<State> state_;
    mutable std::shared_mutex mutex_;
};

// The platform text system over the user's fontconfig configuration.
util::Result<std::shared_ptr<LinuxTextSystem>> make_linux_text_system();

}  // namespace vorn
