/*
 * Gives elements chainable setters that record style choices in the element's own StyleRefinement.
 * Each public builder ends in the private edit helper, directly or through another builder,
 * edit_text or edit_grid; edit changes the refinement in place and then moves the element out as
 * the return value. Builders are rvalue-qualified, so a named element has to be passed through
 * std::move and the result kept. Calls run left to right and write plain values, so for builders
 * that touch the same field the last one wins, and a broad setter such as an all-sides one belongs
 * before the narrower ones that adjust it.
 */
#pragma once

#include <utility>

#include "vorn/style/style.h"

namespace vorn {

// The fluent style builders of every styled element. An element derives from Styled<Self> and
// provides `StyleRefinement& style()`, its base refinement; each builder writes there and hands
// the element on by value, so calls chain: div().flex().flex_col().gap(px(8)).
template <typename Self>
class Styled {
public:
    // Any refinement at once, applied over what is set already.
    Self refine_style(StyleRefinement const& refinement) && { return edit([&](auto& s) { s.refine(refinement); }); }

    // Display and visibility.
    Self block() && { return edit([](auto& s) { s.display = Display::Block; }); }
    // Shares the `display` field with block, grid and hidden, so calling this after hidden()
    // brings the element back as a flex container.
    Self flex() && { return edit([](auto& s) { s.display = Display::Flex; }); }
    Self grid() && { return edit([](auto& s) { s.display = Display::Grid; }); }
    // Sets display, not visibility: the element leaves the layout altogether, and visible() does
    // not undo it. Use invisible() to keep its space.
    Self hidden() && { return edit([](auto& s) { s.display = Display::None; }); }
    Self visible() && { return edit([](auto& s) { s.visibility = Visibility::Visible; }); }
    Self invisible() && { return edit([](auto& s) { s.visibility = Visibility::Hidden; }); }

    // Overflow.
    Self overflow_hidden() && { return edit([](auto& s) { s.overflow = {Overflow::Hidden, Overflow::Hidden}; }); }
    // Touches one axis and leaves the other as it was: overflow_scroll().overflow_x_hidden() still
    // scrolls vertically.
    Self overflow_x_hidden() && { return edit([](auto& s) { s.overflow.x = Overflow::Hidden; }); }
    Self overflow_y_hidden() && { return edit([](auto& s) { s.overflow.y = Overflow::Hidden; }); }
    Self overflow_clip() && { return edit([](auto& s) { s.overflow = {Overflow::Clip, Overflow::Clip}; }); }
    Self overflow_scroll() && { return edit([](auto& s) { s.overflow = {Overflow::Scroll, Overflow::Scroll}; }); }
    Self overflow_x_scroll() && { return edit([](auto& s) { s.overflow.x = Overflow::Scroll; }); }
    Self overflow_y_scroll() && { return edit([](auto& s) { s.overflow.y = Overflow::Scroll; }); }
    Self scrollbar_width(AbsoluteLength w) && { return edit([&](auto& s) { s.scrollbar_width = w; }); }
    // Can only switch the flag on. To set it back to false over a lower layer, pass a refinement
    // holding an explicit false to refine_style.
    Self allow_concurrent_scroll() && { return edit([](auto& s) { s.allow_concurrent_scroll = true; }); }
    Self restrict_scroll_to_axis() && { return edit([](auto& s) { s.restrict_scroll_to_axis = true; }); }

    // Position and insets.
    Self relative() && { return edit([](auto& s) { s.position = Position::Relative; }); }
    Self absolute() && { return edit([](auto& s) { s.position = Position::Absolute; }); }
    // Writes all four sides, so adjust single sides afterwards: inset(px(0)).top(px(8)) keeps 8 at
    // the top, while the reverse order ends with 0.
    Self inset(Length l) && { return edit([&](auto& s) { s.inset = {l, l, l, l}; }); }
    Self top(Length l) && { return edit([&](auto& s) { s.inset.top = l; }); }
    Self right(Length l) && { return edit([&](auto& s) { s.inset.right = l; }); }
    Self bottom(Length l) && { return edit([&](auto& s) { s.inset.bottom = l; }); }
    Self left(Length l) && { return edit([&](auto& s) { s.inset.left = l; }); }

