#pragma once

#include <cstdint>
#include <optional>

#include "vorn/geometry/geometry.h"
#include "vorn/style/style.h"

// The layout facility's own style record. It speaks CSS in device pixels: every length here has
// already been scaled and snapped by the conversion from the framework's `Style`, so the layout
// algorithms never see rems or logical pixels.
namespace vorn::layout {

// A size, inset, margin or flex basis: a length, a share of the containing block, or auto.
struct Dimension {
    enum class Kind : std::uint8_t { Auto, Length, Percent };
    Kind kind = Kind::Auto;
    float value = 0.0f;

    static constexpr Dimension auto_() { return {}; }
    static constexpr Dimension length(float v) { return {Kind::Length, v}; }
    static constexpr Dimension percent(float f) { return {Kind::Percent, f}; }

    constexpr bool is_auto() const { return kind == Kind::Auto; }
    // The length against a reference size; none for auto, or for a percentage of an unknown size.
    constexpr std::optional<float> resolve(std::optional<float> reference) const
    {
        switch (kind) {
        case Kind::Length: return value;
        case Kind::Percent: return reference ? std::optional<float>(*reference * value) : std::nullopt;
        case Kind::Auto: break;
        }
        return std::nullopt;
    }
    friend constexpr bool operator==(Dimension, Dimension) = default;
};

// Padding, border and gap: a length or a share of the containing block, never auto.
struct LengthPercentage {
    bool percent = false;
    float value = 0.0f;

    static constexpr LengthPercentage length(float v) { return {false, v}; }
    static constexpr LengthPercentage percentage(float f) { return {true, f}; }

    // A percentage of an unknown size counts as zero, as CSS has it for padding and gaps.
    constexpr float resolve_or_zero(std::optional<float> reference) const
    {
        if (!percent) {
            return value;
        }
        return reference ? *reference * value : 0.0f;
    }
    friend constexpr bool operator==(LengthPercentage, LengthPercentage) = default;
};

// One component of a grid template: `count` tracks, each sized by `sizing` (see GridTrackMinSize).
struct TrackRepetition {
    std::uint16_t count = 0;
    GridTrackMinSize sizing = GridTrackMinSize::Zero;
    friend constexpr bool operator==(TrackRepetition, TrackRepetition) = default;
};

struct LayoutStyle {
    // What a container reads of itself comes first, within one cache line: its children's fields
    // it reads from their facts (see `NodeFacts`), and it is laid out several times a pass.
    Display display = Display::Block;
    FlexDirection flex_direction = FlexDirection::Row;
    FlexWrap flex_wrap = FlexWrap::NoWrap;
    std::optional<AlignItems> align_items;
    std::optional<AlignContent> align_content;
    std::optional<JustifyContent> justify_content;
    std::optional<float> aspect_ratio;
    Size<LengthPercentage> gap{};
    Position position = Position::Relative;
    Point<Overflow> overflow{Overflow::Visible, Overflow::Visible};
    std::optional<AlignSelf> align_self;
    float flex_grow = 0.0f;
    float flex_shrink = 1.0f;
    Dimension flex_basis{};
    Size<Dimension> size{};
    Size<Dimension> min_size{};
    Size<Dimension> max_size{};
    Edges<Dimension> margin{Dimension::length(0), Dimension::length(0), Dimension::length(0), Dimension::length(0)};
    Edges<LengthPercentage> padding{};
    Edges<LengthPercentage> border{};
    float scrollbar_width = 0.0f;
    Edges<Dimension> inset{};
    // The explicit tracks; a count of zero where no template is set.
    TrackRepetition grid_template_rows{};
    TrackRepetition grid_template_columns{};
    GridLocation::Range grid_row{};
    GridLocation::Range grid_column{};

    friend bool operator==(LayoutStyle const&, LayoutStyle const&) = default;
};

}  // namespace vorn::layout
