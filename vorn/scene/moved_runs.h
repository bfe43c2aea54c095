#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "vorn/scene/primitives.h"

namespace vorn {

// How far apart two tops of the same move may be. A page places a row at the sum of the heights
// above it, summed from wherever its scroll anchor is: after a scroll the same row can land a
// rounding error off the whole pixels it moved, which no pixel shows.
inline constexpr float move_rounding = 1.0f / 256.0f;

// `dy` as the whole device pixels it moves, when it is that but for a rounding error; none for
// no move and for a move by part of a pixel, which no copy of pixels can make.
std::optional<float> whole_move(float dy);

// Whether a record drawn elsewhere up or down draws the same pixels moved: not a transformed
// sprite, whose transformation places it too, nor a patterned quad, whose pattern is laid from the
// window's corner rather than from the quad's.
template <typename T>
bool can_move(T const& record)
{
    if constexpr (std::is_same_v<T, MonochromeSprite> || std::is_same_v<T, SubpixelSprite>) {
        return record.transformation == TransformationMatrix::unit();
    } else if constexpr (std::is_same_v<T, Quad>) {
        return record.background.tag == Background::Tag::Solid;
    } else {
        return true;
    }
}

// A stretch of one kind's records that the last frame had and this one has again, in the same
// order, each the same record but for its place, `dy` whole device pixels lower (higher when
// negative): what a scrolled page's lines become. With `dy` 0 the records are the very ones, in
// place, only further along or back in the list, as a record added or taken out before them puts
// them (a word count's new digit above a page). `before` and `now` are where it begins in each
// frame's list of the kind.
struct MovedRun {
    std::size_t before = 0;
    std::size_t now = 0;
    std::size_t count = 0;
    float dy = 0.0f;
    friend bool operator==(MovedRun const&, MovedRun const&) = default;
};

// Appends the long stretches of `now` that are stretches of `before` moved or in place, ascending
// in both lists. A scroll moves every glyph of a page: rather than hashing and sorting each of
// them, this compares a few records to find where a stretch went and then walks it, so that only
// what the move uncovered is left to compare record by record. A stretch in place is looked for
// first: a page that repeats a line holds the same glyphs a line's height apart, which would
// otherwise pass for a move of the whole page.
template <typename T>
void find_moved_runs(std::span<T const> before, std::span<T const> now, std::vector<MovedRun>& into);

}  // namespace vorn