    // Sizes.
    Self w(Length l) && { return edit([&](auto& s) { s.size.width = l; }); }
    Self h(Length l) && { return edit([&](auto& s) { s.size.height = l; }); }
    Self size(Length l) && { return edit([&](auto& s) { s.size = {l, l}; }); }
    // The qualifier is needed: inside the class, plain `relative` finds the position builder
    // above, which takes no argument, instead of the length function.
    Self w_full() && { return std::move(*this).w(vorn::relative(1.0f)); }
    Self h_full() && { return std::move(*this).h(vorn::relative(1.0f)); }
    Self size_full() && { return std::move(*this).size(vorn::relative(1.0f)); }
    Self min_w(Length l) && { return edit([&](auto& s) { s.min_size.width = l; }); }
    Self min_h(Length l) && { return edit([&](auto& s) { s.min_size.height = l; }); }
    Self max_w(Length l) && { return edit([&](auto& s) { s.max_size.width = l; }); }
    Self max_h(Length l) && { return edit([&](auto& s) { s.max_size.height = l; }); }
    // The ratio is width over height, so 16.0f / 9.0f pairs a width of 320 with a height of 180.
    // Pass floats, since 16 / 9 in integers is 1.
    Self aspect_ratio(float ratio) && { return edit([&](auto& s) { s.aspect_ratio = ratio; }); }

    // Margins (auto allowed) and padding.
    Self m(Length l) && { return edit([&](auto& s) { s.margin = {l, l, l, l}; }); }
    // The comma operator joins two assignments in one statement; top and bottom margins keep what
    // they had.
    Self m_x(Length l) && { return edit([&](auto& s) { s.margin.left = l, s.margin.right = l; }); }
    Self m_y(Length l) && { return edit([&](auto& s) { s.margin.top = l, s.margin.bottom = l; }); }
    Self mt(Length l) && { return edit([&](auto& s) { s.margin.top = l; }); }
    Self mr(Length l) && { return edit([&](auto& s) { s.margin.right = l; }); }
    Self mb(Length l) && { return edit([&](auto& s) { s.margin.bottom = l; }); }
    Self ml(Length l) && { return edit([&](auto& s) { s.margin.left = l; }); }
    Self p(DefiniteLength l) && { return edit([&](auto& s) { s.padding = {l, l, l, l}; }); }
    Self p_x(DefiniteLength l) && { return edit([&](auto& s) { s.padding.left = l, s.padding.right = l; }); }
    Self p_y(DefiniteLength l) && { return edit([&](auto& s) { s.padding.top = l, s.padding.bottom = l; }); }
    Self pt(DefiniteLength l) && { return edit([&](auto& s) { s.padding.top = l; }); }
    Self pr(DefiniteLength l) && { return edit([&](auto& s) { s.padding.right = l; }); }
    Self pb(DefiniteLength l) && { return edit([&](auto& s) { s.padding.bottom = l; }); }
    Self pl(DefiniteLength l) && { return edit([&](auto& s) { s.padding.left = l; }); }

    // Flex.
    Self flex_row() && { return edit([](auto& s) { s.flex_direction = FlexDirection::Row; }); }
    Self flex_col() && { return edit([](auto& s) { s.flex_direction = FlexDirection::Column; }); }
    Self flex_row_reverse() && { return edit([](auto& s) { s.flex_direction = FlexDirection::RowReverse; }); }
    Self flex_col_reverse() && { return edit([](auto& s) { s.flex_direction = FlexDirection::ColumnReverse; }); }
    Self flex_wrap() && { return edit([](auto& s) { s.flex_wrap = FlexWrap::Wrap; }); }
    Self flex_wrap_reverse() && { return edit([](auto& s) { s.flex_wrap = FlexWrap::WrapReverse; }); }
    Self flex_nowrap() && { return edit([](auto& s) { s.flex_wrap = FlexWrap::NoWrap; }); }
    // Called without an argument it sets 1, while an element that never calls it stays at the
    // style's default of 0.
    Self flex_grow(float g = 1.0f) && { return edit([&](auto& s) { s.flex_grow = g; }); }
    // The style's default is already 1, so the call without an argument matters only to override a
    // smaller or larger value set earlier or in a lower layer.
    Self flex_shrink(float f = 1.0f) && { return edit([&](auto& s) { s.flex_shrink = f; }); }
    Self flex_shrink_0() && { return std::move(*this).flex_shrink(0.0f); }
    Self flex_basis(Length l) && { return edit([&](auto& s) { s.flex_basis = l; }); }
    // grow 1, shrink 1, basis 0: share the free space equally.
    Self flex_1() && { return edit([](auto& s) { s.flex_grow = 1.0f, s.flex_shrink = 1.0f, s.flex_basis = Length(vorn::relative(0.0f)); }); }
    // grow 1, shrink 1, basis auto.
    Self flex_auto() && { return edit([](auto& s) { s.flex_grow = 1.0f, s.flex_shrink = 1.0f, s.flex_basis = Length(auto_length); }); }
    // grow 0, shrink 0, basis auto: keep the content's size.
    Self flex_none() && { return edit([](auto& s) { s.flex_grow = 0.0f, s.flex_shrink = 0.0f, s.flex_basis = Length(auto_length); }); }
    Self gap(DefiniteLength l) && { return edit([&](auto& s) { s.gap = {l, l}; }); }
    // Writes `width`, because the horizontal gap is the one between columns; gap_y writes `height`
    // for the gap between rows.
    Self gap_x(DefiniteLength l) && { return edit([&](auto& s) { s.gap.width = l; }); }
    Self gap_y(DefiniteLength l) && { return edit([&](auto& s) { s.gap.height = l; }); }

