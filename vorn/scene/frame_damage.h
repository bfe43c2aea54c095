#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "vorn/scene/damage_rects.h"
#include "vorn/scene/key_sort.h"
#include "vorn/scene/scene.h"
#include "vorn/scene/scroll_copy.h"

namespace vorn {

// Where a primitive can change pixels: inside its content mask, and inside its bounds except for
// what draws beyond them (a drop shadow's blur, a transformed sprite). What a frame's damage counts
// and what a partial redraw must draw again.
template <typename T>
Bounds<ScaledPixels> reach_of(T const& p)
{
    Bounds<ScaledPixels> drawn = p.bounds;
    if constexpr (std::is_same_v<T, Shadow>) {
        drawn = p.bounds.dilate(p.blur_radius * 3.0f).union_with(p.element_bounds);
    } else if constexpr (std::is_same_v<T, MonochromeSprite> || std::is_same_v<T, SubpixelSprite>) {
        if (!(p.transformation == TransformationMatrix::unit())) {
            return p.content_mask.bounds;
        }
    }
    return drawn.intersect(p.content_mask.bounds);
}

// What changed on screen from one finished scene to the next: where every primitive draws that is
// in one scene and not, identically, in the other, as a few rectangles (a primitive that moved, changed
// colour or changed draw order counts in both places). A window's renderer keeps the last few
// frames' damage, so that a back buffer still holding an older frame is brought up to date by
// redrawing only them: a caret blink or a typed character redraws a few hundred pixels,
// not the window.
class FrameDamage {
public:
    static constexpr std::size_t kept_frames = 4;

    // Takes the next finished scene and answers what changed since the one before: none when
    // nothing did, `everything` for the first scene and the first after `forget`.
    std::optional<Bounds<ScaledPixels>> record(Scene const& scene, Bounds<ScaledPixels> const& everything);
    // Counts `b` as changed in the last scene recorded too (pixels under an unchanged record).
    void widen(Bounds<ScaledPixels> const& b);
    // How a buffer holding the scene before the last one recorded is brought up to date by moving
    // its pixels (a scrolled page), when that spares most of the drawing; none otherwise.
    std::optional<ScrollCopy> const& scroll() const { return scroll_; }
    // What changed over the last `frames` scenes recorded, the last one included: what a buffer
    // holding the frame drawn `frames` frames ago misses. None when nothing did; `everything` when
    // `frames` is 0 (an unknown buffer) or reaches back past what is kept or past a `forget`.
    std::optional<Bounds<ScaledPixels>> since(unsigned frames, Bounds<ScaledPixels> const& everything) const;
    // The same as a few rectangles; empty when nothing changed.
    DamageRects stale(unsigned frames, Bounds<ScaledPixels> const& everything) const;
    // The next scene changes everything (a resize, a new background).
    void forget();

private:
    template <typename T>
    void sign_kind(std::vector<T> const& records, std::size_t kind);

    // The last scene's primitives in the scene's order, kind by kind: a hash of each record (0 for
    // one not hashed yet: a moved one), what each tells of its place, and where each kind's
    // records begin.
    std::vector<std::uint64_t> hashes_;
    std::vector<PrimitiveMark> marks_;
    std::array<std::size_t, 9> starts_{};
    // The last scene's records of the kinds that are plain bytes (all but paths and surfaces). A
    // page drawn again for a caret or a typed letter keeps most of them as they were and where
    // they were: the records before and after the stretch that changed keep their hash and mark
    // in place and are matched without being hashed or sorted, so only the stretch is.
    std::tuple<std::vector<Shadow>, std::vector<Quad>, std::vector<Underline>, std::vector<MonochromeSprite>,
               std::vector<SubpixelSprite>, std::vector<PolychromeSprite>>
        kept_;
    bool known_ = false;
    // While a scene is recorded: whether each of its records is in the last scene too; the last
    // scene's records of the stretches that changed, their marks and whether each is matched; and
    // both frames' records of those stretches by hash, to be matched.
    std::vector<bool> matched_;
    std::vector<PrimitiveMark> before_marks_;
    std::vector<bool> before_matched_;
    std::vector<SortKey> unmatched_before_;
    std::vector<SortKey> unmatched_now_;
    std::vector<SortKey> scratch_;
    // This scene's records left unmatched, by their place in `marks_`.
    std::vector<std::uint32_t> now_unmatched_;
    // The stretches this scene moved, by their places in `before_marks_` and `marks_`, the runs
    // of the kind being signed, and where the moved records reach in both scenes: a box for each
    // run in each scene rather than each record's reach.
    std::vector<MovedRun> runs_;
    std::vector<MovedRun> kind_runs_;
    std::vector<Bounds<ScaledPixels>> moved_reach_;
    std::array<std::size_t, 9> before_starts_{};
    // The damage of the last frames, newest first; an empty slot is a frame that changed
    // everything (or one not recorded).
    struct Damage {
        bool everything = true;
        DamageRects rects;
    };
    std::array<Damage, kept_frames> history_{};
    std::optional<ScrollCopy> scroll_;
};

}  // namespace vorn
