/*
 * Holds a complete text style, `TextStyle`, and a sparse one, `TextStyleRefinement`, whose fields
 * are the same but optional. Refinements are applied to a style one after another, or merged with
 * each other first, and the later one wins where both set a field. The merging and the emptiness
 * test run through `for_each_text_style_field`, which pairs the two records by name, so both
 * records and that function must change together. Font features and fallbacks sit behind shared
 * pointers to constant lists, which keeps copying a style or a `Font` cheap.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "util/shared_string.h"
#include "vorn/geometry/color.h"
#include "vorn/geometry/length.h"

namespace vorn {

using util::SharedString;

using FontWeight = float;
// Weights are plain floats, so values between these names, such as 450, are just as valid.
inline constexpr FontWeight font_weight_thin = 100.0f;
inline constexpr FontWeight font_weight_light = 300.0f;
inline constexpr FontWeight font_weight_normal = 400.0f;
inline constexpr FontWeight font_weight_medium = 500.0f;
inline constexpr FontWeight font_weight_semibold = 600.0f;
inline constexpr FontWeight font_weight_bold = 700.0f;
inline constexpr FontWeight font_weight_black = 900.0f;

enum class FontStyle : std::uint8_t { Normal, Italic, Oblique };

// OpenType feature settings: a shared, immutable list of (tag, value), cheap to copy.
class FontFeatures {
public:
    using Entry = std::pair<SharedString, std::uint32_t>;

    // Leaves the pointer null and allocates nothing; `entries()` then gives an empty list.
    FontFeatures() = default;
    // Moves the vector into one shared allocation, which later copies of this object point to.
    explicit FontFeatures(std::vector<Entry> entries)
        : entries_(std::make_shared<std::vector<Entry> const>(std::move(entries)))
    {
    }
    // The reference lasts as long as some copy still holds the list, so keep the object alive
    // while reading it.
    std::vector<Entry> const& entries() const;
    // Compares contents, not pointers. Order counts: the same tags listed in another order are
    // unequal.
    friend bool operator==(FontFeatures const& a, FontFeatures const& b) { return a.entries() == b.entries(); }

private:
    // The vector is const because several styles may share it. To change the features, build a new
    // object.
    std::shared_ptr<std::vector<Entry> const> entries_;
};

// Fallback families, in order: a shared, immutable list.
class FontFallbacks {
public:
    FontFallbacks() = default;
    explicit FontFallbacks(std::vector<SharedString> families)
        : families_(std::make_shared<std::vector<SharedString> const>(std::move(families)))
    {
    }
    std::vector<SharedString> const& families() const;
    // Equal when the same families come in the same order, whether or not the two share an
    // allocation.
    friend bool operator==(FontFallbacks const& a, FontFallbacks const& b) { return a.families() == b.families(); }

private:
    std::shared_ptr<std::vector<SharedString> const> families_;
};

struct Font {
    SharedString family;
    FontFeatures features;
    // Unset and set-but-empty are different values here: they compare unequal, and the font hash
    // feeds in the difference as well.
    std::optional<FontFallbacks> fallbacks;
    FontWeight weight = font_weight_normal;
    FontStyle style = FontStyle::Normal;
    friend bool operator==(Font const&, Font const&) = default;
};

struct UnderlineStyle {
    Pixels thickness{};
    // When unset, line painting uses the colour of the text run that carries the underline.
    std::optional<Hsla> color;
    bool wavy = false;
    friend bool operator==(UnderlineStyle const&, UnderlineStyle const&) = default;
};

struct StrikethroughStyle {
    Pixels thickness{};
    // Falls back to the text run's colour, as for underlines.
    std::optional<Hsla> color;
    friend bool operator==(StrikethroughStyle const&, StrikethroughStyle const&) = default;
};

enum class WhiteSpace : std::uint8_t { Normal, NoWrap };
enum class TextAlign : std::uint8_t { Left, Center, Right };

// What replaces text that does not fit: the end is cut and the affix appended (`Truncate`), the
// start is cut and the affix put in front (`TruncateStart`), or the middle is cut and the affix
// put in its place (`TruncateMiddle`).
struct TextOverflow {
    enum class Kind : std::uint8_t { Truncate, TruncateStart, TruncateMiddle };
    Kind kind = Kind::Truncate;
    SharedString affix;

    // The three factories differ only in the kind; the affix may be any string, including an empty
    // one.
    static TextOverflow truncate(SharedString affix) { return {Kind::Truncate, std::move(affix)}; }
    static TextOverflow truncate_start(SharedString affix) { return {Kind::TruncateStart, std::move(affix)}; }
    static TextOverflow truncate_middle(SharedString affix) { return {Kind::TruncateMiddle, std::move(affix)}; }
    friend bool operator==(TextOverflow const&, TextOverflow const&) = default;
};

// One character, U+2026, which takes three bytes in UTF-8.
inline constexpr std::string_view ellipsis = "\u2026";

// Declared ahead because the members of `TextStyle` name it before its definition further down.
struct TextStyleRefinement;

// A style with a usable value in each field. An optional here means that the style lacks the
// thing, for example no underline, and not that the value is still to be decided.
struct TextStyle {
    Hsla color = black();
    SharedString font_family = ".SystemUIFont";
    FontFeatures font_features;
    std::optional<FontFallbacks> font_fallbacks;
    AbsoluteLength font_size = rems(1.0f);
    // A multiple of the font size, so it follows when the size changes: 16 pixels give about 25.89
    // before rounding.
    DefiniteLength line_height = relative(1.618034f);
    FontWeight font_weight = font_weight_normal;
    FontStyle font_style = FontStyle::Normal;
    std::optional<Hsla> background_color;
    // A refinement can add or replace this but not remove it, because an empty optional on its
    // side already means "leave as is".
    std::optional<UnderlineStyle> underline;
    std::optional<StrikethroughStyle> strikethrough;
    WhiteSpace white_space = WhiteSpace::Normal;
    std::optional<TextOverflow> text_overflow;
    TextAlign text_align = TextAlign::Left;
    std::optional<std::size_t> line_clamp;
    // A fraction of the font size added between characters.
    float letter_spacing = 0.0f;

    void refine(TextStyleRefinement const& refinement);
    // Callable only on an expiring style, whose contents move into the result. Use `refine` to
    // keep working on the same object.
    TextStyle refined(TextStyleRefinement refinement) &&;

    // The line height in whole pixels (halves away from zero) at a rem size.
    Pixels line_height_in_pixels(Pixels rem_size) const;
    // Gathers the five font fields into the record that fonts are looked up and hashed by; size,
    // colour and spacing are not part of it.
    Font font() const;

    friend bool operator==(TextStyle const&, TextStyle const&) = default;
};

// The partial counterpart of `TextStyle`. An empty field means "not set here", so the value below
// it shows through.
struct TextStyleRefinement {
    std::optional<Hsla> color;
    std::optional<SharedString> font_family;
    std::optional<FontFeatures> font_features;
    std::optional<FontFallbacks> font_fallbacks;
    std::optional<AbsoluteLength> font_size;
    std::optional<DefiniteLength> line_height;
    std::optional<FontWeight> font_weight;
    std::optional<FontStyle> font_style;
    std::optional<Hsla> background_color;
    std::optional<UnderlineStyle> underline;
    std::optional<StrikethroughStyle> strikethrough;
    std::optional<WhiteSpace> white_space;
    std::optional<TextOverflow> text_overflow;
    std::optional<TextAlign> text_align;
    std::optional<std::size_t> line_clamp;
    std::optional<float> letter_spacing;

    // Merges two partial styles, the argument winning: width of effect grows, since a field set on
    // either side is set afterwards.
    void refine(TextStyleRefinement const& refinement);
    TextStyleRefinement refined(TextStyleRefinement refinement) &&;
    // No field set: an element with an empty text refinement pushes nothing on the text-style stack.
    bool is_empty() const;

    friend bool operator==(TextStyleRefinement const&, TextStyleRefinement const&) = default;
};

// Both records' fields in declaration order, paired up for the refinement rules.
template <typename Target, typename Source, typename Visit>
void for_each_text_style_field(Target& t, Source& s, Visit&& visit)
{
    // A field added to the records must be added here as well. Otherwise it would still count in
    // comparisons, yet would not be refined, and `is_empty` would miss it. `Source` may be const
    // for copying or non-const for moving the values out.
    visit(t.color, s.color);
    visit(t.font_family, s.font_family);
    visit(t.font_features, s.font_features);
    visit(t.font_fallbacks, s.font_fallbacks);
    visit(t.font_size, s.font_size);
    visit(t.line_height, s.line_height);
    visit(t.font_weight, s.font_weight);
    visit(t.font_style, s.font_style);
    visit(t.background_color, s.background_color);
    visit(t.underline, s.underline);
    visit(t.strikethrough, s.strikethrough);
    visit(t.white_space, s.white_space);
    visit(t.text_overflow, s.text_overflow);
    visit(t.text_align, s.text_align);
    visit(t.line_clamp, s.line_clamp);
    visit(t.letter_spacing, s.letter_spacing);
}

}  // namespace vorn
