// Finding what moved between two frames, so a scroll copies pixels instead of drawing again.

#include "vorn/scene/scroll_copy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <type_traits>
#include <unordered_map>

#include "util/log.h"
#include "util/seahash.h"
#include "vorn/scene/damage_rects.h"
#include "vorn/scene/frame_damage.h"

namespace vorn {

namespace {

using Rect = Bounds<ScaledPixels>;

template <typename T>
std::uint64_t hash_bytes(T const& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return util::seahash(std::span(reinterpret_cast<std::uint8_t const*>(&record), sizeof record));
}

// The record as it would be anywhere up or down, in any clip and any draw order.
template <typename T>
T placeless(T record)
{
    record.order = 0;
    record.content_mask = {};
    if constexpr (std::is_same_v<T, Shadow>) {
        record.element_bounds.origin.y = record.element_bounds.origin.y - record.bounds.origin.y;
    }
    record.bounds.origin.y = ScaledPixels(0.0f);
    return record;
}

template <typename T>
std::uint64_t moved_key(T const& record)
{
    if constexpr (std::is_same_v<T, Path<ScaledPixels>> || std::is_same_v<T, PaintSurface>) {
        return 0;
    } else {
        if (!can_move(record)) {
            return 0;
        }
        return hash_bytes(placeless(record)) | 1;  // never 0
    }
}

std::optional<Rect> flat_place(Quad const& q)
{
    auto const& w = q.border_widths;
    if (q.background.tag != Background::Tag::Solid ||
        (w.top.value > 0 || w.right.value > 0 || w.bottom.value > 0 || w.left.value > 0)) {
        return std::nullopt;
    }
    Rect const drawn = q.bounds.intersect(q.content_mask.bounds);
    return drawn.is_empty() ? std::nullopt : std::optional(drawn);
}

// The side of the squares at a quad's corners that its rounding leaves not flat. Where the mask
// cuts the quad, squares at the clipped place's corners hold more than the rounding: safe.
float flat_corner(Quad const& q)
{
    auto const& r = q.corner_radii;
    return std::max({r.top_left.value, r.top_right.value, r.bottom_right.value, r.bottom_left.value});
}

// A quad with a clear solid fill paints nothing inside its border but for its rounded corners
// (its shader leaves those pixels alone to half a pixel past the border's inner edge): the part
// inside the border, with a pixel to spare, less squares at the corners as large as the larger of
// the border and the rounding, as two rectangles. None for any other quad.
void mark_clear_part(Quad const& q, PrimitiveMark& mark)
{
    if (q.background.tag != Background::Tag::Solid || q.background.solid.a != 0.0f) {
        return;
    }
    auto const& w = q.border_widths;
    auto const& r = q.corner_radii;
    float const corner = std::max({r.top_left.value, r.top_right.value, r.bottom_right.value, r.bottom_left.value,
                                   w.top.value, w.right.value, w.bottom.value, w.left.value}) +
                         1.0f;
    float const left = q.bounds.left().value, right = q.bounds.right().value;
    float const top = q.bounds.top().value, bottom = q.bounds.bottom().value;
    auto rect = [](float l, float t, float rr, float b) -> std::optional<Rect> {
        if (!(l < rr && t < b)) {
            return std::nullopt;
        }
        return Rect::from_corners({ScaledPixels(l), ScaledPixels(t)}, {ScaledPixels(rr), ScaledPixels(b)});
    };
    mark.clear_tall = rect(left + corner, top + w.top.value + 1.0f, right - corner, bottom - w.bottom.value - 1.0f);
    mark.clear_wide = rect(left + w.left.value + 1.0f, top + corner, right - w.right.value - 1.0f, bottom - corner);
}

// Whole device pixels inside `r`.
Rect inner_pixels(Rect const& r)
{
    float const left = std::ceil(r.left().value), top = std::ceil(r.top().value);
    float const right = std::floor(r.right().value), bottom = std::floor(r.bottom().value);
    return Rect::from_corners({ScaledPixels(left), ScaledPixels(top)},
                              {ScaledPixels(std::max(left, right)), ScaledPixels(std::max(top, bottom))});
}

// A quad of a solid fill and a solid border draws each pixel from its distance to the nearer side
// alone, on rows farther from the top and the bottom than its widest border and its largest
// rounding: there each column is one colour. A gradient or a dashed border varies down it.
std::optional<Rect> upright_place(Quad const& q)
{
    if (q.background.tag != Background::Tag::Solid || q.border_style != BorderStyle::Solid) {
        return std::nullopt;
    }
    auto const& w = q.border_widths;
    auto const& r = q.corner_radii;
    // With a pixel to spare for the antialiased edge.
    float const edge = std::max({r.top_left.value, r.top_right.value, r.bottom_right.value, r.bottom_left.value,
                                 w.top.value, w.right.value, w.bottom.value, w.left.value}) +
                       1.0f;
    Rect const rows = Rect::from_corners({q.bounds.left(), q.bounds.top() + ScaledPixels(edge)},
                                         {q.bounds.right(), q.bounds.bottom() - ScaledPixels(edge)});
    if (rows.is_empty()) {
        return std::nullopt;
    }
    Rect const drawn = inner_pixels(rows.intersect(q.content_mask.bounds));
    return drawn.is_empty() ? std::nullopt : std::optional(drawn);
}

std::array<Rect, 4> corners_of(Rect const& place, float side)
{
    Size<ScaledPixels> const square{ScaledPixels(side), ScaledPixels(side)};
    ScaledPixels const right = place.right() - ScaledPixels(side);
    ScaledPixels const bottom = place.bottom() - ScaledPixels(side);
    return {Rect{place.origin, square}, Rect{{right, place.top()}, square}, Rect{{place.left(), bottom}, square},
            Rect{{right, bottom}, square}};
}

bool near(float a, float b) { return std::abs(a - b) < move_rounding; }

bool same_place(Rect const& a, Rect const& b)
{
    if (a.is_empty() || b.is_empty()) {
        return a.is_empty() && b.is_empty();
    }
    return near(a.left().value, b.left().value) && near(a.top().value, b.top().value) &&
           near(a.right().value, b.right().value) && near(a.bottom().value, b.bottom().value);
}

Rect shifted(Rect const& r, float dy) { return r.offset({ScaledPixels(0.0f), ScaledPixels(dy)}); }

// What is left of `r` outside `hole`: up to four rectangles.
void add_outside(Rect const& r, Rect const& hole, DamageRects& into)
{
    Rect const common = r.intersect(hole);
    if (common.is_empty()) {
        into.add(r);
        return;
    }
    auto piece = [&](float left, float top, float right, float bottom) {
        if (left < right && top < bottom) {
            into.add(Rect::from_corners({ScaledPixels(left), ScaledPixels(top)},
                                        {ScaledPixels(right), ScaledPixels(bottom)}));
        }
    };
    piece(r.left().value, r.top().value, r.right().value, common.top().value);
    piece(r.left().value, common.bottom().value, r.right().value, r.bottom().value);
    piece(r.left().value, common.top().value, common.left().value, common.bottom().value);
    piece(common.right().value, common.top().value, r.right().value, common.bottom().value);
}

// Whole device pixels around `r`.
Rect outer_pixels(Rect const& r)
{
    return Rect::from_corners({ScaledPixels(std::floor(r.left().value)), ScaledPixels(std::floor(r.top().value))},
                              {ScaledPixels(std::ceil(r.right().value)), ScaledPixels(std::ceil(r.bottom().value))});
}

constexpr std::size_t scroll_redraw_most = 12;

class ScrollSearch {
public:
    ScrollSearch(std::vector<PrimitiveMark> const& before, std::vector<bool> const& before_matched,
                 std::vector<PrimitiveMark> const& now, std::vector<bool> const& now_matched,
                 std::span<std::uint32_t const> now_unmatched, std::span<MovedRun const> runs)
        : before_(before), before_matched_(before_matched), now_(now), now_matched_(now_matched),
          now_unmatched_(now_unmatched), runs_(runs)
    {
    }

