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

namespace vorn_linux {

class FontFace;

class LinuxTextSystem final : public vorn::PlatformTextSystem {
public:
    explicit LinuxTextSystem(FontconfigFonts installed);
    ~LinuxTextSystem() override;

    util::Result<void> add_fonts(std::vector<vorn::AssetData> fonts) override;
    void set_missing_glyph_sink(std::shared_ptr<vorn::MissingGlyphSink> sink) override;
    std::vector<util::SharedString> all_font_names() override;
    util::Result<vorn::FontId> font_id(vorn::Font const& font) override;
    void prewarm_fonts() override {}
    vorn::FontMetrics font_metrics(vorn::FontId font_id) override;
    util::Result<vorn::Bounds<float>> typographic_bounds(vorn::FontId font_id, vorn::GlyphId glyph_id) override;
    util::Result<vorn::Size<float>> advance(vorn::FontId font_id, vorn::GlyphId glyph_id) override;
    std::optional<vorn::GlyphId> glyph_for_char(vorn::FontId font_id, char32_t c) override;
    util::Result<vorn::Bounds<vorn::DevicePixels>> glyph_raster_bounds(vorn::RenderGlyphParams const& params) override;
    util::Result<vorn::RasterizedGlyph> rasterize_glyph(vorn::RenderGlyphParams const& params,
                                                        vorn::Bounds<vorn::DevicePixels> raster_bounds) override;
    vorn::LineLayout layout_line(std::string_view text, vorn::Pixels font_size,
                                 std::span<vorn::FontRun const> runs) override;
    vorn::TextRenderingMode recommended_rendering_mode(vorn::FontId, vorn::Pixels) override
    {
        return vorn::TextRenderingMode::Grayscale;
    }
    std::uint8_t glyph_dilation_for_color(vorn::Hsla color) override { return vorn::dilation_for_luminance(color); }

    // The PostScript name of a loaded face (tests and diagnostics).
    std::string postscript_name(vorn::FontId font_id);
    std::string family_name(vorn::FontId font_id);

    // The family a name stands for: the framework's and the application's aliases name the faces
    // the application carries.
    static std::string_view alias_for(std::string_view family);

private:
    struct State;
    FontFace& face(vorn::FontId font_id) const;
    util::Result<std::vector<vorn::FontId>> load_family(vorn::FontKey const& key);
    util::Result<vorn::FontId> select(vorn::Font const& font);
    std::optional<vorn::FontId> fallback_face(vorn::FontId primary, char32_t c, bool color);
    vorn::FontId face_for_char(vorn::FontId primary, char32_t c, char32_t next, std::optional<vorn::FontId> previous);
    void shape_segment(vorn::LineLayout& layout, vorn::FontId font_id, FontFace const& primary, std::string_view text,
                       std::size_t start, std::size_t end, vorn::Pixels font_size, float letter_spacing, float& pen);

    std::unique_ptr<State> state_;
    mutable std::shared_mutex mutex_;
};

// The platform text system over the user's fontconfig configuration.
util::Result<std::shared_ptr<LinuxTextSystem>> make_linux_text_system();

}  // namespace vorn_linux
