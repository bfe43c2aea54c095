#pragma once

// The font and run records every text-drawing part of the framework shares.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorn/geometry/color.h"
#include "vorn/geometry/geometry.h"
#include "vorn/scene/atlas.h"
#include "vorn/style/text_style.h"

namespace vorn {

// Hash of a `Font`: the family, the features, the fallbacks, the weight's bits and the style.
struct FontHash {
    std::size_t operator()(Font const& font) const noexcept;
};

// A font without weight and style: what one family load is cached under.
struct FontKey {
    SharedString font_family;
    FontFeatures font_features;
    std::optional<FontFallbacks> font_fallbacks;
    friend bool operator==(FontKey const&, FontKey const&) = default;
};

struct FontKeyHash {
    std::size_t operator()(FontKey const& key) const noexcept;
};

// A face's metrics in font design units; `descent` is negative (below the baseline).
struct FontMetrics {
    std::uint32_t units_per_em = 0;
    float ascent = 0.0f;
    float descent = 0.0f;
    float line_gap = 0.0f;
    float underline_position = 0.0f;
    float underline_thickness = 0.0f;
    float cap_height = 0.0f;
    float x_height = 0.0f;
    // The union of all glyph boxes, origin at its minimum corner.
    Bounds<float> bounding_box{};
};

// One styled stretch of a text, `len` bytes of UTF-8; consecutive runs cover the whole text.
struct TextRun {
    std::size_t len = 0;
    Font font;
    Hsla color = black();
    std::optional<Hsla> background_color;
    std::optional<UnderlineStyle> underline;
    std::optional<StrikethroughStyle> strikethrough;
    // Extra space after each character, as a fraction of the font size.
    float letter_spacing = 0.0f;
};

// A stretch shaped with one font.
struct FontRun {
    std::size_t len = 0;
    FontId font_id{};
    float letter_spacing = 0.0f;
};

inline bool same_font_run(FontRun const& a, FontRun const& b)
{
    return a.len == b.len && a.font_id == b.font_id && a.letter_spacing == b.letter_spacing;
}

// The paint attributes of consecutive text.
struct DecorationRun {
    std::uint32_t len = 0;
    Hsla color = black();
    std::optional<Hsla> background_color;
    std::optional<UnderlineStyle> underline;
    std::optional<StrikethroughStyle> strikethrough;
};

enum class TextRenderingMode : std::uint8_t { PlatformDefault = 0, Subpixel = 1, Grayscale = 2 };

// The pool key of line wrappers. Floats compare as floats, so a NaN key never matches.
struct FontIdWithSize {
    FontId font_id{};
    Pixels font_size{};
    float letter_spacing = 0.0f;
    friend bool operator==(FontIdWithSize const& a, FontIdWithSize const& b)
    {
        return a.font_id == b.font_id && a.font_size.value == b.font_size.value &&
               a.letter_spacing == b.letter_spacing;
    }
};

struct FontIdWithSizeHash {
    std::size_t operator()(FontIdWithSize const& key) const noexcept;
};

struct RenderGlyphParamsHash {
    std::size_t operator()(RenderGlyphParams const& params) const noexcept;
};

// A character the platform found in no font.
struct MissingGlyph {
    char32_t character = 0;
    SharedString family;
    friend bool operator==(MissingGlyph const&, MissingGlyph const&) = default;
};

}  // namespace vorn