    std::optional<ScrollCopy> run(DamageRects const& changed)
    {
        index_unmatched_before();
        auto const dy = common_move();
        if (!dy) {
            return std::nullopt;
        }
        dy_ = *dy;
        pair_moved();
        auto const clip = common_clip();
        if (!clip) {
            return drawn_instead("the moved records share no clip");
        }
        // The copy lands where the clip was and is: what moved into it from inside it.
        to_ = inner_pixels(clip->intersect(shifted(*clip, dy_)));
        if (to_.is_empty()) {
            return drawn_instead("the move is as long as the clip");
        }
        from_ = shifted(to_, -dy_);
        // Room for the thin parts a copy leaves (a border's edges and corners beside the band):
        // joined early, a 1-pixel edge and its corner make a strip the height of the page.
        DamageRects redraw(scroll_redraw_most);
        // The band the move uncovered, and whatever else of the clip lies outside the copy.
        add_outside(outer_pixels(*clip), to_, redraw);
        if (!left_to_redraw(redraw)) {
            return drawn_instead("something stays in place over the whole moved part");
        }
        // A copy costs about as much as drawing a few flat quads; it pays when it spares most.
        if (redraw.area_sum() > 0.6f * changed.area_sum()) {
            return drawn_instead("most of it changed besides moving");
        }
        return ScrollCopy{to_, dy_, redraw.rects()};
    }

private:
    std::optional<ScrollCopy> drawn_instead(char const* why) const
    {
        util::log::trace("vorn::scene", "a move of {} pixels is drawn, not copied: {}", dy_, why);
        return std::nullopt;
    }

