#pragma once

// The page's scrollbar: where its thumb goes for the blocks a frame placed, how strongly it is
// drawn as it fades after scrolling, and where a press or drag on it scrolls to.

#include <optional>
#include <span>

#include "editor/frame.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"
#include "vorn/window/live_opacity.h"

namespace editor::scrollbar {

// The thumb's geometry for the placed blocks of a page of `block_count` blocks shown in
// `bounds`: fractions of the block count, so that one long block scrolls as smoothly as many short
// ones. The thumb is never shorter than two rems unless the view is.
frame::ScrollbarGeometry measure(std::span<frame::PlacedBlock const> placed, std::size_t block_count,
                                 vorn::Bounds<vorn::Pixels> bounds, float rem);

// How strongly the thumb is drawn, 0 to 1: fully while it is held or hovered, for a second after
// the page last scrolled, then fading out; with reduced motion it vanishes at once.
float alpha(std::optional<vorn::Instant> shown_at, bool held, vorn::Instant now, bool reduced_motion);

// Whether the fade is under way: shown for its second and not yet gone.
bool fading(std::optional<vorn::Instant> shown_at, bool held, vorn::Instant now, bool reduced_motion);

// What the editor paints its thumb under: the fade's steps change only the thumb's opacity, so the
// window shows them from the frame on screen without building a frame of the page for each.
inline vorn::LiveOpacityKey fade_key(vorn::EntityId editor) { return {editor.as_u64()}; }

// The scroll-to fraction for a pointer at `y` holding the thumb `grab` pixels below its top.
float fraction_at(frame::ScrollbarGeometry const& geometry, float y, float grab);

}  // namespace editor::scrollbar
