/*
 * Stands in for a real font backend with results that follow by arithmetic from the characters and
 * the font size. A font resolves by family and weight to a small id, a glyph id is the code point
 * itself, and layout turns each decoded character into one glyph while a pen moves right. Tests
 * hold the same instance that the text system uses, so they can change its family lists beforehand
 * and read its counters and recorded runs afterwards. The two helpers at the end build a font and
 * a run on a family that resolves by default.
 */
#pragma once

// A platform text system with fixed, easy metrics, so that layout, wrapping and painting can be
// checked to the pixel: every character is one em wide (combining marks zero), an em is 1000 units,
// the ascent is 0.75 em and the descent 0.25 em. It counts the calls the caches should save.

#include <map>
#include <set>
#include <string>

#include "util/utf8.h"
#include "vorn/text/platform_text_system.h"

namespace vorn::testing {

class FakeTextPlatform final : public PlatformTextSystem {
public:
    std::set<std::string> families{".ArdoMono", ".ArdoSans", "Sans"};
    // Unsorted and with "Sans" twice, so callers must cope with both. It is independent of
    // families: "Mono" and "Alpha" are listed here but do not resolve.
    std::vector<std::string> listed_names{"Sans", "Mono", "Sans", "Alpha"};
    int font_id_calls = 0;
    int layout_calls = 0;
    std::vector<std::vector<FontRun>> laid_out_runs;

    util::Result<void> add_fonts(std::vector<AssetData> fonts) override
    {
        // An empty list is the failing case; any other list adds the one family "Added", whatever
        // its bytes hold.
        if (fonts.empty()) {
            return util::fail("nothing to add");
        }
        families.insert("Added");
        return {};
    }
    void set_missing_glyph_sink(std::shared_ptr<MissingGlyphSink>) override {}
    std::vector<SharedString> all_font_names() override
    {
        std::vector<SharedString> names;
        for (auto const& n : listed_names) {
            names.emplace_back(n);
        }
        return names;
    }
    util::Result<FontId> font_id(Font const& font) override
    {
        // Counted before the lookup, so failed lookups count too.
        ++font_id_calls;
        if (!families.contains(std::string(font.family.view()))) {
            return util::fail("no font family named '" + std::string(font.family.view()) + "'");
        }
        auto key = std::pair{std::string(font.family.view()), font.weight};
        // The size is read before the insertion, so the first pair gets id 0 and the next new one
        // id 1. A known pair keeps its id. Style is not in the key, so italic and upright share
        // one.
        auto [it, inserted] = ids_.emplace(key, FontId{ids_.size()});
        return it->second;
    }
    void prewarm_fonts() override {}
    FontMetrics font_metrics(FontId) override
    {
        FontMetrics m;
        m.units_per_em = 1000;
        m.ascent = 750;
        m.descent = -250;
        // The box is 0.6 em wide, narrower than the one em advance: 9.6 against 16 pixels at size
        // 16.
        m.bounding_box = {{0, -250}, {600, 1000}};
        return m;
    }
    util::Result<Bounds<float>> typographic_bounds(FontId, GlyphId) override { return Bounds<float>{{0, 0}, {500, 700}}; }
    util::Result<Size<float>> advance(FontId, GlyphId glyph) override
    {
        return Size<float>{is_mark(glyph.value) ? 0.0f : 1000.0f, 0.0f};
    }
    std::optional<GlyphId> glyph_for_char(FontId, char32_t c) override
    {
        if (c >= 0x4E00) {
            return std::nullopt;
        }
        return GlyphId{static_cast<std::uint32_t>(c)};
    }
    util::Result<Bounds<DevicePixels>> glyph_raster_bounds(RenderGlyphParams const&) override
    {
        return Bounds<DevicePixels>{{DevicePixels(0), DevicePixels(-10)}, {DevicePixels(8), DevicePixels(12)}};
    }
    util::Result<RasterizedGlyph> rasterize_glyph(RenderGlyphParams const&, Bounds<DevicePixels> bounds) override
    {
        return RasterizedGlyph{bounds.size, std::vector<std::uint8_t>(std::size_t(bounds.size.width.value * bounds.size.height.value), 255)};
    }
    LineLayout layout_line(std::string_view text, Pixels font_size, std::span<FontRun const> runs) override
    {
        ++layout_calls;
        // Copied, because the span need not outlive the call.
        laid_out_runs.emplace_back(runs.begin(), runs.end());
        LineLayout layout;
        layout.font_size = font_size;
        layout.len = text.size();
        layout.ascent = font_size * 0.75f;
        layout.descent = font_size * 0.25f;
        float x = 0;
        float last_x = 0;
        std::size_t offset = 0;
        for (auto const& run : runs) {
            // Neighbouring runs of one font share a shaped run, even when their letter spacing
            // differs.
            if (layout.runs.empty() || layout.runs.back().font_id != run.font_id) {
                layout.runs.push_back({run.font_id, {}});
            }
            for (std::size_t i = offset; i < offset + run.len;) {
                auto d = util::utf8::decode_lossy(text, i);
                // A mark sits over the character before it, as a shaper places it.
                float at = is_mark(d.c) ? last_x : x;
                // The index is a byte offset, not a character count: "ab", a two-byte mark and "c"
                // give 0, 1, 2 and 4.
                layout.runs.back().glyphs.push_back({GlyphId{static_cast<std::uint32_t>(d.c)}, {px(at), px(0)}, i, d.c >= 0x1F300});
                if (!is_mark(d.c)) {
                    last_x = x;
                    // Letter spacing is a fraction of an em: 0.5 at size 16 advances 24 pixels.
                    x += font_size.value * (1.0f + run.letter_spacing);
                }
                i += d.len;
            }
            offset += run.len;
        }
        layout.width = px(x);
        return layout;
    }
    TextRenderingMode recommended_rendering_mode(FontId, Pixels) override { return TextRenderingMode::Grayscale; }
    std::uint8_t glyph_dilation_for_color(Hsla color) override { return dilation_for_luminance(color); }

private:
    static bool is_mark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }
    std::map<std::pair<std::string, float>, FontId> ids_;
};

inline Font sans(FontWeight weight = font_weight_normal)
{
    return Font{SharedString("Sans"), {}, std::nullopt, weight, FontStyle::Normal};
}

inline TextRun run(std::size_t len, Hsla color = black())
{
    TextRun r;
    r.len = len;
    r.font = sans();
    r.color = color;
    return r;
}

}  // namespace vorn::testing
