// Refining text styles, and their fonts and line heights.

#include "vorn/style/text_style.h"

#include <cmath>

#include "vorn/style/refine.h"

namespace vorn {

namespace {

// Static empty lists give the accessors below something to refer to when no list was allocated.
// The returned reference then does not depend on the object asked.
std::vector<FontFeatures::Entry> const no_features;
std::vector<SharedString> const no_families;

}  // namespace

std::vector<FontFeatures::Entry> const& FontFeatures::entries() const
{
    // A null pointer reads as an empty list, so a default-constructed object equals one built from
    // an empty vector.
    return entries_ ? *entries_ : no_features;
}

std::vector<SharedString> const& FontFallbacks::families() const
{
    return families_ ? *families_ : no_families;
}

void TextStyle::refine(TextStyleRefinement const& refinement)
{
    for_each_text_style_field(*this, refinement, [](auto& t, auto const& s) { refine_rules::refine_field(t, s); });
}

TextStyle TextStyle::refined(TextStyleRefinement refinement) &&
{
    // The refinement was taken by value, so its strings and lists may be moved out without
    // touching the caller's copy.
    for_each_text_style_field(*this, refinement,
                              [](auto& t, auto& s) { refine_rules::refine_field_moving(t, std::move(s)); });
    return std::move(*this);
}

Pixels TextStyle::line_height_in_pixels(Pixels rem_size) const
{
    // The font size is resolved first because a relative line height is a fraction of it: 1 rem at
    // 16 gives 16, times 1.618034 gives 25.89, rounded to 26.
    Pixels font_size_px = font_size.to_pixels(rem_size);
    return line_height.to_pixels(font_size_px, rem_size).round();
}

Font TextStyle::font() const
{
    return {font_family, font_features, font_fallbacks, font_weight, font_style};
}

void TextStyleRefinement::refine(TextStyleRefinement const& refinement)
{
    // Same walk as for `TextStyle`, but here the target fields are optionals too, so a field that
    // neither side sets remains unset.
    for_each_text_style_field(*this, refinement, [](auto& t, auto const& s) { refine_rules::refine_field(t, s); });
}

TextStyleRefinement TextStyleRefinement::refined(TextStyleRefinement refinement) &&
{
    for_each_text_style_field(*this, refinement,
                              [](auto& t, auto& s) { refine_rules::refine_field_moving(t, std::move(s)); });
    return std::move(*this);
}

bool TextStyleRefinement::is_empty() const
{
    bool any = false;
    // Passes the record as both target and source, since the walk wants a pair and the visitor
    // looks at one side only.
    for_each_text_style_field(*this, *this, [&](auto const& field, auto const&) { any = any || field.has_value(); });
    return !any;
}

}  // namespace vorn
