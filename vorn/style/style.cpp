// Refining styles field by field.

#include "vorn/style/style.h"

#include "vorn/style/refine.h"

namespace vorn {

namespace {

// The one list of fields behind all four refine methods. It pairs members by name, so a field
// added to both structs but not listed here compiles and is silently ignored by refining. Source
// is deduced as const for the copying visitor and as mutable for the moving one.
template <typename Target, typename Source, typename Visit>
void for_each_style_field(Target& t, Source& s, Visit&& visit)
{
    visit(t.display, s.display);
    visit(t.visibility, s.visibility);
    visit(t.overflow, s.overflow);
    visit(t.scrollbar_width, s.scrollbar_width);
    visit(t.allow_concurrent_scroll, s.allow_concurrent_scroll);
    visit(t.restrict_scroll_to_axis, s.restrict_scroll_to_axis);
    visit(t.position, s.position);
    visit(t.inset, s.inset);
    visit(t.size, s.size);
    visit(t.min_size, s.min_size);
    visit(t.max_size, s.max_size);
    visit(t.aspect_ratio, s.aspect_ratio);
    visit(t.margin, s.margin);
    visit(t.padding, s.padding);
    visit(t.border_widths, s.border_widths);
    visit(t.align_items, s.align_items);
    visit(t.align_self, s.align_self);
    visit(t.align_content, s.align_content);
    visit(t.justify_content, s.justify_content);
    visit(t.gap, s.gap);
    visit(t.flex_direction, s.flex_direction);
    visit(t.flex_wrap, s.flex_wrap);
    visit(t.flex_basis, s.flex_basis);
    visit(t.flex_grow, s.flex_grow);
    visit(t.flex_shrink, s.flex_shrink);
    visit(t.background, s.background);
    visit(t.border_color, s.border_color);
    visit(t.border_style, s.border_style);
    visit(t.corner_radii, s.corner_radii);
    visit(t.box_shadow, s.box_shadow);
    visit(t.text, s.text);
    visit(t.mouse_cursor, s.mouse_cursor);
    visit(t.opacity, s.opacity);
    visit(t.grid_cols, s.grid_cols);
    visit(t.grid_rows, s.grid_rows);
    visit(t.grid_location, s.grid_location);
}

// Leaves the refinement untouched. The plain overload wins over the template for `text`, which is
// a TextStyleRefinement in both Style and StyleRefinement and so merges through its own refine.
struct ApplyCopying {
    template <typename T, typename S>
    void operator()(T& target, S const& source) const
    {
        refine_rules::refine_field(target, source);
    }
    void operator()(TextStyleRefinement& target, TextStyleRefinement const& source) const { target.refine(source); }
};

// May empty the source, so it is used only on a refinement taken by value. Plain optional fields
// are moved; points, sizes, edges and corners fall through to the copying rules, component by
// component.
struct ApplyMoving {
    template <typename T, typename S>
    void operator()(T& target, S& source) const
    {
        refine_rules::refine_field_moving(target, std::move(source));
    }
    void operator()(TextStyleRefinement& target, TextStyleRefinement& source) const
    {
        target = std::move(target).refined(std::move(source));
    }
};

}  // namespace

void Style::refine(StyleRefinement const& refinement)
{
    for_each_style_field(*this, refinement, ApplyCopying{});
}

Style Style::refined(StyleRefinement refinement) &&
{
    for_each_style_field(*this, refinement, ApplyMoving{});
    // `*this` is an lvalue even in an rvalue-qualified method, so without the move the whole style
    // would be copied.
    return std::move(*this);
}

bool Style::has_visible_border() const
{
    // Only an alpha of exactly zero counts as invisible; an unset color paints nothing either.
    if (!border_color || border_color->a == 0.0f) {
        return false;
    }
    auto const& w = border_widths;
    // One non-zero side is enough: top 1 with the rest 0 gives true.
    return !(w.top.is_zero() && w.right.is_zero() && w.bottom.is_zero() && w.left.is_zero());
}

// Layers one refinement over another: where both set a field the argument wins, and a field it
// leaves unset keeps the value here. A base with only a width, refined by one with only a height,
// ends with both.
void StyleRefinement::refine(StyleRefinement const& refinement)
{
    for_each_style_field(*this, refinement, ApplyCopying{});
}

StyleRefinement StyleRefinement::refined(StyleRefinement refinement) &&
{
    for_each_style_field(*this, refinement, ApplyMoving{});
    return std::move(*this);
}

}  // namespace vorn
