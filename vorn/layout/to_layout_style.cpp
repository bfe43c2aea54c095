// Converting the framework's styles and lengths to the layout facility's device pixels.

#include "vorn/layout/to_layout_style.h"

namespace vorn::layout {

namespace {

// A tree converts two dozen lengths for each of its thousands of nodes, so the conversions below
// are written to be inlined into `to_layout_style`: a call per length, and the checked access of
// the nested variants, cost more than the arithmetic.
[[gnu::always_inline]] inline float device_length(AbsoluteLength const& length, Pixels rem_size, float scale_factor)
{
    // A length holds either pixels or rems; a null here means the rems are present and can be
    // dereferenced.
    Pixels const* pixels = length.pixels();
    // The product stays unrounded until the end: 1.5 rem at a rem size of 16 and scale 2 is 48,
    // and 10.3 pixels at scale 2 is 20.6. Rounding earlier would multiply the rounding error by
    // the scale.
    float scaled = (pixels ? pixels->value : length.rems()->value * rem_size.value) * scale_factor;
    // Most lengths of a style are zero, and snapping rounds through the maths library.
    if (scaled == 0.0f) {
        // A negative zero also compares equal and leaves as plain zero.
        return 0.0f;
    }
    return snap_to_device(scaled);
}

[[gnu::always_inline]] inline LengthPercentage device_definite(DefiniteLength const& length, Pixels rem_size,
                                                               float scale_factor)
{
    // Null means the length is a fraction, which the last line then reads without a further check.
    if (AbsoluteLength const* absolute = length.absolute()) {
        return LengthPercentage::length(device_length(*absolute, rem_size, scale_factor));
    }
    // Neither the rem size nor the scale touches a fraction: 0.5 stays 0.5 at scale 3, because the
    // size it is taken of is already in device pixels.
    return LengthPercentage::percentage(length.fraction()->value);
}

[[gnu::always_inline]] inline Dimension device_dimension(Length const& length, Pixels rem_size, float scale_factor)
{
    DefiniteLength const* definite = length.definite();
    // A length that is not definite is automatic, so there is no number to convert.
    if (!definite) {
        return Dimension::auto_();
    }
    LengthPercentage const converted = device_definite(*definite, rem_size, scale_factor);
    // The percent flag must survive the change of type: 0.5 as a percentage is half the containing
    // block, while 0.5 as a length would be half a pixel.
    return converted.percent ? Dimension::percent(converted.value) : Dimension::length(converted.value);
}

[[gnu::always_inline]] inline LengthPercentage device_border(AbsoluteLength const& width, Pixels rem_size,
                                                             float scale_factor)
{
    Pixels const* pixels = width.pixels();
    float value = pixels ? pixels->value : width.rems()->value * rem_size.value;
    // Tested before the minimum below is applied, which would otherwise turn an absent border into
    // a one-pixel line.
    if (value == 0.0f) {
        return LengthPercentage::length(0.0f);
    }
    // The order matters: negatives are clamped to 0, the result is scaled and snapped, and only
    // then raised to 1. At scale 1 a width of 0.2 snaps to 0 and ends as 1; raising before
    // snapping would not express the minimum in device pixels. A negative width is not zero, so it
    // also ends as 1.
    return LengthPercentage::length(std::max(snap_to_device(std::max(value, 0.0f) * scale_factor), 1.0f));
}

TrackRepetition to_template(std::optional<GridTemplate> const& grid_template)
{
    if (!grid_template) {
        // The default repetition has a count of 0, which stands for no explicit tracks.
        return {};
    }
    return {grid_template->repeat, grid_template->min_size};
}

}  // namespace

Dimension to_layout_length(Length const& length, Pixels rem_size, float scale_factor)
{
    // The exported functions only forward to the inlined helpers, so a single length and the same
    // length inside a whole style convert identically.
    return device_dimension(length, rem_size, scale_factor);
}

LengthPercentage to_layout_length(DefiniteLength const& length, Pixels rem_size, float scale_factor)
{
    return device_definite(length, rem_size, scale_factor);
}

LengthPercentage to_layout_border(AbsoluteLength const& width, Pixels rem_size, float scale_factor)
{
    return device_border(width, rem_size, scale_factor);
}

float to_layout_scrollbar_width(AbsoluteLength const& width, Pixels rem_size, float scale_factor)
{
    // Uses the plain length rule rather than the border rule: 0.2 at scale 1 becomes 0, with no
    // one-pixel minimum.
    return device_length(width, rem_size, scale_factor);
}

Edges<Dimension> to_layout_style(Edges<Length> const& edges, Pixels rem_size, float scale_factor)
{
    // Each edge is converted on its own, so automatic and fractional edges can be mixed with
    // absolute ones.
    return edges.map([&](Length const& l) { return device_dimension(l, rem_size, scale_factor); });
}

// Lengths are converted and the remaining fields copied as they are, so an unset alignment reaches
// the facility still unset. The initialisers must follow the declaration order of `LayoutStyle`,
// as C++ demands of designated ones; a new field has to be added at its matching place. The
// four-sided fields are listed top, right, bottom, left. Without a grid location both ranges are
// default ones, which place automatically.
LayoutStyle to_layout_style(Style const& style, Pixels rem_size, float scale_factor)
{
    // Three converters share one rem size and scale. Which one a field takes follows its type:
    // only `length` can yield automatic, `definite` covers gaps and padding, and `border` adds the
    // minimum width. They capture by reference and must not outlive this call.
    auto length = [&](Length const& l) { return device_dimension(l, rem_size, scale_factor); };
    auto definite = [&](DefiniteLength const& l) { return device_definite(l, rem_size, scale_factor); };
    auto border = [&](AbsoluteLength const& w) { return device_border(w, rem_size, scale_factor); };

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
        .gap = {definite(style.gap.width), definite(style.gap.height)},
        .position = style.position,
        .overflow = style.overflow,
        .align_self = style.align_self,
        .flex_grow = style.flex_grow,
        .flex_shrink = style.flex_shrink,
        .flex_basis = length(style.flex_basis),
        .size = {length(style.size.width), length(style.size.height)},
        .min_size = {length(style.min_size.width), length(style.min_size.height)},
        .max_size = {length(style.max_size.width), length(style.max_size.height)},
        .margin = {length(style.margin.top), length(style.margin.right), length(style.margin.bottom),
                   length(style.margin.left)},
        .padding = {definite(style.padding.top), definite(style.padding.right), definite(style.padding.bottom),
                    definite(style.padding.left)},
        .border = {border(style.border_widths.top), border(style.border_widths.right),
                   border(style.border_widths.bottom), border(style.border_widths.left)},
        .scrollbar_width = device_length(style.scrollbar_width, rem_size, scale_factor),
        .inset = {length(style.inset.top), length(style.inset.right), length(style.inset.bottom),
                  length(style.inset.left)},
        .grid_template_rows = to_template(style.grid_rows),
        .grid_template_columns = to_template(style.grid_cols),
        .grid_row = style.grid_location ? style.grid_location->row : GridLocation::Range{},
        .grid_column = style.grid_location ? style.grid_location->column : GridLocation::Range{},
    };
}

}  // namespace vorn::layout