    void index_unmatched_before()
    {
        // Records of a run are paired by it, the others by their key.
        std::vector<bool> in_run(before_.size(), false);
        for (MovedRun const& run : runs_) {
            std::fill_n(in_run.begin() + static_cast<std::ptrdiff_t>(run.before), run.count, true);
        }
        for (std::size_t i = 0; i < before_.size(); ++i) {
            if (!before_matched_[i] && !in_run[i] && before_[i].moved_key != 0) {
                by_key_.emplace(before_[i].moved_key, i);
            }
        }
    }

    // The vertical move, in whole device pixels, that the most unmatched records made.
    std::optional<float> common_move()
    {
        std::map<float, std::size_t> votes;
        std::size_t unmatched = 0;
        for (MovedRun const& run : runs_) {
            votes[run.dy] += run.count;
            unmatched += run.count;
        }
        // A caret's blink or a typed letter leaves a few records of a page unmatched: only those
        // are looked at, not the page's thousands.
        for (std::size_t const j : now_unmatched_) {
            if (now_[j].moved_key == 0) {
                continue;
            }
            ++unmatched;
            auto [first, last] = by_key_.equal_range(now_[j].moved_key);
            for (int looked = 0; first != last && looked < 8; ++first, ++looked) {
                if (auto const whole = whole_move(now_[j].top - before_[first->second].top)) {
                    ++votes[*whole];
                }
            }
        }
        auto best = std::max_element(votes.begin(), votes.end(),
                                     [](auto const& a, auto const& b) { return a.second < b.second; });
        if (best == votes.end() || best->second < 4 || best->second * 4 < unmatched) {
            return std::nullopt;
        }
        return best->first;
    }

    // Each unmatched record of the new frame with its old self, `dy_` higher up.
    void pair_moved()
    {
        paired_now_.assign(now_.size(), npos);
        paired_before_.assign(before_.size(), npos);
        for (MovedRun const& run : runs_) {
            if (run.dy != dy_) {
                continue;
            }
            for (std::size_t k = 0; k < run.count; ++k) {
                paired_now_[run.now + k] = run.before + k;
                paired_before_[run.before + k] = run.now + k;
            }
        }
        for (std::size_t const j : now_unmatched_) {
            if (now_[j].moved_key == 0) {
                continue;
            }
            auto [first, last] = by_key_.equal_range(now_[j].moved_key);
            for (; first != last; ++first) {
                std::size_t const i = first->second;
                if (paired_before_[i] == npos && near(now_[j].top - before_[i].top, dy_)) {
                    paired_now_[j] = i;
                    paired_before_[i] = j;
                    break;
                }
            }
        }
    }

