#pragma once

// Where the caption goes beside the figure, and how it fades in.

#include <optional>

#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"

namespace vorn {
class App;
class Window;
class GlobalElementId;
}  // namespace vorn

namespace workspace::vael::presence {

// What the caption keeps off besides the figure's subject.
struct CaptionClear {
    // The dock's bounds: the caption costs the area it shares with them.
    std::optional<vorn::Bounds<vorn::Pixels>> dock;
    // The right edge of the page while a side panel stands beside it: the caption stays left of
    // it, so that it never covers the panel's text (an outline's rows, a chat) the writer reads.
    std::optional<float> right_edge;
};

// The caption's top-left corner for a caption of `size` beside the figure at `anchor`: of the
// corners around it, in the order below right, below left, above right, above left, the cheapest
// place that keeps the caption in the window and left of `clear.right_edge`, off what the figure
// points at (`subject`, when small) and off the dock, and near the figure.
vorn::Point<vorn::Pixels> caption_position(vorn::Point<vorn::Pixels> anchor, vorn::Size<vorn::Pixels> size,
                                           vorn::Bounds<vorn::Pixels> subject, vorn::Size<vorn::Pixels> viewport,
                                           CaptionClear const& clear);

// When the caption first showed in this window; none while it is not placed.
struct CaptionShown {
    std::optional<vorn::Instant> since;
};

// The caption's opacity this frame, fading in over 120 ms from the frame it is first placed;
// a frame without it (`placed` false) forgets it, so its next showing fades in again.
float caption_opacity(vorn::GlobalElementId const* id, bool placed, vorn::Window& window, vorn::App& app);

}  // namespace workspace::vael::presence
