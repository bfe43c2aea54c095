#pragma once

// The page's scrollbar: where its thumb goes for the blocks a frame placed, how strongly it is
// drawn as it fades after scrolling, and where a press or drag on it scrolls to.

#include <optional>
#include <span>

#include "editor/frame.h"
#include "vorn/base/runtime.h"

namespace editor::scrollbar {

// The thumb's geometry for the placed blocks of a page of `block_count` blocks shown in
// `bounds`: fractions of the block count, so that one long block scrolls as smoothly as many short
// ones. The thumb is never shorter than two rems unless the view is.
frame::ScrollbarGeometry measure(std::span<frame::PlacedBlock const> placed, std::size_t block_count,
                                 vorn::Bounds<vorn::Pixels> bounds, float rem);

// How strongly the thumb is drawn, 0 to 1: fully while it is held or hovered, for a second after
// the page last scrolled, then fading out; with reduced motion it vanishes at once.
float alpha(std::optional<vorn::Instant> shown_at, bool held, vorn::Instant now, bool reduced_motion);

// Whether a frame is still needed for the fade.
bool fading(std::optional<vorn::Instant> shown_at, bool held, vorn::Instant now, bool reduced_motion);

// The scroll-to fraction for a pointer at `y` holding the thumb `grab` pixels below its top.
float fraction_at(frame::ScrollbarGeometry const& geometry, float y, float grab);

}  // namespace editor::scrollbar
