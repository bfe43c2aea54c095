#include "vorn/layout/to_layout_style.h"

namespace vorn::layout {

namespace {

float device_length(AbsoluteLength const& length, Pixels rem_size, float scale_factor)
{
    float scaled = length.to_pixels(rem_size).value * scale_factor;
    // Most lengths of a style are zero, and snapping rounds through the maths library.
    if (scaled == 0.0f) {
        return 0.0f;
    }
    return snap_to_device(scaled);
}

TrackRepetition to_template(std::optional<GridTemplate> const& grid_template)
{
    if (!grid_template) {
        return {};
    }
    return {grid_template->repeat, grid_template->min_size};
}

template <typename T, typename F>
Size<std::invoke_result_t<F, T const&>> map_size(Size<T> const& s, F&& f)
{
    return {f(s.width), f(s.height)};
}

}  // namespace

Dimension to_layout_length(Length const& length, Pixels rem_size, float scale_factor)
{
    DefiniteLength const* definite = length.definite();
    if (!definite) {
        return Dimension::auto_();
    }
    if (Fraction const* f = definite->fraction()) {
        return Dimension::percent(f->value);
    }
    return Dimension::length(device_length(*definite->absolute(), rem_size, scale_factor));
}

LengthPercentage to_layout_length(DefiniteLength const& length, Pixels rem_size, float scale_factor)
{
    if (Fraction const* f = length.fraction()) {
        return LengthPercentage::percentage(f->value);
    }
    return LengthPercentage::length(device_length(*length.absolute(), rem_size, scale_factor));
}

LengthPercentage to_layout_border(AbsoluteLength const& width, Pixels rem_size, float scale_factor)
{
    float value = width.to_pixels(rem_size).value;
    if (value == 0.0f) {
        return LengthPercentage::length(0.0f);
    }
    return LengthPercentage::length(std::max(snap_to_device(std::max(value, 0.0f) * scale_factor), 1.0f));
}

float to_layout_scrollbar_width(AbsoluteLength const& width, Pixels rem_size, float scale_factor)
{
    return device_length(width, rem_size, scale_factor);
}

Edges<Dimension> to_layout_style(Edges<Length> const& edges, Pixels rem_size, float scale_factor)
{
    return edges.map([&](Length const& l) { return to_layout_length(l, rem_size, scale_factor); });
}

LayoutStyle to_layout_style(Style const& style, Pixels rem_size, float scale_factor)
{
    auto length = [&](Length const& l) { return to_layout_length(l, rem_size, scale_factor); };
    auto definite = [&](DefiniteLength const& l) { return to_layout_length(l, rem_size, scale_factor); };

    // Every field is given where it is made: a tree converts a style for each of its nodes, and
    // building the record once beats defaulting and then overwriting it.
    return {
        .display = style.display,
        .flex_direction = style.flex_direction,
        .flex_wrap = style.flex_wrap,
        .align_items = style.align_items,
        .align_content = style.align_content,
        .justify_content = style.justify_content,
        .aspect_ratio = style.aspect_ratio,
        .gap = map_size(style.gap, definite),
        .position = style.position,
        .overflow = style.overflow,
        .align_self = style.align_self,
        .flex_grow = style.flex_grow,
        .flex_shrink = style.flex_shrink,
        .flex_basis = length(style.flex_basis),
        .size = map_size(style.size, length),
        .min_size = map_size(style.min_size, length),
        .max_size = map_size(style.max_size, length),
        .margin = to_layout_style(style.margin, rem_size, scale_factor),
        .padding = style.padding.map(definite),
        .border = style.border_widths.map(
            [&](AbsoluteLength const& w) { return to_layout_border(w, rem_size, scale_factor); }),
        .scrollbar_width = to_layout_scrollbar_width(style.scrollbar_width, rem_size, scale_factor),
        .inset = to_layout_style(style.inset, rem_size, scale_factor),
        .grid_template_rows = to_template(style.grid_rows),
        .grid_template_columns = to_template(style.grid_cols),
        .grid_row = style.grid_location ? style.grid_location->row : GridLocation::Range{},
        .grid_column = style.grid_location ? style.grid_location->column : GridLocation::Range{},
    };
}

}  // namespace vorn::layout