    // The clip most moved records stayed in: the scrolling view.
    std::optional<Rect> common_clip() const
    {
        std::vector<std::pair<Rect, std::size_t>> clips;
        for (std::size_t j = 0; j < now_.size(); ++j) {
            std::size_t const i = paired_now_[j];
            if (i == npos || !same_place(now_[j].mask, before_[i].mask)) {
                continue;
            }
            auto at = std::find_if(clips.begin(), clips.end(),
                                   [&](auto const& c) { return same_place(c.first, now_[j].mask); });
            if (at == clips.end()) {
                clips.emplace_back(now_[j].mask, 1);
            } else {
                ++at->second;
            }
        }
        auto best = std::max_element(clips.begin(), clips.end(),
                                     [](auto const& a, auto const& b) { return a.second < b.second; });
        if (best == clips.end()) {
            return std::nullopt;
        }
        return best->first;
    }

    // Adds what the copy does not bring: records that appeared, went, changed or stayed where the
    // copy moves pixels. False when a record stays over moving ones across the whole copy.
    bool left_to_redraw(DamageRects& redraw)
    {
        // A moved record drew, clipped to the copy, just what its old self drew there, moved.
        DrawOrder lowest_now = std::numeric_limits<DrawOrder>::max();
        DrawOrder lowest_before = std::numeric_limits<DrawOrder>::max();
        for (std::size_t j = 0; j < now_.size(); ++j) {
            std::size_t const i = paired_now_[j];
            if (i == npos) {
                continue;
            }
            if (!same_place(now_[j].mask.intersect(to_), shifted(before_[i].mask, dy_).intersect(to_))) {
                paired_now_[j] = npos;
                paired_before_[i] = npos;
                continue;
            }
            lowest_now = std::min(lowest_now, now_[j].order);
            lowest_before = std::min(lowest_before, before_[i].order);
            if (now_[j].order != before_[i].order) {
                reordered_.push_back({std::min(now_[j].order, before_[i].order), std::max(now_[j].order, before_[i].order),
                                      now_[j].reach.union_with(before_[i].reach)});
            }
        }
        Rect const both = to_.union_with(from_);
        auto stays_unseen = [&](PrimitiveMark const& m) {
            return m.flat && covers(*m.flat, both) && m.order < lowest_now && m.order < lowest_before;
        };
        for (std::size_t j = 0; j < now_.size(); ++j) {
            PrimitiveMark const& m = now_[j];
            if (std::size_t const i = paired_now_[j]; i != npos) {
                // Outside the copy nothing moves it: drawn where it is, erased where it was.
                add_outside(m.reach, to_, redraw);
                add_outside(before_[i].reach, to_, redraw);
                continue;
            }
            if (!now_matched_[j]) {
                redraw.add(m.reach);
            } else if (m.reach.intersects(to_) || m.reach.intersects(from_)) {
                // Unchanged but in place: the copy moves its pixels away and others over it. Of a
                // flat ground under it all only what its rounded corners drew is moved.
                // Where it paints the same down each column, above or below all that moves, the
                // copy lands its own pixels on it again (a border's sides beside a moving page).
                std::optional<Rect> const same = m.upright && stays_on_its_side(m)
                                                     ? std::optional(m.upright->intersect(shifted(*m.upright, dy_)))
                                                     : std::nullopt;
                auto moved = [&](Rect const& r) {
                    for (Rect const& piece : {r.intersect(to_), shifted(r, dy_).intersect(to_)}) {
                        if (same) {
                            add_outside(piece, *same, redraw);
                        } else {
                            redraw.add(piece);
                        }
                    }
                };
                if (m.clear_tall || m.clear_wide) {
                    DamageRects painted(scroll_redraw_most);
                    painted_part(m, painted);
                    for (Rect const& part : painted.rects()) {
                        moved(part);
                    }
                } else if (!stays_unseen(m)) {
                    moved(m.reach);
                } else if (m.flat_corner > 0.0f) {
                    for (Rect const& corner : corners_of(*m.flat, m.flat_corner)) {
                        moved(corner);
                    }
                }
            }
        }
        for (std::size_t i = 0; i < before_.size(); ++i) {
            PrimitiveMark const& m = before_[i];
            if (before_matched_[i] || paired_before_[i] != npos) {
                continue;
            }
            // Gone or changed: erased where it was outside the copy, and where the copy moved it.
            add_outside(m.reach, to_, redraw);
            redraw.add(shifted(m.reach, dy_).intersect(to_));
        }
        return !redraw.any_covers(to_);
    }