    // Alignment.
    Self items_start() && { return edit([](auto& s) { s.align_items = AlignItems::FlexStart; }); }
    Self items_end() && { return edit([](auto& s) { s.align_items = AlignItems::FlexEnd; }); }
    Self items_center() && { return edit([](auto& s) { s.align_items = AlignItems::Center; }); }
    Self items_baseline() && { return edit([](auto& s) { s.align_items = AlignItems::Baseline; }); }
    Self items_stretch() && { return edit([](auto& s) { s.align_items = AlignItems::Stretch; }); }
    // Sets this element's own alignment in its parent, leaving `align_items`, which concerns its
    // children, untouched.
    Self self_start() && { return edit([](auto& s) { s.align_self = AlignSelf::FlexStart; }); }
    Self self_end() && { return edit([](auto& s) { s.align_self = AlignSelf::FlexEnd; }); }
    Self self_center() && { return edit([](auto& s) { s.align_self = AlignSelf::Center; }); }
    Self self_stretch() && { return edit([](auto& s) { s.align_self = AlignSelf::Stretch; }); }
    Self justify_start() && { return edit([](auto& s) { s.justify_content = JustifyContent::Start; }); }
    Self justify_end() && { return edit([](auto& s) { s.justify_content = JustifyContent::End; }); }
    Self justify_center() && { return edit([](auto& s) { s.justify_content = JustifyContent::Center; }); }
    // By the CSS rules, three items with 60 pixels to spare get gaps, from edge to edge, of 0, 30,
    // 30, 0 here, of 10, 20, 20, 10 with justify_around, and of 15 each with justify_evenly.
    Self justify_between() && { return edit([](auto& s) { s.justify_content = JustifyContent::SpaceBetween; }); }
    Self justify_around() && { return edit([](auto& s) { s.justify_content = JustifyContent::SpaceAround; }); }
    Self justify_evenly() && { return edit([](auto& s) { s.justify_content = JustifyContent::SpaceEvenly; }); }
    // The content builders place whole lines or tracks on the cross axis, which is separate from
    // how the items sit within each line.
    Self content_start() && { return edit([](auto& s) { s.align_content = AlignContent::Start; }); }
    Self content_end() && { return edit([](auto& s) { s.align_content = AlignContent::End; }); }
    Self content_center() && { return edit([](auto& s) { s.align_content = AlignContent::Center; }); }
    Self content_between() && { return edit([](auto& s) { s.align_content = AlignContent::SpaceBetween; }); }
    Self content_stretch() && { return edit([](auto& s) { s.align_content = AlignContent::Stretch; }); }

    // Grid.
    Self grid_cols(std::uint16_t n, GridTrackMinSize m = GridTrackMinSize::Zero) && { return edit([&](auto& s) { s.grid_cols = GridTemplate{n, m}; }); }
    // Like grid_cols, this describes the tracks without turning the element into a grid; call
    // grid() too. With n = 3 and the default minimum, three tracks share the space equally.
    Self grid_rows(std::uint16_t n, GridTrackMinSize m = GridTrackMinSize::Zero) && { return edit([&](auto& s) { s.grid_rows = GridTemplate{n, m}; }); }
    // Replaces the whole location, rows and columns together, so it discards any span or line set
    // by an earlier builder.
    Self grid_location(GridLocation l) && { return edit([&](auto& s) { s.grid_location = l; }); }
    Self col_span(std::uint16_t n) && { return edit_grid([&](GridLocation& g) { g.column = {GridPlacement::span(n), GridPlacement::auto_()}; }); }
    Self row_span(std::uint16_t n) && { return edit_grid([&](GridLocation& g) { g.row = {GridPlacement::span(n), GridPlacement::auto_()}; }); }
    // Writes only the start. Lines bound the tracks, so col_start(2).col_end(4) covers columns 2
    // and 3, and col_start(1).col_end(-1) reaches across the whole template. Called after
    // col_span, it takes the place of the span, which is stored in the start.
    Self col_start(std::int16_t n) && { return edit_grid([&](GridLocation& g) { g.column.start = GridPlacement::line(n); }); }
    Self col_end(std::int16_t n) && { return edit_grid([&](GridLocation& g) { g.column.end = GridPlacement::line(n); }); }
    Self row_start(std::int16_t n) && { return edit_grid([&](GridLocation& g) { g.row.start = GridPlacement::line(n); }); }
    Self row_end(std::int16_t n) && { return edit_grid([&](GridLocation& g) { g.row.end = GridPlacement::line(n); }); }

