#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vorn/scene/damage_rects.h"
#include "vorn/scene/moved_runs.h"
#include "vorn/scene/primitives.h"

namespace vorn {

// What a primitive's record tells about where it draws, for comparing two frames.
struct PrimitiveMark {
    // Where it can change pixels (see `reach_of`).
    Bounds<ScaledPixels> reach;
    Bounds<ScaledPixels> mask;
    DrawOrder order = 0;
    // Its top edge, and a hash of everything else but its content mask and draw order: two records
    // with the same key draw the same pixels, one moved down by the difference of their tops. 0
    // for a record a copy cannot move (a path, a transformed sprite, a patterned quad).
    float top = 0.0f;
    std::uint64_t moved_key = 0;
    // Where it paints one flat colour (a solid quad without border) but for the squares of side
    // `flat_corner` at the place's corners (rounded ones): the same wherever it is sampled there, so
    // a copy within that place changes nothing of it but what the corners drew.
    std::optional<Bounds<ScaledPixels>> flat;
    float flat_corner = 0.0f;
    // Where it paints nothing at all (a quad with a clear fill inside its border, clear of its
    // corners), as a tall and a wide rectangle whose union it is: a copy under it there changes
    // nothing of it, so only its border and corners are drawn again.
    std::optional<Bounds<ScaledPixels>> clear_tall;
    std::optional<Bounds<ScaledPixels>> clear_wide;
    // Whole pixels where it paints the same all down each column (a quad's rows clear of its
    // rounded or bordered top and bottom): a vertical copy that moves its pixels within this place
    // lands them where it paints the same again.
    std::optional<Bounds<ScaledPixels>> upright;
};

template <typename T>
PrimitiveMark mark_of(T const& record);
// The mark of a record found to be another's moved (a `MovedRun`): the other's key is its own.
template <typename T>
PrimitiveMark mark_of_moved(T const& record, std::uint64_t moved_key);

// How a frame that shows part of the one before moved vertically (a scrolled page) is brought up to
// date from it: the pixels that land on `to` are copied from `dy` device pixels above it (below it
// when `dy` is negative), then `redraw` is drawn as usual. Pixels outside `to` that changed are
// all in `redraw`.
struct ScrollCopy {
    // Whole device pixels.
    Bounds<ScaledPixels> to;
    float dy = 0.0f;
    std::vector<Bounds<ScaledPixels>> redraw;
};

// Finds a scroll between two frames' primitives: `before` and `now`, each record flagged when an
// identical one is in the other frame; `now_unmatched`, the places in `now` of its unflagged
// records in ascending order but for those of `runs`, stretches of unflagged records already
// known to be moved ones (by their places in `before` and `now`). A vertical move shared by many unmatched records, within
// one clip, that leaves much less to draw than `changed` (everything the two frames differ in).
// None when there is no such move, or when something in the moved place stops a copy (a record
// that stays where it is over moving ones, other than a flat background under them all).
std::optional<ScrollCopy> find_scroll(std::vector<PrimitiveMark> const& before, std::vector<bool> const& before_matched,
                                      std::vector<PrimitiveMark> const& now, std::vector<bool> const& now_matched,
                                      std::span<std::uint32_t const> now_unmatched, std::span<MovedRun const> runs,
                                      DamageRects const& changed);

}  // namespace vorn
