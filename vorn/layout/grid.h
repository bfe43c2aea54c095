#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vorn/layout/compute.h"

// The parts of grid layout: placing items on the grid and sizing its tracks along one axis.
namespace vorn::layout::detail::grid {

enum class TrackKind : std::uint8_t {
    FlexFromZero,        // minmax(0, 1fr)
    FlexFromMinContent,  // minmax(min-content, 1fr)
    UpToMaxContent,      // minmax(0, max-content)
    Auto,                // an implicit track: minmax(auto, auto)
};

struct Track {
    TrackKind kind = TrackKind::Auto;
    float base = 0.0f;
    float limit = 0.0f;  // the growth limit; infinite while no item has limited it
    float offset = 0.0f;
    // The growth limit went from infinite to finite while spanning items were accommodated: it may
    // still grow past that value for the same items' max-content contributions.
    bool infinitely_growable = false;

    bool flexible() const { return kind == TrackKind::FlexFromZero || kind == TrackKind::FlexFromMinContent; }
    bool intrinsic_min() const { return kind == TrackKind::FlexFromMinContent || kind == TrackKind::Auto; }
    bool auto_min() const { return kind == TrackKind::Auto; }
    bool intrinsic_max() const { return kind == TrackKind::UpToMaxContent || kind == TrackKind::Auto; }
};

std::vector<Track> explicit_tracks(TrackRepetition const& repetition);

// Tracks [start, end) as 0-based indices.
struct Span {
    int start = 0;
    int end = 1;
    int count() const { return end - start; }
};

struct Placement {
    Span column;
    Span row;
    bool column_fixed = false;
    bool row_fixed = false;
};

// A placement's start and end as 0-based track indices: a definite span, or only a span length
// for auto placement (`fixed` false). A line before the explicit grid gives a negative index.
Span resolve_placement(GridLocation::Range const& range, int explicit_count, bool& fixed);

// Places every item by the grid item placement algorithm (row flow, sparse). Indices must be
// shifted past any implicit tracks before the explicit grid. Answers the number of columns and
// rows, implicit ones included.
Size<int> place_items(std::vector<Placement>& items, int columns, int rows);

// What one item asks of the tracks it spans along the axis being sized, margins included.
struct Contribution {
    Span span;
    float minimum = 0.0f;  // the outer size its minimum size (automatic or set) gives
    float min_content = 0.0f;
    float max_content = 0.0f;
};

// The room of the axis being sized.
struct AxisRoom {
    // The container's content size along the axis, when known.
    std::optional<float> size;
    // Without a size: sized under a min-content constraint, a max-content constraint, or neither
    // (an auto height), which grows tracks as a max-content constraint does.
    Space::Kind constraint = Space::Kind::Definite;
    // The content size the container's min and max sizes allow, for sizes the content decides.
    std::optional<float> min;
    std::optional<float> max;
};

// The track sizing algorithm: every track's base size, with flexible tracks expanded.
void size_tracks(std::vector<Track>& tracks, std::vector<Contribution> const& items, float gap, AxisRoom const& room);

// Track offsets along one axis by the content distribution; `normal` stretches the auto tracks.
void position_tracks(std::vector<Track>& tracks, float start, float gap, std::optional<float> inner,
                     std::optional<AlignContent> alignment);

// The size of the tracks of a span and the gaps between them.
float span_size(std::vector<Track> const& tracks, Span span, float gap);

}  // namespace vorn::layout::detail::grid