    // Fill, border, corners, shadows.
    Self bg(Hsla color) && { return edit([&](auto& s) { s.background = solid_background(color); }); }
    Self bg(Background background) && { return edit([&](auto& s) { s.background = background; }); }
    // A color alone draws no border, because the widths default to 0; a width alone draws none
    // either, because the color defaults to unset. Style::has_visible_border needs both.
    Self border_color(Hsla color) && { return edit([&](auto& s) { s.border_color = color; }); }
    Self border_dashed() && { return edit([](auto& s) { s.border_style = BorderStyle::Dashed; }); }
    Self border(AbsoluteLength w) && { return edit([&](auto& s) { s.border_widths = {w, w, w, w}; }); }
    Self border_1() && { return std::move(*this).border(px(1)); }
    Self border_2() && { return std::move(*this).border(px(2)); }
    Self border_t(AbsoluteLength w) && { return edit([&](auto& s) { s.border_widths.top = w; }); }
    Self border_r(AbsoluteLength w) && { return edit([&](auto& s) { s.border_widths.right = w; }); }
    Self border_b(AbsoluteLength w) && { return edit([&](auto& s) { s.border_widths.bottom = w; }); }
    Self border_l(AbsoluteLength w) && { return edit([&](auto& s) { s.border_widths.left = w; }); }
    Self rounded(AbsoluteLength r) && { return edit([&](auto& s) { s.corner_radii = {r, r, r, r}; }); }
    Self rounded_full() && { return std::move(*this).rounded(px(9999)); }
    // Rounds the two top corners and leaves the bottom ones alone, so rounded() has to come before
    // it, not after.
    Self rounded_t(AbsoluteLength r) && { return edit([&](auto& s) { s.corner_radii.top_left = r, s.corner_radii.top_right = r; }); }
    Self rounded_b(AbsoluteLength r) && { return edit([&](auto& s) { s.corner_radii.bottom_left = r, s.corner_radii.bottom_right = r; }); }
    Self rounded_tl(AbsoluteLength r) && { return edit([&](auto& s) { s.corner_radii.top_left = r; }); }
    Self rounded_tr(AbsoluteLength r) && { return edit([&](auto& s) { s.corner_radii.top_right = r; }); }
    Self rounded_br(AbsoluteLength r) && { return edit([&](auto& s) { s.corner_radii.bottom_right = r; }); }
    Self rounded_bl(AbsoluteLength r) && { return edit([&](auto& s) { s.corner_radii.bottom_left = r; }); }
    // The list is taken by value and captured by reference, so the lambda can move it into the
    // style. That relies on edit calling its function exactly once.
    Self shadow(std::vector<BoxShadow> shadows) && { return edit([&](auto& s) { s.box_shadow = std::move(shadows); }); }
    // Stores an empty list, which counts as set. Refining with it therefore removes shadows from a
    // lower layer, which leaving the field unset would not do.
    Self shadow_none() && { return std::move(*this).shadow({}); }
    Self opacity(float o) && { return edit([&](auto& s) { s.opacity = o; }); }
    Self cursor(CursorStyle c) && { return edit([&](auto& s) { s.mouse_cursor = c; }); }
    Self cursor_default() && { return std::move(*this).cursor(CursorStyle::Arrow); }
    Self cursor_pointer() && { return std::move(*this).cursor(CursorStyle::PointingHand); }
    Self cursor_text() && { return std::move(*this).cursor(CursorStyle::IBeam); }