    // Whether every moved record over or under `m`'s upright place is on the same side of it in
    // both frames: then each pixel there blends the same records in the same order as the pixel
    // the copy brings.
    bool stays_on_its_side(PrimitiveMark const& m) const
    {
        return std::none_of(reordered_.begin(), reordered_.end(), [&](Reordered const& r) {
            return r.lower < m.order && m.order <= r.higher && r.reach.intersects(*m.upright);
        });
    }

    // What of a record with a clear part it paints: its reach outside that part.
    static void painted_part(PrimitiveMark const& m, DamageRects& into)
    {
        DamageRects outside_tall(scroll_redraw_most);
        if (m.clear_tall) {
            add_outside(m.reach, *m.clear_tall, outside_tall);
        } else {
            outside_tall.add(m.reach);
        }
        for (Rect const& r : outside_tall.rects()) {
            if (m.clear_wide) {
                add_outside(r, *m.clear_wide, into);
            } else {
                into.add(r);
            }
        }
    }

    static constexpr std::size_t npos = std::size_t(-1);
    std::vector<PrimitiveMark> const& before_;
    std::vector<bool> const& before_matched_;
    std::vector<PrimitiveMark> const& now_;
    std::vector<bool> const& now_matched_;
    std::span<std::uint32_t const> now_unmatched_;
    std::span<MovedRun const> runs_;
    std::unordered_multimap<std::uint64_t, std::size_t> by_key_;
    std::vector<std::size_t> paired_now_;
    std::vector<std::size_t> paired_before_;
    // The moved records drawn at another order than before: where they reach in either frame, and
    // their two orders.
    struct Reordered {
        DrawOrder lower;
        DrawOrder higher;
        Rect reach;
    };
    std::vector<Reordered> reordered_;
    float dy_ = 0.0f;
    Rect to_;
    Rect from_;
};

}  // namespace

template <typename T>
PrimitiveMark mark_of(T const& record)
{
    return mark_of_moved(record, moved_key(record));
}

template <typename T>
PrimitiveMark mark_of_moved(T const& record, std::uint64_t moved_key)
{
    PrimitiveMark mark;
    mark.reach = reach_of(record);
    mark.mask = record.content_mask.bounds;
    mark.order = record.order;
    mark.top = record.bounds.origin.y.value;
    mark.moved_key = moved_key;
    if constexpr (std::is_same_v<T, Quad>) {
        mark.flat = flat_place(record);
        mark.flat_corner = flat_corner(record);
        mark_clear_part(record, mark);
        mark.upright = upright_place(record);
    }
    return mark;
}

template PrimitiveMark mark_of(Shadow const&);
template PrimitiveMark mark_of(Quad const&);
template PrimitiveMark mark_of(Path<ScaledPixels> const&);
template PrimitiveMark mark_of(Underline const&);
template PrimitiveMark mark_of(MonochromeSprite const&);
template PrimitiveMark mark_of(SubpixelSprite const&);
template PrimitiveMark mark_of(PolychromeSprite const&);
template PrimitiveMark mark_of(PaintSurface const&);
template PrimitiveMark mark_of_moved(Shadow const&, std::uint64_t);
template PrimitiveMark mark_of_moved(Quad const&, std::uint64_t);
template PrimitiveMark mark_of_moved(Path<ScaledPixels> const&, std::uint64_t);
template PrimitiveMark mark_of_moved(Underline const&, std::uint64_t);
template PrimitiveMark mark_of_moved(MonochromeSprite const&, std::uint64_t);
template PrimitiveMark mark_of_moved(SubpixelSprite const&, std::uint64_t);
template PrimitiveMark mark_of_moved(PolychromeSprite const&, std::uint64_t);
template PrimitiveMark mark_of_moved(PaintSurface const&, std::uint64_t);

std::optional<ScrollCopy> find_scroll(std::vector<PrimitiveMark> const& before, std::vector<bool> const& before_matched,
                                      std::vector<PrimitiveMark> const& now, std::vector<bool> const& now_matched,
                                      std::span<std::uint32_t const> now_unmatched, std::span<MovedRun const> runs,
                                      DamageRects const& changed)
{
    return ScrollSearch(before, before_matched, now, now_matched, now_unmatched, runs).run(changed);
}

}  // namespace vorn
