#pragma once

#include <cstdint>
#include <optional>

#include "vorn/geometry/geometry.h"

namespace vorn {
class PlatformWindowInput;
}

namespace vorn_linux {

// Where an input method server puts its candidate window: a point in the window's device pixels,
// in the range of X coordinates. It goes under the caret, so the list of candidates opens below the
// line being written instead of over it.
struct CandidateSpot {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(CandidateSpot, CandidateSpot) = default;
};

// The spot for a caret rectangle in the window's logical pixels (top-left origin): its bottom-left
// corner scaled to device pixels, rounded, and held inside X's coordinates.
CandidateSpot candidate_spot(vorn::Bounds<vorn::Pixels> caret, float scale_factor);

// The rectangle of the focused element's caret (the end the selection moves, inside the composing
// text while there is one); none without a focused text element, a selection or a laid-out caret.
std::optional<vorn::Bounds<vorn::Pixels>> caret_bounds(vorn::PlatformWindowInput& window);

}  // namespace vorn_linux