    // Text handed down to the descendants.
    Self text_color(Hsla color) && { return edit_text([&](auto& t) { t.color = color; }); }
    // Colors the background of the text itself and is independent of bg(), which fills the
    // element's box.
    Self text_bg(Hsla color) && { return edit_text([&](auto& t) { t.background_color = color; }); }
    Self text_size(AbsoluteLength size) && { return edit_text([&](auto& t) { t.font_size = size; }); }
    Self line_height(DefiniteLength l) && { return edit_text([&](auto& t) { t.line_height = l; }); }
    Self font_family(SharedString family) && { return edit_text([&](auto& t) { t.font_family = std::move(family); }); }
    Self font_weight(FontWeight weight) && { return edit_text([&](auto& t) { t.font_weight = weight; }); }
    Self italic() && { return edit_text([](auto& t) { t.font_style = FontStyle::Italic; }); }
    // Stores Normal explicitly, so it overrides an italic from a lower layer; an unset style would
    // let that italic through.
    Self not_italic() && { return edit_text([](auto& t) { t.font_style = FontStyle::Normal; }); }
    Self underline(UnderlineStyle u) && { return edit_text([&](auto& t) { t.underline = u; }); }
    Self line_through(StrikethroughStyle st) && { return edit_text([&](auto& t) { t.strikethrough = st; }); }
    // Takes a fraction, not a length: 0.05 at a font size of 16 pixels means 0.8 pixels.
    Self letter_spacing(float fraction_of_font_size) && { return edit_text([&](auto& t) { t.letter_spacing = fraction_of_font_size; }); }
    Self whitespace_normal() && { return edit_text([](auto& t) { t.white_space = WhiteSpace::Normal; }); }
    Self whitespace_nowrap() && { return edit_text([](auto& t) { t.white_space = WhiteSpace::NoWrap; }); }
    Self text_left() && { return edit_text([](auto& t) { t.text_align = TextAlign::Left; }); }
    Self text_center() && { return edit_text([](auto& t) { t.text_align = TextAlign::Center; }); }
    Self text_right() && { return edit_text([](auto& t) { t.text_align = TextAlign::Right; }); }
    Self line_clamp(std::size_t lines) && { return edit_text([&](auto& t) { t.line_clamp = lines; }); }

    // One line, overflow hidden, cut at the end with an ellipsis.
    Self truncate() &&
    {
        // Uses edit rather than edit_text because it changes the box's overflow as well as the
        // text fields. A later overflow or whitespace builder would replace its part of the
        // combination.
        return edit([](auto& s) {
            s.overflow = {Overflow::Hidden, Overflow::Hidden};
            s.text.white_space = WhiteSpace::NoWrap;
            s.text.text_overflow = TextOverflow::truncate(SharedString(ellipsis));
        });
    }
    // Sets only the ellipsis; unlike truncate(), it neither stops wrapping nor hides the overflow,
    // so it can be combined with other choices for those.
    Self text_ellipsis() && { return edit_text([](auto& t) { t.text_overflow = TextOverflow::truncate(SharedString(ellipsis)); }); }
    // Family, features, weight and style from the font; its fallbacks replace the refinement's,
    // and a font without fallbacks leaves none set.
    Self font(Font const& f) &&
    {
        // These are plain assignments, not a refine, which is what lets an empty fallback list
        // clear one set earlier. Size, line height and color are not part of the font and stay as
        // they were.
        return edit_text([&](auto& t) {
            t.font_family = f.family;
            t.font_features = f.features;
            t.font_weight = f.weight;
            t.font_style = f.style;
            t.font_fallbacks = f.fallbacks;
        });
    }

private:
    // The downcast is valid only when the element really derives from Styled<Self> with itself as
    // the argument; naming another class there would compile and be undefined behavior.
    Self& self() { return static_cast<Self&>(*this); }

    // The function runs before edit returns, so builders may capture their parameters by
    // reference. The element is returned by value, not as a reference, so a chain that starts from
    // a temporary leaves nothing dangling.
    template <typename F>
    Self edit(F&& f)
    {
        f(self().style());
        return std::move(self());
    }
    // Narrows edit to the nested text refinement, so the callback sees text fields only.
    template <typename F>
    Self edit_text(F&& f)
    {
        return edit([&](StyleRefinement& s) { f(s.text); });
    }
    // The location is one optional, so it is read out, changed and stored back whole. When none is
    // set yet it starts with every placement Auto: a first row_start(2) leaves the row end and
    // both column ends at Auto, and later calls build on that.
    template <typename F>
    Self edit_grid(F&& f)
    {
        return edit([&](StyleRefinement& s) {
            GridLocation location = s.grid_location.value_or(GridLocation{});
            f(location);
            s.grid_location = location;
        });
    }
};

}  // namespace vorn
