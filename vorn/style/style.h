#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vorn/geometry/background.h"
#include "vorn/geometry/geometry.h"
#include "vorn/geometry/length.h"
#include "vorn/style/cursor_style.h"
#include "vorn/style/text_style.h"

namespace vorn {

enum class Display : std::uint8_t { Block, Flex, Grid, None };
enum class Visibility : std::uint8_t { Visible, Hidden };
enum class Overflow : std::uint8_t { Visible, Clip, Hidden, Scroll };
enum class Position : std::uint8_t { Relative, Absolute };
enum class AlignItems : std::uint8_t { Start, End, FlexStart, FlexEnd, Center, Baseline, Stretch };
using AlignSelf = AlignItems;
enum class AlignContent : std::uint8_t { Start, End, FlexStart, FlexEnd, Center, Stretch, SpaceBetween, SpaceEvenly, SpaceAround };
using JustifyContent = AlignContent;
enum class FlexDirection : std::uint8_t { Row, Column, RowReverse, ColumnReverse };
enum class FlexWrap : std::uint8_t { NoWrap, Wrap, WrapReverse };

struct BoxShadow {
    Hsla color{};
    Point<Pixels> offset{};
    Pixels blur_radius{};
    Pixels spread_radius{};
    // Drawn inside the element's bounds instead of outside.
    bool inset = false;
    friend bool operator==(BoxShadow const&, BoxShadow const&) = default;
};

// How every track of a grid template is sized, in CSS terms: `Zero` is minmax(0, 1fr),
// `MinContent` minmax(min-content, 1fr), `MaxContent` minmax(0, max-content).
enum class GridTrackMinSize : std::uint8_t { Zero, MinContent, MaxContent };

struct GridTemplate {
    std::uint16_t repeat = 0;
    GridTrackMinSize min_size = GridTrackMinSize::Zero;
    friend bool operator==(GridTemplate const&, GridTemplate const&) = default;
};

struct GridPlacement {
    enum class Kind : std::uint8_t { Auto, Line, Span };
    Kind kind = Kind::Auto;
    // The line number (1 is the first line, negative counts back from the last) or the span.
    std::int32_t value = 0;

    static constexpr GridPlacement line(std::int16_t n) { return {Kind::Line, n}; }
    static constexpr GridPlacement span(std::uint16_t n) { return {Kind::Span, n}; }
    static constexpr GridPlacement auto_() { return {}; }
    friend bool operator==(GridPlacement const&, GridPlacement const&) = default;
};

struct GridLocation {
    struct Range {
        GridPlacement start;
        GridPlacement end;
        friend bool operator==(Range const&, Range const&) = default;
    };
    Range row;
    Range column;
    friend bool operator==(GridLocation const&, GridLocation const&) = default;
};

struct StyleRefinement;

// A complete style: every field has a value. Elements start from `Style{}` and apply their
// refinements over it.
struct Style {
    Display display = Display::Block;
    // A hidden element keeps its layout but paints nothing.
    Visibility visibility = Visibility::Visible;
    Point<Overflow> overflow{Overflow::Visible, Overflow::Visible};
    // Room the layout keeps for a scroll bar on an axis that scrolls.
    AbsoluteLength scrollbar_width = px(0);
    // When false, a wheel event that moves both axes of a two-axis scroller moves only the axis
    // with the larger delta.
    bool allow_concurrent_scroll = false;
    // When true, a delta of one axis is never redirected to the other.
    bool restrict_scroll_to_axis = false;
    Position position = Position::Relative;
    Edges<Length> inset = Edges<Length>::all(auto_length);
    Size<Length> size{auto_length, auto_length};
    Size<Length> min_size{auto_length, auto_length};
    Size<Length> max_size{auto_length, auto_length};
    // Width divided by height.
    std::optional<float> aspect_ratio;
    Edges<Length> margin = Edges<Length>::all(px(0));
    Edges<DefiniteLength> padding = Edges<DefiniteLength>::all(px(0));
    Edges<AbsoluteLength> border_widths = Edges<AbsoluteLength>::all(px(0));
    std::optional<AlignItems> align_items;
    std::optional<AlignSelf> align_self;
    std::optional<AlignContent> align_content;
    std::optional<JustifyContent> justify_content;
    // `width` is the gap between columns, `height` the gap between rows.
    Size<DefiniteLength> gap{px(0), px(0)};
    FlexDirection flex_direction = FlexDirection::Row;
    FlexWrap flex_wrap = FlexWrap::NoWrap;
    Length flex_basis = auto_length;
    float flex_grow = 0.0f;
    float flex_shrink = 1.0f;
    std::optional<Background> background;
    std::optional<Hsla> border_color;
    BorderStyle border_style = BorderStyle::Solid;
    Corners<AbsoluteLength> corner_radii = Corners<AbsoluteLength>::all(px(0));
    std::vector<BoxShadow> box_shadow;
    // The text style this element hands down to its descendants.
    TextStyleRefinement text;
    std::optional<CursorStyle> mouse_cursor;
    std::optional<float> opacity;
    std::optional<GridTemplate> grid_cols;
    std::optional<GridTemplate> grid_rows;
    std::optional<GridLocation> grid_location;

    void refine(StyleRefinement const& refinement);
    Style refined(StyleRefinement refinement) &&;

    // Whether painting the border would show anything.
    bool has_visible_border() const;

    friend bool operator==(Style const&, Style const&) = default;
};

template <typename T>
using Refined = std::optional<T>;

// The same fields, each optional: only what a builder or an interaction state set.
struct StyleRefinement {
    Refined<Display> display;
    Refined<Visibility> visibility;
    Point<Refined<Overflow>> overflow;
    Refined<AbsoluteLength> scrollbar_width;
    Refined<bool> allow_concurrent_scroll;
    Refined<bool> restrict_scroll_to_axis;
    Refined<Position> position;
    Edges<Refined<Length>> inset;
    Size<Refined<Length>> size;
    Size<Refined<Length>> min_size;
    Size<Refined<Length>> max_size;
    Refined<float> aspect_ratio;
    Edges<Refined<Length>> margin;
    Edges<Refined<DefiniteLength>> padding;
    Edges<Refined<AbsoluteLength>> border_widths;
    Refined<AlignItems> align_items;
    Refined<AlignSelf> align_self;
    Refined<AlignContent> align_content;
    Refined<JustifyContent> justify_content;
    Size<Refined<DefiniteLength>> gap;
    Refined<FlexDirection> flex_direction;
    Refined<FlexWrap> flex_wrap;
    Refined<Length> flex_basis;
    Refined<float> flex_grow;
    Refined<float> flex_shrink;
    Refined<Background> background;
    Refined<Hsla> border_color;
    Refined<BorderStyle> border_style;
    Corners<Refined<AbsoluteLength>> corner_radii;
    // Set to an empty list, it clears the shadows; lists replace, never append.
    Refined<std::vector<BoxShadow>> box_shadow;
    TextStyleRefinement text;
    Refined<CursorStyle> mouse_cursor;
    Refined<float> opacity;
    Refined<GridTemplate> grid_cols;
    Refined<GridTemplate> grid_rows;
    Refined<GridLocation> grid_location;

    void refine(StyleRefinement const& refinement);
    StyleRefinement refined(StyleRefinement refinement) &&;

    friend bool operator==(StyleRefinement const&, StyleRefinement const&) = default;
};

}  // namespace vorn
